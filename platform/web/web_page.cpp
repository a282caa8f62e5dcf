#include "platform/web/web_page.h"

#include <emscripten.h>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace engine::web {
namespace {

std::function<void(bool)>& VisibilityHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

// clang-format off
EM_JS(int, SavesMounted, (), { return Module.saurhuntSaves ? 1 : 0; });

EM_JS(void, StartSync, (), {
    var saves = Module.saurhuntSaves;
    saves.asked++;
    if (saves.busy) { saves.again = true; return; }
    var run = function() {
        var upTo = saves.asked;
        saves.busy = true;
        saves.again = false;
        FS.syncfs(false, function(error) {
            saves.busy = false;
            if (error) console.error("saurhunt: the saved progress could not be kept in the browser's storage: " + error);
            else saves.stored = upTo;
            if (saves.again) run();
        });
    };
    run();
});
// clang-format on

}  // namespace

std::string SavesFolder() {
    return SavesMounted() ? "/save" : "";
}

void SyncSaves() {
    if (SavesMounted()) StartSync();
}

void SetVisibilityHandler(std::function<void(bool visible)> handler) {
    VisibilityHandler() = std::move(handler);
}

}  // namespace engine::web

// Called by the page (web_pre.js) on visibilitychange.
extern "C" EMSCRIPTEN_KEEPALIVE void saurhunt_web_visibility(int visible) {
    if (auto& handler = engine::web::VisibilityHandler()) handler(visible != 0);
}

// Where an object is, for tests that drive the page from outside as a player would (they tap
// at a button's place, see the dinosaur move): {"active", "position", "screenRect"} in
// drawable pixels (y up), or "null" when there is no such object. The text lives until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* saurhunt_web_query(const char* path) {
    static std::string text;
    engine::Json out = nullptr;
    if (engine::World::CurrentOrNull())
        if (engine::GameObject* go = engine::GameObject::Find(path)) {
            engine::Vector3 p = go->transform()->position();
            out = {{"active", go->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
            if (auto* rt = go->GetComponent<engine::RectTransform>()) {
                engine::Rect r = rt->screenRect();
                out["screenRect"] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
            }
        }
    text = out.dump();
    return text.c_str();
}
