/*
 * Opens and closes the settings panel, switches between its two pages and moves the medium banner
 * out of the way meanwhile. Open and Close only play the click and toggle the object; the real
 * work hangs on OnEnable and OnDisable. Those also maintain the static lastOpened_ and
 * closedAtFrame_, from which HasBackKey answers without needing an instance.
 */
#include "game/menus/settings_screen.h"

#include "game/ads/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_settings.h"
#include "game/menus/binding_row.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

SAURHUNT_REFLECT(SettingsScreen) {
    t.Field("messageText", &SettingsScreen::messageText);
    t.Field("settingsPage", &SettingsScreen::settingsPage);
    t.Field("controlsPage", &SettingsScreen::controlsPage);
    t.Field("controlsMessageText", &SettingsScreen::controlsMessageText);
    t.Method("Open", &SettingsScreen::Open);
    t.Method("Close", &SettingsScreen::Close);
    t.Method("ResetControls", &SettingsScreen::ResetControls);
    t.Method("ShowControls", &SettingsScreen::ShowControls);
    t.Method("ShowSettings", &SettingsScreen::ShowSettings);
}

void SettingsScreen::PlayClick() {
    if (GameManager* gm = GameManager::Instance().Get())
        if (engine::AudioSource* click = gm->buttonSound.Get()) click->Play();
}

void SettingsScreen::Open() {
    PlayClick();
    gameObject()->SetActive(true);
}

void SettingsScreen::Close() {
    PlayClick();
    gameObject()->SetActive(false);
}

void SettingsScreen::ResetControls() {
    PlayClick();
    // A row still waiting for a key is told to stop before the bindings under it are replaced.
    BindingRow::CancelWaiting();
    GameSettings::ResetBindings();
    // Each page has its own message line, so both are written and the news shows on whichever is
    // up.
    for (const auto* line : {&messageText, &controlsMessageText})
        if (engine::Text* m = line->Get()) m->text = "The keys and pad buttons are back to their defaults.";
}

// One flag drives both pages in opposite directions, so they are not shown together.
void SettingsScreen::ShowPage(bool controls) {
    if (engine::GameObject* page = settingsPage.Get()) page->SetActive(!controls);
    if (engine::GameObject* page = controlsPage.Get()) page->SetActive(controls);
}

void SettingsScreen::ShowControls() {
    PlayClick();
    ShowPage(true);
    if (engine::Text* m = controlsMessageText.Get())
        m->text = "Press an action's key or pad button to change it.";
}

void SettingsScreen::ShowSettings() {
    PlayClick();
    ShowPage(false);
}

// Noting the frame here, not in Close, also covers a screen that is disabled in some other way.
void SettingsScreen::OnDisable() {
    closedAtFrame_ = engine::Time::frameCount;
    ShowMediumBanner(true);
}

// The menus' medium rectangle sits at the bottom left, where the screen's rows and buttons
// reach on a tall screen or at a large text size: it steps aside while the screen is open.
void SettingsScreen::ShowMediumBanner(bool show) {
    AdsManager* ads = AdsManager::Instance().Get();
    if (!ads || !ads->bannerMediumView) return;
    // The flag lets the banner come back only after this screen has hidden it; a show without an
    // earlier hide does nothing.
    if (!show) {
        ads->bannerMediumView->Hide();
        hidMediumBanner_ = true;
    } else if (hidMediumBanner_) {
        ads->bannerMediumView->Show();
        hidMediumBanner_ = false;
    }
}

bool SettingsScreen::HasBackKey() {
    const SettingsScreen* s = lastOpened_.Get();
    // The frame test covers a caller that asks after the screen has closed: closed in frame 500,
    // the answer stays true through 500 and can turn false in 501.
    return (s && s->isActiveAndEnabled()) || closedAtFrame_ == engine::Time::frameCount;
}

void SettingsScreen::OnEnable() {
    lastOpened_ = this;
    ShowMediumBanner(false);
    // It opens on its settings page.
    ShowPage(false);
    engine::Text* m = messageText.Get();
    if (!m) return;
    // The lock is reported ahead of the saving state, and each opening replaces whatever message
    // was left from the last one.
    if (GameSettings::AssistsLocked())
        m->text = "Assists and the run mode stay as they are while a recording runs.";
    else if (GameSettings::Saving())
        m->text = "Changes are saved as you make them.";
    else
        m->text = "Changes last until the game closes.";
}
