// SettingsScreen: the settings of GameSettings' table, one SettingsRow each, over the main
// menu or the pause screen. Open and Close are its buttons' handlers (the opener's and its
// own BACK, which Escape and the pad's B also press); every change is saved as it is made.
#pragma once
#include "platform/core/world.h"
#include "platform/ui/text.h"

class SettingsScreen : public engine::Component {
    SAURHUNT_COMPONENT(SettingsScreen)
public:
    // The line that says where the settings are kept, or why a change was refused.
    engine::Handle<engine::Text> messageText;
    // The two pages: the settings' rows, and the controls' binding rows with their own line.
    engine::Handle<engine::GameObject> settingsPage;
    engine::Handle<engine::GameObject> controlsPage;
    engine::Handle<engine::Text> controlsMessageText;

    void Open();
    void Close();
    // Every key and pad binding back to its default (saved), and the line says so.
    void ResetControls();
    // CONTROLS on the settings page, and the controls page's BACK.
    void ShowControls();
    void ShowSettings();
    void OnEnable() override;
    void OnDisable() override;

    // The menus' click, for the screen's buttons and its rows'.
    static void PlayClick();
    // A settings screen is open, or was closed this frame: the back key was its (BACK), not a
    // question to quit.
    static bool HasBackKey();

private:
    void ShowPage(bool controls);
    void ShowMediumBanner(bool show);
    bool hidMediumBanner_ = false;
    // The screen opened last (a handle: a scene unloaded with it open leaves nothing behind).
    static inline engine::Handle<SettingsScreen> lastOpened_;
    static inline int64_t closedAtFrame_ = -1;
};
