// MainMenue: the controller of the main-menu scene, the game's front door. A loading cover
// for the first five seconds, the play button to the dinosaur selection, the settings panel
// with its sound buttons, and the menu's banners.
#pragma once
#include "platform/core/world.h"

class MainMenue : public engine::Component {
    SAURHUNT_COMPONENT(MainMenue)
public:
    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::GameObject> SettingPanel;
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

    static constexpr float kCoverSeconds = 5.0f;

private:
    void PlayClick() const;
};
