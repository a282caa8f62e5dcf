// Timer: the level timer. Counts a remaining time down in whole seconds of game time, shows
// it as "mm:ss", can be paused, and starts the game-over sequence when it runs out in play.
// In the game only the rewarded continue starts the countdown.
#pragma once
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/ui/text.h"

class Timer : public engine::Component {
    SAURHUNT_COMPONENT(Timer)
public:
    // Seconds left; level times are whole seconds, so the countdown meets 0 exactly.
    float RemainingTime = 0;
    // Where the remaining time shows: the text on the timer's own object, found at creation.
    engine::Handle<engine::Text> GUITimer;
    // While true the countdown goes on ticking but does not lower RemainingTime.
    bool IsPause = false;

    void Awake() override;

    // The countdown: once a second of game time, lower the time (unless paused), show it, and
    // at exactly 0 in play run the game-over sequence on this timer. Ends once the time is not
    // above 0. Starting a countdown while one runs replaces the running one.
    engine::Sequence StartTime();
    // Ends a running countdown (the level-complete screens do this).
    void StopTime();
    bool IsCounting() const { return running_ && *running_; }

    // The duration text cut to minutes and seconds: "00:02" for 2 s, "59:59" for 3599 s.
    static std::string TimeText(float seconds);

private:
    // The running countdown's flag, shared with its sequence: cleared to end it, and cleared by
    // the sequence itself however it ends (even after this timer is gone).
    std::shared_ptr<bool> running_;
};
