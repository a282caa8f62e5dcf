/*
 * The panel's buttons pass requests on to the game manager, the UI manager and the store pages.
 * Managers are looked up at the moment of use, and when one is absent its step is skipped while
 * the rest of the handler still runs.
 */
#include "game/menus/main_menu.h"

#include "game/ads/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/menus/store_pages.h"
#include "game/ui/ui_manager.h"

SAURHUNT_REFLECT(MainMenu) {
    t.Base<UIScreen>();
    t.Field("settingsObject", &MainMenu::settingsObject);
    t.Method("OnPlayButton", &MainMenu::OnPlayButton);
    t.Method("OnMoreGamesbutton", &MainMenu::OnMoreGamesbutton);
    t.Method("OnRateUsButton", &MainMenu::OnRateUsButton);
    t.Method("OnSettingsButton", &MainMenu::OnSettingsButton);
}

void MainMenu::Start() {
    // Undoes a pause or slow motion carried over from the scene before, since the time scale is
    // global.
    engine::Time::timeScale = 1;
}

void MainMenu::OnEnable() {
    UIScreen::OnEnable();
    // Requested on each enable and not once in Start, because OnDisable destroys the medium banner
    // and a reopened panel needs a new one.
    if (AdsManager* ads = AdsManager::Instance().Get()) {
        ads->RequestBannerAd();
        ads->ShowBannerVendraAd();
        ads->RequestMediumBannerAd();
    }
}

void MainMenu::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->DestroyMediumBannerAd();
}

void MainMenu::OnPlayButton() {
    PlayButtonSound();
    // The mode is set before the next screen is shown, so that screen can already read it.
    if (GameManager* gm = GameManager::Instance().Get()) gm->GameMode = GAME_MODE::Sniper;
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::SELECTION_MENU);
}

void MainMenu::OnMoreGamesbutton() {
    PlayButtonSound();
    StorePages::Open(StorePages::Settings().developerPage, "More games");
}

void MainMenu::OnRateUsButton() {
    PlayButtonSound();
    // The panel's rate button carries no address of its own.
    StorePages::Open("", "Rate us");
}

void MainMenu::OnSettingsButton() {
    PlayButtonSound();
    if (engine::GameObject* settings = settingsObject.Get())
        settings->SetActive(!settings->activeInHierarchy());
}
