/*
 * Choosing a level stores its number under LevelNumberKey and loads the play scene. When a win has
 * raised Complete, Update here reads that same number back and writes the unlock key of the level
 * after it. The keys in the player prefs are the lasting state; Update reads them before it adds a
 * new one, so a freshly earned lock disappears one frame later.
 */
#include "game/menus/level_selection.h"

#include "game/ads/ads_manager.h"
#include "game/core/app_constants.h"
#include "game/core/scene_switch.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/player_prefs.h"

SAURHUNT_REFLECT(LevelSelection) {
    t.Field("Lock2", &LevelSelection::Lock2);
    t.Field("Lock3", &LevelSelection::Lock3);
    t.Field("Lock4", &LevelSelection::Lock4);
    t.Field("Lock5", &LevelSelection::Lock5);
    t.Field("Lock6", &LevelSelection::Lock6);
    t.Field("Lock7", &LevelSelection::Lock7);
    t.Field("Lock8", &LevelSelection::Lock8);
    t.Field("Lock9", &LevelSelection::Lock9);
    t.Field("Lock10", &LevelSelection::Lock10);
    t.Field("LoadingPanel", &LevelSelection::LoadingPanel);
    t.Field("LoadingPanelActive", &LevelSelection::LoadingPanelActive);
    t.Static("Complete", &LevelSelection::Complete);
    t.Method("Level1", &LevelSelection::Level1);
    t.Method("Level2", &LevelSelection::Level2);
    t.Method("Level3", &LevelSelection::Level3);
    t.Method("Level4", &LevelSelection::Level4);
    t.Method("Level5", &LevelSelection::Level5);
    t.Method("Level6", &LevelSelection::Level6);
    t.Method("Level7", &LevelSelection::Level7);
    t.Method("Level8", &LevelSelection::Level8);
    t.Method("Level9", &LevelSelection::Level9);
    t.Method("Level10", &LevelSelection::Level10);
    t.Method("BackButton", &LevelSelection::BackButton);
    t.Method("UnlockLevels", &LevelSelection::UnlockLevels);
    t.Method("SetUnlockLevel", &LevelSelection::SetUnlockLevel);
}

std::string LevelSelection::UnlockKey(int level) {
    return AppConstants::Numbered(AppConstants::UnlockLevelKey, level);
}

bool LevelSelection::IsUnlocked(int level) {
    // Level 1 is open without a key. Level 4 is open when its key holds 4.
    return level == 1 || engine::PlayerPrefs::GetInt(UnlockKey(level)) == level;
}

engine::Handle<engine::GameObject>& LevelSelection::Lock(int level) {
    engine::Handle<engine::GameObject>* locks[] = {&Lock2, &Lock3, &Lock4, &Lock5, &Lock6,
                                                   &Lock7, &Lock8, &Lock9, &Lock10};
    // Level 2 maps to element 0 and level 10 to element 8. There is no range check, so callers
    // must pass 2 to 10.
    return *locks[level - 2];
}

void LevelSelection::Start() {
    // The time scale is global and outlives a scene, so a value left by a paused or slowed game is
    // reset here.
    engine::Time::timeScale = 1;
    LoadingPanelActive = false;
    if (engine::GameObject* panel = LoadingPanel.Get()) panel->SetActive(false);
    if (AdsManager* ads = AdsManager::Instance().Get()) {
        ads->ShowInterstitialAdAdmob();
        ads->RequestMediumBannerAd();
    }
}

void LevelSelection::OnDisable() {
    // Takes down the medium banner requested in Start, so that it does not stay over the next
    // scene.
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->DestroyMediumBannerAd();
}

void LevelSelection::Update() {
    UnlockLevels();
    if (Complete) SetUnlockLevel();
    // OnLevel only raises the flag; the panel itself appears on the next Update.
    if (LoadingPanelActive)
        if (engine::GameObject* panel = LoadingPanel.Get()) panel->SetActive(true);
}

void LevelSelection::UnlockLevels() {
    // Locks are only ever hidden here. A level whose key does not match keeps its overlay in the
    // state the scene gave it.
    for (int k = 2; k <= 10; ++k)
        if (engine::PlayerPrefs::GetInt(UnlockKey(k)) == k)
            if (engine::GameObject* lock = Lock(k).Get()) lock->SetActive(false);
}

void LevelSelection::SetUnlockLevel() {
    // The key still holds the level played last, because OnLevel overwrites it only when a new one
    // is chosen.
    const int last = engine::PlayerPrefs::GetInt(AppConstants::LevelNumberKey);
    // Only levels 1 to 9 have a level after them; for other numbers no key is written.
    if (last < 1 || last > 9) return;
    // After a win on level 4 this stores 5 under the key of level 5, the form that UnlockLevels
    // and IsUnlocked test for.
    engine::PlayerPrefs::SetInt(UnlockKey(last + 1), last + 1);
    Complete = false;
}

void LevelSelection::PlayClick() const {
    if (engine::AudioSource* click = GetComponent<engine::AudioSource>()) click->Play();
}

void LevelSelection::OnLevel(int level) {
    PlayClick();
    LoadingPanelActive = true;
    // Stored before the scene change, so the number is in place when the next scene starts.
    engine::PlayerPrefs::SetInt(AppConstants::LevelNumberKey, level);
    SceneSwitch::Load("GamePlay");
}

void LevelSelection::BackButton() {
    PlayClick();
    SceneSwitch::Load("Menu");
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitialAdAdmob();
}
