#include "game/flow/how_to_hunt.h"

#include "game/core/app_constants.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"

SAURHUNT_REFLECT(HowToHunt) {
    t.Field("quitPanel", &HowToHunt::quitPanel);
    t.Method("Close", &HowToHunt::Close);
}

namespace {

// Keys that close the card: every key and pad button but the quit key and the window's F
// keys (fullscreen, frame time, detail).
bool AnyPlainKeyDown() {
    using engine::KeyCode;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (key == KeyCode::Escape || (key >= KeyCode::F1 && key <= KeyCode::F12)) continue;
        if (engine::Input::GetKeyDown(key)) return true;
    }
    return false;
}

}  // namespace

bool HowToHunt::Wanted() {
    using engine::PlayerPrefs;
    if (seen || !forPlayers) return false;
    return PlayerPrefs::GetInt(AppConstants::LevelNumberKey) == 1 &&
           PlayerPrefs::GetInt(AppConstants::LEVEL_Sniper) < 2 &&
           PlayerPrefs::GetInt(AppConstants::UnlockLevelKey + "2") != 1;
}

// At the load, before the level's first frame takes its time.
void HowToHunt::Awake() {
    open_ = Wanted();
    if (open_)
        engine::Time::timeScale = 0;
    else
        gameObject()->SetActive(false);
}

void HowToHunt::Update() {
    if (!open_) return;
    engine::Time::timeScale = 0;
    const engine::GameObject* quit = quitPanel.Get();
    if (quit && quit->activeInHierarchy()) return;
    if (AnyPlainKeyDown()) Close();
}

void HowToHunt::Close() {
    if (!open_) return;
    open_ = false;
    seen = true;
    engine::Time::timeScale = 1;
    gameObject()->SetActive(false);
}
