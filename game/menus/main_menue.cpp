/*
 * Drives the main menu's panels, scene change, sound and quit question. Start puts the panels in
 * their opening state and requests the banners; Update then counts up the time and lifts the
 * loading cover. Most buttons play the click first and then switch a panel or load a scene.
 * OnDisable takes down the medium banner that Start requested.
 */
#include "game/menus/main_menue.h"

#include "game/ads/ads_manager.h"
#include "game/core/scene_switch.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"

SAURHUNT_REFLECT(MainMenue) {
    t.Field("LoadingPanel", &MainMenue::LoadingPanel);
    t.Field("SettingPanel", &MainMenue::SettingPanel);
    t.Field("QuitPanel", &MainMenue::QuitPanel);
    t.Field("LoadingTime", &MainMenue::LoadingTime);
    t.Method("Play", &MainMenue::Play);
    t.Method("settings", &MainMenue::settings);
    t.Method("SettingBack", &MainMenue::SettingBack);
    t.Method("SoundOff", &MainMenue::SoundOff);
    t.Method("SoundOn", &MainMenue::SoundOn);
    t.Method("RemoveAds", &MainMenue::RemoveAds);
    t.Method("InviteFriends", &MainMenue::InviteFriends);
    t.Method("Quit", &MainMenue::Quit);
    t.Method("QuitYes", &MainMenue::QuitYes);
    t.Method("QuitNo", &MainMenue::QuitNo);
}

void MainMenue::Start() {
    // The time scale is shared between scenes. If one left it at 0, LoadingTime would gain nothing
    // from the scaled frame time and the cover would stay up.
    engine::Time::timeScale = 1;
    LoadingTime = 0;
    if (engine::GameObject* cover = LoadingPanel.Get()) cover->SetActive(true);
    if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(false);
    if (engine::GameObject* panel = QuitPanel.Get()) panel->SetActive(false);
    if (AdsManager* ads = AdsManager::Instance().Get()) {
        ads->RequestBannerAd();
        ads->ShowBannerVendraAd();
        ads->RequestMediumBannerAd();
    }
}

void MainMenue::Update() {
    LoadingTime += engine::Time::deltaTime;
    // Stays true once five seconds have passed, so the cover is switched off on each later frame
    // too; code that shows it again must also reset LoadingTime.
    if (LoadingTime >= kCoverSeconds)
        if (engine::GameObject* cover = LoadingPanel.Get()) cover->SetActive(false);
}

void MainMenue::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->DestroyMediumBannerAd();
}

// A menu object without an audio source simply stays silent.
void MainMenue::PlayClick() const {
    if (engine::AudioSource* click = GetComponent<engine::AudioSource>()) click->Play();
}

void MainMenue::Play() {
    PlayClick();
    SceneSwitch::Load("DinoSelection");
}

void MainMenue::settings() {
    PlayClick();
    if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(true);
}

void MainMenue::SettingBack() {
    PlayClick();
    if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(false);
}

// Sets the listener's volume, not one source's, so it mutes everything heard through it; a click
// here would be muted too.
void MainMenue::SoundOff() {
    engine::AudioListener::volume = 0.0f;
}

void MainMenue::SoundOn() {
    PlayClick();
    engine::AudioListener::volume = 1.0f;
}

void MainMenue::RemoveAds() {
    PlayClick();
}

void MainMenue::InviteFriends() {
    PlayClick();
}

// Only opens the question; the application ends in QuitYes, and QuitNo just hides the panel again.
void MainMenue::Quit() {
    PlayClick();
    if (engine::GameObject* panel = QuitPanel.Get()) panel->SetActive(true);
}

void MainMenue::QuitYes() {
    PlayClick();
    engine::Application::Quit();
}

void MainMenue::QuitNo() {
    PlayClick();
    if (engine::GameObject* panel = QuitPanel.Get()) panel->SetActive(false);
}
