/*
 * Cycles four indicators and passes their state on. Sound goes through the GameManager flag to the
 * listener's volume, music through the listener's pause switch, and mode through
 * GameManager::mode, while the controls step changes its label. Start sets the first labels and
 * sprites; after that each button method plays the click and then does its own work.
 */
#include "game/menus/settings_menu.h"

#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/audio/audio_listener.h"

SAURHUNT_REFLECT(SettingsMenu) {
    t.Field("controllerText", &SettingsMenu::controllerText);
    t.Field("modeText", &SettingsMenu::modeText);
    t.Field("onSprite", &SettingsMenu::onSprite);
    t.Field("offSprite", &SettingsMenu::offSprite);
    t.Field("soundImage", &SettingsMenu::soundImage);
    t.Field("musicImage", &SettingsMenu::musicImage);
    t.Field("modeNumber", &SettingsMenu::modeNumber);
    t.Field("controllerNumber", &SettingsMenu::controllerNumber);
    t.Method("OnSoundIndicatorButton", &SettingsMenu::OnSoundIndicatorButton);
    t.Method("OnMusicIndicatorButton", &SettingsMenu::OnMusicIndicatorButton);
    t.Method("OnControlsIndicatorButton", &SettingsMenu::OnControlsIndicatorButton);
    t.Method("OnModeIndicatorButton", &SettingsMenu::OnModeIndicatorButton);
    t.Method("OnMenuButton", &SettingsMenu::OnMenuButton);
    t.Method("OnBackButton", &SettingsMenu::OnBackButton);
}

namespace {
// Steps run 1, 2, 3 and back to 1, so a valid step always leads to one that has a label.
int NextStep(int step) {
    return step == 3 ? 1 : step + 1;
}
}  // namespace

// Step 1 is served by the default case, as is a number outside 1..3, so the result is never null.
const char* SettingsMenu::ControllerLabel(int step) {
    switch (step) {
        case 2:
            return "SINGLE";
        case 3:
            return "Multiplayer";
        default:
            return "ARCADE";
    }
}

const char* SettingsMenu::ModeLabel(int step) {
    switch (step) {
        case 2:
            return "NORMAL";
        case 3:
            return "HARD";
        default:
            return "EASY";
    }
}

void SettingsMenu::SetSprite(engine::Handle<engine::Image>& image,
                             const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* i = image.Get()) i->sprite = sprite;
}

void SettingsMenu::Start() {
    if (engine::Text* t = controllerText.Get()) t->text = "ARCADE";
    if (engine::Text* t = modeText.Get()) t->text = "EASY";
    SetSprite(musicImage, onSprite);
    SetSprite(soundImage, onSprite);
}

// The click sound belongs to the GameManager, so without one no click is heard.
void SettingsMenu::PlayClick() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    if (engine::AudioSource* click = gm->buttonSound.Get()) click->Play();
}

void SettingsMenu::OnSoundIndicatorButton() {
    PlayClick();
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    if (gm->isSound) {
        SetSprite(soundImage, offSprite);
        gm->isSound = false;
    } else {
        SetSprite(soundImage, onSprite);
        gm->isSound = true;
    }
    // The flag alone would be read by nobody: the listener's volume makes it heard.
    engine::AudioListener::volume = gm->isSound ? 1.0f : 0.0f;
}

void SettingsMenu::OnMusicIndicatorButton() {
    PlayClick();
    // The listener's own pause value is the state here, not a member, so the button also follows a
    // pause set elsewhere.
    if (engine::AudioListener::pause) {
        engine::AudioListener::pause = false;
        SetSprite(musicImage, onSprite);
    } else {
        SetSprite(musicImage, offSprite);
        engine::AudioListener::pause = true;
    }
}

void SettingsMenu::OnControlsIndicatorButton() {
    PlayClick();
    controllerNumber = NextStep(controllerNumber);
    if (engine::Text* t = controllerText.Get()) t->text = ControllerLabel(controllerNumber);
}

void SettingsMenu::OnModeIndicatorButton() {
    PlayClick();
    modeNumber = NextStep(modeNumber);
    if (engine::Text* t = modeText.Get()) t->text = ModeLabel(modeNumber);
    // GameManager receives the step number itself, after the increment: one press from EASY stores
    // 2, the number of NORMAL.
    if (GameManager* gm = GameManager::Instance().Get()) gm->mode = modeNumber;
}

void SettingsMenu::OnMenuButton() {
    PlayClick();
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::MAIN_MENU);
}

void SettingsMenu::OnBackButton() {
    PlayClick();
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::MAIN_MENU);
}
