// MainMenue: the controller of the main-menu scene, the game's front door. A loading cover
// for the first five seconds, the play button to the dinosaur selection, the settings panel
// with its sound buttons, the menu's banners, and the quit question (its QUIT button is the
// screen's back button, so Escape asks it too).
#pragma once
#include "platform/core/world.h"

class MainMenue : public engine::Component {
    SAURHUNT_COMPONENT(MainMenue)
public:
    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::GameObject> SettingPanel;
    // The quit question: YES ends the game, NO closes it.
    engine::Handle<engine::GameObject> QuitPanel;
    // Seconds since start.
    float LoadingTime = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void settings();
    void SettingBack();
    void SoundOff();
    void SoundOn();
    void RemoveAds();
    void InviteFriends();
    void Quit();
    void QuitYes();
    void QuitNo();

    static constexpr float kCoverSeconds = 5.0f;

private:
    void PlayClick() const;
};
