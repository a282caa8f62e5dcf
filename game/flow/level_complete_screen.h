// LevelCompleteScreen: what the two level-complete screens share (LevelComplete for the
// Sniper mode, LevelCompleteAssault for the Assault mode differ only in the unlock counter's
// key and the description's time).
//
// Each time the screen is enabled it adds 1 to "GamePlayHealth", stops the level timer,
// raises the mode's unlock counter when the level just won (GameManager::currentLevel) was
// the highest unlocked one, keeps the level's best stars and best seconds left, shows how long
// the level took, and stores the total score: the sum over the unlocked levels of stars x
// seconds left. The sum starts from 0 on every showing, so showing the screen twice stores
// the same score. Created in the SUCCESS status, it shows its description first.
#pragma once
#include <string>

#include "game/ui/ui_screen.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

class LevelCompleteScreen : public UIScreen {
    SAURHUNT_COMPONENT(LevelCompleteScreen)
public:
    // How long the level took, "mm:ss".
    engine::Handle<engine::Text> completionTime;
    engine::Handle<engine::Text> scoreUI;
    // The coin balance after the level's reward.
    engine::Handle<engine::Text> coinsUI;
    // Nothing uses it.
    int totalCoins = 0;
    int totalScore = 0;
    engine::Handle<engine::GameObject> MainScreen;
    engine::Handle<engine::GameObject> Des;
    // Names the assists the level was played with ("ASSISTS: AIM HELP"); empty without.
    engine::Handle<engine::Text> assistsText;

    void Awake() override;
    void OnEnable() override;

    // Click, SELECTION, time scale 1, load "Menu".
    void OnContinueButton();
    // In the SUCCESS status: the description for a while, then the main content.
    engine::Sequence LevelCompleteText();

    // A duration as [-][d.]hh:mm:ss[.fffffff], cut to the five characters from the fourth:
    // "mm:ss" from 0 to 59:59, the hours dropped above, ":00:3" for -30 s.
    static std::string CompletionText(double seconds);

protected:
    // The mode's unlock counter key ("LEVEL_Sniper" or "LEVEL_Assault").
    virtual const std::string& UnlockCounterKey() const = 0;
    // Seconds of game time the description shows.
    virtual float DescriptionSeconds() const = 0;
};
