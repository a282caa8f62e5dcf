// GameOver: the level-lost screen. The first time it is shown it marks the level as lost.
// Its video button asks the ad manager for a rewarded video; only a video watched to its end
// runs the continue, which gives the level timer the level's time plus 30 s and starts it,
// fills the health slider and goes back to play. A skipped or failed video, or none to show,
// leaves the level lost and says why in dialogueText.
//
// The continue also brings the player back for real: it refills the player's health bar
// (PlayerHealth, the health bar image the dinosaurs share) and hands the gameplay panel the
// same time, clearing its death flag, so the next frame does not fail the level again.
#pragma once
#include <string>

#include "game/ui/ui_screen.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class GameOver : public UIScreen {
    SAURHUNT_COMPONENT(GameOver)
public:
    engine::Handle<engine::Text> dialogueText;
    engine::Handle<engine::Text> dialogueTextHealth;
    // Filled by 200 on continue (it keeps the value within its range).
    engine::Handle<engine::Slider> healthSlider;
    // The player's health bar (an Image's fill), refilled on continue.
    engine::Handle<engine::GameObject> PlayerHealth;

    void Start() override;

    // The continue, after the player has watched a rewarded video.
    void OnRewardedVideoAdCompletedGameOverStop();
    // Plays the click and starts the rewarded video that pays for the continue.
    void OnRewardedVideoButtonHealth();
    // Does nothing.
    void OnRewardedVideoButton();
    // Waits 1.5 s of game time.
    engine::Sequence ShowAd();

    // What dialogueText says when a video did not pay for the continue.
    static constexpr const char* kNoVideo = "No video available right now.";
    static constexpr const char* kAdsOff = "Continuing needs a video, and ads are switched off.";
    static constexpr const char* kSkipped = "Watch the video to its end to continue.";
    static constexpr const char* kFailed = "The video did not play. Try again.";

private:
    void Say(const char* why);
    // Why no video came: none to show now, or the player switched ads off.
    static const char* NoVideoReason();

    bool waitingForVideo_ = false;
    // dialogueText as the scene wrote it, shown again after a continue.
    std::string reason_;
};
