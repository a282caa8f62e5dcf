// LevelTally: the level's score as the player reads it, taken from GamePlayPanel each frame:
// the prey eaten of the level's quota ("1 / 2") and the time hunted ("03:12"). It writes
// only its own texts, so the HUD counter and the win and fail panels can never disagree
// with what the level counts; it changes no rule.
#pragma once
#include <string>

#include "platform/core/world.h"
#include "platform/ui/text.h"

class GamePlayPanel;

class LevelTally : public engine::Component {
    SAURHUNT_COMPONENT(LevelTally)
public:
    // Each is left alone when unset.
    engine::Handle<engine::Text> preyText;
    engine::Handle<engine::Text> timeText;

    void OnEnable() override;
    void Update() override;

    // "1 / 2"; the count alone when the stored level has no quota.
    static std::string PreyText(int eaten, int levelNumber);
    // Whole seconds as "mm:ss" (negative and NaN read as 0, minutes past 99 are kept).
    static std::string TimeText(float seconds);

private:
    void Show();
};
