#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine::web {
namespace {

std::function<void(bool)>& VisibilityHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

struct Visibility {
    bool hidden = false;
    double shownAt = -1;  // seconds, when the tab last showed again
};
Visibility& PageVisibility() {
    static Visibility v;
    return v;
}

double Now() {
    return emscripten_get_now() / 1000.0;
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
// The page's sound contexts suspended while the tab is hidden, and only those that were
// running (one the page has not unlocked yet stays as it is) resumed when it shows again.
EM_JS(void, HoldSound, (int hold), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (!c || !c.audioCtx) continue;
        if (hold && c.audioCtx.state === "running") { c.saurhuntHeld = true; c.audioCtx.suspend(); }
        else if (!hold && c.saurhuntHeld) { c.saurhuntHeld = false; c.audioCtx.resume(); }
    }
});
// clang-format on

void SetHidden(bool hidden) {
    Visibility& v = PageVisibility();
    if (hidden == v.hidden) return;
    v.hidden = hidden;
    if (!hidden) v.shownAt = Now();
    HoldSound(hidden ? 1 : 0);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetHidden(e->hidden != 0);
    if (auto& handler = VisibilityHandler()) handler(e->hidden == 0);
    return EM_FALSE;
}

}  // namespace

std::string SavesFolder() {
    return SavesMounted() ? "/save" : "";
}

void SyncSaves() {
    if (SavesMounted()) StartSync();
}

void SetVisibilityHandler(std::function<void(bool visible)> handler) {
    // Registered after the window's own listener (SDL's), so the handler finds its events.
    static bool registered = false;
    if (!registered) {
        registered = true;
        EmscriptenVisibilityChangeEvent now{};
        if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) SetHidden(now.hidden != 0);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    }
    VisibilityHandler() = std::move(handler);
}

bool PageHidden() {
    return PageVisibility().hidden;
}

double SecondsSinceShown() {
    const Visibility& v = PageVisibility();
    return v.shownAt < 0 ? -1 : Now() - v.shownAt;
}

}  // namespace engine::web

// The game's clock as the page's tests see it: {"frame", "time" (game seconds), "hidden"}.
// The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* saurhunt_web_status() {
    static std::string text;
    text = engine::Json{{"frame", engine::Time::frameCount},
                        {"time", engine::Time::time},
                        {"hidden", engine::web::PageHidden()}}
               .dump();
    return text.c_str();
}

// Where an object is, for tests that drive the page from outside as a player would (they tap
// at a button's place, see the dinosaur move): {"active", "position", "screenRect"} in
// drawable pixels (y up), "text" for a text, or "null" when there is no such object. The text lives until the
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
            if (auto* t = go->GetComponent<engine::Text>()) out["text"] = t->text;
        }
    text = out.dump();
    return text.c_str();
}
