/*
 * Shows and hides one panel, either at once or through an animation on the same object, and
 * handles the stock buttons. The buttons work on shared state: the global time scale, the game
 * manager's status and the level timer. Missing managers, timers or sounds are skipped, so a panel
 * also works in a scene without them.
 */
#include "game/ui/ui_screen.h"

#include "game/core/game_manager.h"
#include "game/core/scene_switch.h"
#include "game/flow/timer.h"
#include "game/ui/ui_manager.h"

SAURHUNT_REFLECT(UIScreen) {
    t.Field("Name", &UIScreen::Name);
    t.Field("tweenBehaviour", &UIScreen::tweenBehaviour);
    t.Field("isTimeScaleSetZero", &UIScreen::isTimeScaleSetZero);
    t.Method("HideScreen", &UIScreen::HideScreen);
    t.Method("OnMenuButton", &UIScreen::OnMenuButton);
    t.Method("OnRestartButton", &UIScreen::OnRestartButton);
    t.Method("OnResumeButton", &UIScreen::OnResumeButton);
}

void UIScreen::Awake() {
    // Replaces any earlier value of the handle, even with none.
    tweenBehaviour = GetComponent<UIScreenAnimation>();
}

void UIScreen::OnEnable() {
    if (UIScreenAnimation* animation = tweenBehaviour.Get()) {
        animation->Show();
        return;
    }
    if (isTimeScaleSetZero) engine::Time::timeScale = 0;
}

void UIScreen::HideScreen() {
    if (UIScreenAnimation* animation = tweenBehaviour.Get()) {
        animation->Hide();
        return;
    }
    gameObject()->SetActive(false);
}

void UIScreen::PlayButtonSound() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    if (engine::AudioSource* sound = gm->buttonSound.Get()) sound->Play();
}

void UIScreen::OnMenuButton() {
    // A panel may have set the scale to 0, so it is put back before the scene changes.
    engine::Time::timeScale = 1;
    PlayButtonSound();
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::BEGIN;
    SceneSwitch::Load("Menu");
}

void UIScreen::OnRestartButton() {
    engine::Time::timeScale = 1;
    PlayButtonSound();
    // Set before the reload, because UIManager::Start chooses its first panel from this status:
    // GAME_PLAY gives the play panel, BEGIN the main menu.
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::GAME_PLAY;
    SceneSwitch::ReloadCurrent();
}

void UIScreen::OnResumeButton() {
    if (Timer* timer = GameManager::TIMER.Get()) timer->IsPause = false;
    PlayButtonSound();
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::GAME_PLAY;
    // Comes before Show, so that a panel which stops time when enabled still has the last word.
    engine::Time::timeScale = 1;
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::GAME_PLAY);
}
