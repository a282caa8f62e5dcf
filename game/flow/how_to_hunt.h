// HowToHunt: the card before the first level that says how to hunt (the game's own hunting
// tips). It shows at the start of level 1 while level 2 is still locked, once per run and
// only in runs for a person (`forPlayers`, set by the runner for a window): a headless run
// has no one to read it, and its scripts and bot play on at once. While it is up the level waits (time scale
// 0, so the clock, the objective's typing and the creatures start when it closes); any key, a tap on it or
// its button closes it. Escape keeps its own meaning (the quit question) and the F keys theirs.
#pragma once
#include "platform/core/world.h"

class HowToHunt : public engine::Component {
    SAURHUNT_COMPONENT(HowToHunt)
public:
    // The quit question; while it is up over the card, keys are its own.
    engine::Handle<engine::GameObject> quitPanel;

    void Awake() override;
    void Update() override;

    // The card's button and its full-screen backing (a tap anywhere).
    void Close();

    // Whether the card belongs at the start of a level, by the saved progress.
    static bool Wanted();
    // Once closed it stays closed for the run.
    static inline bool seen = false;
    // The run is one a person watches (a window, or the replay of one), so the card shows.
    static inline bool forPlayers = false;

private:
    bool open_ = false;
};
