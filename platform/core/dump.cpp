/*
 * Walks every loaded scene depth-first and gathers what it finds into one JSON object. DumpWorld
 * writes the clock values, then DumpTree flattens each root and its descendants into a single list
 * with one DumpObject entry apiece, so parentage shows only in each entry's path. The systems add
 * their own parts last.
 */
#include "platform/core/dump.h"

#include "platform/core/world.h"

namespace engine {

Json DumpObject(const GameObject& go) {
    const Transform& t = *go.transform();
    Json comps = Json::array();
    for (const auto& c : go.Components()) {
        // The transform is skipped because its pose is written as the object's own fields below.
        // Components awaiting destruction are still in the list, so they are filtered here.
        if (c.get() == go.transform() || c->IsDestroyPending()) continue;
        comps.push_back(EncodeComponent(*c));
    }
    return {{"path", PathOf(&go)},
            {"name", go.name},
            {"tag", go.tag},
            {"layer", go.layer},
            {"activeSelf", go.activeSelf()},
            {"activeInHierarchy", go.activeInHierarchy()},
            {"position", Codec<Vector3>::Encode(t.position())},
            {"eulerAngles", Codec<Vector3>::Encode(t.eulerAngles())},
            {"localPosition", Codec<Vector3>::Encode(t.localPosition())},
            {"localEulerAngles", Codec<Vector3>::Encode(t.localEulerAngles())},
            {"localScale", Codec<Vector3>::Encode(t.localScale())},
            {"components", comps}};
}

namespace {
void DumpTree(const GameObject& go, Json& out) {
    // Returning here drops the whole subtree, children included. Inactive objects are still
    // listed.
    if (go.IsDestroyPending()) return;
    out.push_back(DumpObject(go));
    for (const Transform* child : go.transform()->children()) DumpTree(*child->gameObject(), out);
}
}  // namespace

Json DumpWorld(const World& world) {
    Json out = Json::object();
    out["frame"] = world.frame();
    out["time"] = Codec<float>::Encode(static_cast<float>(Time::time));
    out["unscaledTime"] = Codec<float>::Encode(static_cast<float>(Time::unscaledTime));
    out["timeScale"] = Codec<float>::Encode(Time::timeScale);
    out["timeHeld"] = Time::held;
    Json scenes = Json::array();
    Json objects = Json::array();
    for (const Scene* s : world.LoadedScenes()) {
        scenes.push_back({{"name", s->name}, {"buildIndex", s->buildIndex}, {"persistent", s->persistent}});
        for (const GameObject* r : s->roots) DumpTree(*r, objects);
    }
    out["scenes"] = scenes;
    out["objects"] = objects;
    out["signals"] = EncodeStatics();
    // Each system receives the whole object, so its keys must not clash with those set above.
    for (const auto& s : world.Systems()) s->Dump(out);
    return out;
}

}  // namespace engine
