/*
 * OnLevelButton checks a tapped tile against the highest open level in the player prefs; an open
 * one becomes the game manager's current level, grows and brings up the play button. previousLevel
 * remembers the enlarged tile so that the next tap can shrink it. Play and back only ask the UI
 * manager for another screen.
 */
#include "game/menus/levell_selection.h"

#include "game/ads/ads_manager.h"
#include "game/core/app_constants.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween_args.h"

SAURHUNT_REFLECT(LevellSelection) {
    t.Base<UIScreen>();
    t.Field("levelsSniper", &LevellSelection::levelsSniper);
    t.Field("playButton", &LevellSelection::playButton);
    t.Field("previousLevel", &LevellSelection::previousLevel);
    t.Method("OnLevelButton", &LevellSelection::OnLevelButton);
    t.Method("OnPlayButton", &LevellSelection::OnPlayButton);
    t.Method("OnBackButton", &LevellSelection::OnBackButton);
}

void LevellSelection::OnEnable() {
    UIScreen::OnEnable();
}

void LevellSelection::OnDisable() {
    // Hiding the button means a reopened panel needs a new choice before play. previousLevel is
    // kept, so the next tap still knows which tile to shrink.
    if (engine::GameObject* play = playButton.Get()) play->SetActive(false);
}

void LevellSelection::ScaleTile(int level, const engine::Vector3& scale) {
    // Levels count from 1 and tiles from 0, so level 1 is element 0; anything outside the panel is
    // ignored.
    if (level < 1 || level > static_cast<int>(levelsSniper.size())) return;
    if (engine::GameObject* tile = levelsSniper[level - 1].Get())
        engine::Tweens::ScaleTo(*tile, {{"scale", scale}, {"time", 1.0f}});
}

void LevellSelection::OnLevelButton(int level) {
    const int open = engine::PlayerPrefs::GetInt(AppConstants::LEVEL_Sniper);
    engine::Log(std::to_string(level));
    engine::Log(std::to_string(open));
    // Checked before the click sound and before the level can reach the game manager.
    if (level < 1 || level > static_cast<int>(levelsSniper.size())) {
        engine::Log(gameObject()->Path() + ": OnLevelButton got level " + std::to_string(level) +
                    ", outside the panel's 1.." + std::to_string(levelsSniper.size()) + "; ignored");
        return;
    }
    PlayButtonSound();
    // A locked tile withdraws the choice on view: with level 3 as the highest open one, tapping 4
    // hides the play button and shrinks the enlarged tile, but leaves the game manager's level
    // unchanged.
    if (level > open) {
        if (engine::GameObject* play = playButton.Get()) play->SetActive(false);
        if (previousLevel != 0) ScaleTile(previousLevel, kNormalScale);
        return;
    }
    if (GameManager* gm = GameManager::Instance().Get()) gm->currentLevel = level;
    // Tapping the same tile twice sends both scalings to it, so the enlarging one has to be issued
    // last.
    if (previousLevel != 0) ScaleTile(previousLevel, kNormalScale);
    ScaleTile(level, kEnlargedScale);
    previousLevel = level;
    if (engine::GameObject* play = playButton.Get()) play->SetActive(true);
}

void LevellSelection::OnPlayButton() {
    PlayButtonSound();
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::SELECTION_MENU);
}

void LevellSelection::OnBackButton() {
    PlayButtonSound();
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::MAIN_MENU);
}
