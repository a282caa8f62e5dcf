// InitPreferences: writes the first-run defaults of the saved progress and runs the one-time
// upgrade pass, once, when its object starts. It sits on the GameManager's object, so it runs
// in the first scene of a run before any screen reads progress, and a later scene's copy
// goes away with that scene's duplicate GameManager.
//
// At start, in this order:
//   1. "GamePlayHealth" <- 3.
//   2. When "IS_FIRST_TIME" does not read true: the first-run defaults, then the log line
//      "Init Prefs". A default is written only where its key is absent, so a store whose
//      marker was damaged (say 2) keeps the player's coins, levels and dinosaurs.
//   3. "GamePlayHealth" <- 3 again.
//   4. When "IS_UPDATED_1_4" does not read true: the upgrade pass (ownership flags written
//      back as their boolean reading, progress values as their int reading), then the log
//      line "Update Prefs".
#pragma once
#include "platform/core/world.h"

class InitPreferences : public engine::Component {
    SAURHUNT_COMPONENT(InitPreferences)
public:
    void Start() override;

    // The whole initialisation (what Start runs); public for tests and tools.
    static void Initialise();

private:
    static void WriteFirstRunDefaults();
    static void RunUpgradePass();
};
