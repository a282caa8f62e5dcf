// GamePlayPanel: the in-level HUD where a level is won or lost.
//
// At start it picks the level's scenery and objective from the stored "LevelNumber", types
// the objective into the help box and starts the 500-second level clock. Each frame, in
// this order: the completion check (the kill count equal to the level's quota wins it once,
// pays 100 coins and starts the controller's complete-level sequence), the clock (stopped
// once the level is won or the dinosaur died), the fail overlay at a spent clock or death,
// the quit question on the back key, and the complete overlay. Every overlay holds the
// time scale at 0.01 for as long as its condition lasts.
//
// The three class-wide signals are shared with the player dinosaur, which counts the prey it
// eats and raises GameOver on every frame while it is dead.
#pragma once
#include <string>

#include "game/ui/ui_screen.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

class GamePlayPanel : public UIScreen {
    SAURHUNT_COMPONENT(GamePlayPanel)
public:
    // Set at start; nothing depends on them.
    bool adBool = false;
    bool adBool1 = false;
    // The four overlays.
    engine::Handle<engine::GameObject> PausePanel;
    engine::Handle<engine::GameObject> CompletePanel;
    engine::Handle<engine::GameObject> FailPanel;
    engine::Handle<engine::GameObject> QuitPanel;
    // 32 at start, lowered by game time while the level is complete; nothing reads it.
    float CompleteTime = 32;
    // The level clock in seconds, shown as "0.00" in timeText.
    float mapTime = kLevelSeconds;
    static constexpr float kLevelSeconds = 500;
    // The longer-clock assist's stretch of the level clock.
    static constexpr float kLongerClock = 1.5f;
    engine::Handle<engine::Text> timeText;
    // Prey eaten in this level; the player dinosaur adds 1 per prey eaten.
    static inline int animalsToKill = 0;
    // The level's quota has been met.
    static inline bool LevelIsComplete = false;
    // The player dinosaur has died (raised every frame while it is dead).
    static inline bool GameOver = false;
    // The help box and its text; the objective is typed after the text the scene gives it.
    engine::Handle<engine::GameObject> myHelp;
    engine::Handle<engine::Text> helpText;
    // The objective of the current level.
    std::string story;
    // The scenery: odd levels are forest levels, even levels jungle levels. Left unset in the
    // scene, they are the scene's root objects "Forest" and "Jungle", when it has them.
    engine::Handle<engine::GameObject> forest;
    engine::Handle<engine::GameObject> jungle;

    void Start() override;
    void Update() override;

    // Buttons. Each plays the click on the panel's own object first (the pause button asks
    // for its interstitial before that).
    void PauseButton();
    void ResumeButton();
    void RestartButton();
    void NextButton();
    void HomeButton();
    void QuitYes();
    void QuitNo();

    // The scenery row of the stored level (a number outside 1..10 changes neither object).
    void enviorment();
    // story <- the stored level's objective (outside 1..10 it stays as the scene set it).
    void theText();
    void LevelCompleteCheck();
    // Types story into helpText one character per 0.1 s of game time, waits 3 s more and
    // closes the help box.
    engine::Sequence Helptext();

    // A continue after a loss: the clock gets at least `seconds` again and the death flag
    // clears, so the next frame plays on instead of failing again.
    void ContinueLevel(float seconds);

    // The level clock as the player saw it: seconds it has run in this level (continues
    // included) and whole seconds left on it.
    float ClockSpent() const { return clockSpent_; }
    int ClockLeft() const { return static_cast<int>(mapTime); }
    // The panel of the level being played, or none.
    static GamePlayPanel* Current();

    // The level table: quota and scenery of levels 1..10; none for any other number.
    struct LevelRow {
        int quota;
        bool forest;
    };
    static const LevelRow* Row(int levelNumber);
    static std::string Objective(int quota);
    // The clock's text: two decimals, "500.00", "-0.01".
    static std::string ClockText(float seconds);
    static int StoredLevelNumber();

private:
    void Click() const;
    void ShowClock();
    // The reward is paid once per level, whatever the buttons do to LevelIsComplete.
    bool paid_ = false;
    float clockSpent_ = 0;
    // The time scale under the quit question, given back by its NO (0 on the pause screen).
    float timeScaleBeforeQuit_ = 1;
};
