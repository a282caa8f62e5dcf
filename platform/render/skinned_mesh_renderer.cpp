/*
 * Matches a model's joints to scene transforms by name, checks that both hierarchies agree, and
 * turns the bones' current poses into one matrix per joint plus a world box. Awake binds at once
 * and lets a DataError escape; CollectDraws binds again when NeedsBind finds the cached binding
 * stale, but catches the error and remembers the model and root that failed. UpdateJoints indexes
 * bones_ in step with mesh->joints(), which needs a Bind that ran to its end, so each draw settles
 * the binding first. Draw entries point at this renderer's matrices rather than holding copies.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <functional>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/render_frame.h"

namespace engine {

SAURHUNT_REFLECT(SkinnedMeshRenderer) {
    t.Base<Renderer>();
    t.Field("mesh", &SkinnedMeshRenderer::mesh);
    t.Property<std::shared_ptr<Material>>(
        "material", [](const SkinnedMeshRenderer& r) { return r.GetMaterialField(); },
        [](SkinnedMeshRenderer& r, const std::shared_ptr<Material>& m) { r.SetMaterialField(m); });
    t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    t.Computed("triangles",
               [](const SkinnedMeshRenderer& r) { return r.mesh ? r.mesh->triangleCount() : 0; });
}

// Null empties the whole list, so CollectDraws falls back to each part's own material.
void SkinnedMeshRenderer::SetMaterialField(const std::shared_ptr<Material>& m) {
    if (m)
        SetSharedMaterial(m);
    else
        materials.clear();
}

namespace {
// The object named `name` at or under `root`, nearest first.
Transform* FindBone(Transform* root, const std::string& name) {
    // Breadth first: the queue grows while it is walked, so the loop uses an index, which survives
    // the reallocation a push_back may cause. Among equals in depth, the one queued first wins.
    std::vector<Transform*> queue{root};
    for (size_t i = 0; i < queue.size(); ++i) {
        Transform* t = queue[i];
        if (t->gameObject()->name == name) return t;
        for (Transform* c : t->children()) queue.push_back(c);
    }
    return nullptr;
}

// A bone object is one that holds nothing but its transform.
bool PlainBone(const Transform* t) {
    // The transform is itself counted among the components, hence 1 and not 0.
    return t->gameObject()->Components().size() == 1;
}
}  // namespace

void SkinnedMeshRenderer::Awake() {
    if (mesh) Bind();
}

bool SkinnedMeshRenderer::NeedsBind() const {
    if (!mesh) return false;
    Transform* root = rootBone ? rootBone.Get() : transform();
    if (!bound_ || boundModel_ != mesh.get() || boundRoot_ != root) return true;
    // A handle that tests false means its bone has gone, so the names must be looked up again.
    for (const auto& b : bones_)
        if (!b) return true;
    return false;
}

void SkinnedMeshRenderer::Bind() {
    // Cleared before the checks and set again on the last line, so a throw anywhere between leaves
    // the renderer marked unbound.
    bound_ = false;
    bones_.clear();
    jointMatrices_.clear();
    boundModel_ = mesh.get();
    Transform* root = rootBone ? rootBone.Get() : transform();
    boundRoot_ = root;
    if (!mesh) return;
    const std::string file = mesh->path;
    const std::string where = PathOf(gameObject());
    if (!mesh->hasSkin())
        throw DataError(file, where, "mesh",
                        "the model has no skin to bind to the bones under " + PathOf(root->gameObject()));
    const auto& joints = mesh->joints();
    for (const Model::Joint& joint : joints) {
        Transform* bone = FindBone(root, joint.name);
        if (!bone)
            throw DataError(
                file, where, "rootBone",
                "joint \"" + joint.name + "\" has no bone of that name under " + PathOf(root->gameObject()));
        bones_.emplace_back(bone);
    }
    // A second pass, once every joint has its bone, so a parent may be listed after its child. The
    // equality test refuses a joint and its parent that landed on the same object.
    for (size_t j = 0; j < joints.size(); ++j) {
        if (joints[j].parent < 0) continue;
        Transform* parentBone = bones_[static_cast<size_t>(joints[j].parent)].Get();
        if (!bones_[j]->IsChildOf(parentBone) || bones_[j].Get() == parentBone)
            throw DataError(file, where, "rootBone",
                            "bone \"" + joints[j].name + "\" is not under bone \"" +
                                joints[static_cast<size_t>(joints[j].parent)].name + "\" as in the file");
    }
    // Every plain bone under the root must be skinned, or the body would not follow it.
    std::function<void(Transform*)> check = [&](Transform* t) {
        // An object with further components passes unchecked, but its children are still visited.
        if (PlainBone(t) && mesh->JointIndex(t->gameObject()->name) < 0)
            throw DataError(file, where, "mesh",
                            "the model has no joint for bone \"" + t->gameObject()->name + "\" (" +
                                PathOf(t->gameObject()) + ")");
        for (Transform* c : t->children()) check(c);
    };
    check(root);
    bound_ = true;
}

void SkinnedMeshRenderer::UpdateJoints(Vector3& lo, Vector3& hi) {
    const auto& joints = mesh->joints();
    jointMatrices_.resize(joints.size());
    // The first joint replaces lo and hi outright; otherwise the caller's zeros would stretch the
    // box to the world origin.
    bool first = true;
    for (size_t j = 0; j < joints.size(); ++j) {
        glm::mat4 world = bones_[j]->localToWorldMatrix();
        jointMatrices_[j] = world * joints[j].inverseBind;
        // The longest matrix column is the largest axis scale: with columns of length 1, 2 and 1,
        // a reach of 0.5 becomes 1 on every side of the bone.
        float scale = std::max(
            {glm::length(Vector3(world[0])), glm::length(Vector3(world[1])), glm::length(Vector3(world[2]))});
        Vector3 p(world[3]);
        Vector3 r(joints[j].reach * scale);
        lo = first ? p - r : glm::min(lo, p - r);
        hi = first ? p + r : glm::max(hi, p + r);
        first = false;
    }
}

void SkinnedMeshRenderer::CollectDraws(std::vector<render_detail::DrawEntry>& out) {
    if (!mesh) return;
    Transform* root = rootBone ? rootBone.Get() : transform();
    // Skipping a pair already known to fail keeps the same message from being logged every frame.
    if (bindFailed_ && boundModel_ == mesh.get() && boundRoot_ == root) return;
    if (NeedsBind()) {
        bindFailed_ = false;
        try {
            Bind();
        } catch (const DataError& e) {
            // Drawing never stops the game: say it once and draw nothing until the data changes.
            Log(e.what());
            bindFailed_ = true;
            boundModel_ = mesh.get();
            boundRoot_ = root;
            return;
        }
    }
    Vector3 lo(0), hi(0);
    UpdateJoints(lo, hi);
    const auto& parts = mesh->parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        const Model::Part& part = parts[i];
        render_detail::DrawEntry e;
        e.renderer = this;
        e.part = static_cast<int>(i);
        e.mesh = &part.mesh;
        e.meshVersion = reinterpret_cast<uintptr_t>(mesh.get());
        // Joint matrices already carry vertices into the world, so a skinned part has an identity
        // model matrix and a world-space box. A rigid part's box stays in the part's own space.
        if (part.skinned) {
            e.joints = &jointMatrices_;
            e.model = glm::mat4(1);
            e.boundsCenter = (lo + hi) * 0.5f;
            e.boundsExtents = (hi - lo) * 0.5f;
        } else {
            // A rigid part of a creature (an eye, a horn) rides on this object.
            e.model = transform()->localToWorldMatrix() * part.placement;
            e.boundsCenter = (part.boundsMin + part.boundsMax) * 0.5f;
            e.boundsExtents = (part.boundsMax - part.boundsMin) * 0.5f;
        }
        e.boundsRadius = glm::length(e.boundsExtents);
        // The override wins, then the file's material by index; a negative index with no override
        // leaves null.
        e.material = !materials.empty() && materials[0] ? materials[0].get()
                     : part.material >= 0 ? mesh->materials()[static_cast<size_t>(part.material)].get()
                                          : nullptr;
        e.castShadows = castShadows;
        if (!part.lods.empty()) e.lods = &part.lods;
        out.push_back(e);
    }
}

}  // namespace engine
