/*
 * Picks a scene from the game mode, loads it in a coroutine begun by Start, and has Update read
 * the shared operation each frame to show the percentage. Once the operation is done, the
 * coroutine passes the same scene name to SceneSwitch::Load. The status is already GAME_PLAY while
 * the screen is loading.
 */
#include "game/flow/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_manager.h"
#include "game/core/scene_switch.h"
#include "platform/core/log.h"

SAURHUNT_REFLECT(LoadingScreen) {
    t.Base<UIScreen>();
    t.Field("loadingPercentageText", &LoadingScreen::loadingPercentageText);
    t.Computed("async", [](const LoadingScreen& s) {
        // Until Load has stored an operation there is nothing to query, so null is reported.
        if (!s.async) return engine::Json(nullptr);
        return engine::Json{{"progress", s.async->progress()}, {"isDone", s.async->isDone()}};
    });
    t.Field("sceneName", &LoadingScreen::sceneName);
}

namespace {
void SetPlaying() {
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::GAME_PLAY;
}
}  // namespace

std::string LoadingScreen::SceneFor(int gameMode) {
    if (gameMode == static_cast<int>(GAME_MODE::Sniper)) return "GamePlay";
    if (gameMode == static_cast<int>(GAME_MODE::Assault)) return "GameAssault";
    return "Menu";
}

std::string LoadingScreen::PercentText(float progress) {
    // Float arithmetic, as the value is shown: 0.345 gives 44.5, which rounds to 44.
    const float percent = (progress + 0.1f) * 100.0f;
    const float rounded = std::min(std::nearbyint(percent), 100.0f);
    return std::to_string(static_cast<int>(rounded)) + " %";
}

void LoadingScreen::OnEnable() {
    UIScreen::OnEnable();
    SetPlaying();
}

void LoadingScreen::Start() {
    StartCoroutine(Load());
}

engine::Sequence LoadingScreen::Load() {
    GameManager* gm = GameManager::Instance().Get();
    sceneName = SceneFor(gm ? static_cast<int>(gm->GameMode) : 0);
    async = SceneSwitch::LoadAsync(sceneName);
    // Without an operation the coroutine ends here, and no scene switch follows.
    if (!async) co_return;
    co_await engine::WaitUntilDone(async);
    engine::Log("Loading complete");
    // Set again because the status may have changed since OnEnable while the load was running.
    SetPlaying();
    SceneSwitch::Load(sceneName);
}

void LoadingScreen::Update() {
    // A missing operation counts as progress 0, which PercentText shows as "10 %".
    if (engine::Text* text = loadingPercentageText.Get())
        text->text = PercentText(async ? async->progress() : 0.0f);
}
