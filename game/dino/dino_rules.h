// DinoRules: the controller's decisions as pure functions of the species table, the input
// and what the animator shows, so that every table can be checked row by row.
//
// Sections: the animator view; "State" and the jump trigger; "Idle"; the physics step;
// posing values (per-frame inputs, limits, bends); the frame counter.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/dino/dino_input.h"
#include "game/dino/dino_species.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
}

// What layer 0 of an animator shows: the current state, the target of a running
// transition (empty when none) and the progress of that transition.
struct AnimView {
    std::string current;
    float currentTime = 0;  // normalised time of the current state
    std::string next;
    bool inTransition = false;
    float transitionTime = 0;  // normalised progress of the transition

    bool IsCurrent(std::string_view state) const { return current == state; }
    bool IsNext(std::string_view state) const { return !next.empty() && next == state; }
    bool Matches(const std::vector<std::string>& states, StateMatch match) const;

    static AnimView Of(const engine::Animator& animator);
};

// The posing values of a controller (degrees).
struct DinoPose {
    float turn = 0;
    float pitch = 0;
    float pitch2 = 0;
    float open = 0;
    float balance = 0;
    float temp = 0;
};

// One bend: the bone's local rotation is multiplied by `rotation`.
struct DinoBend {
    DinoBone bone;
    engine::Quaternion rotation;
};

// What one physics step does.
struct PhysicsOutcome {
    int rule = -1;      // index of the entry that applied, -1 when none did
    int turn = 0;       // -1 a left turn of 2 degrees, +1 a right one
    float balance = 0;  // added to `balance`
    bool clearOnground = false;
};

struct DinoRules {
    // True when a jump starts this frame ("Onground" goes false and "State" is not
    // written). `jumpRequested` is the pending button press (Button species).
    static bool JumpStarts(const DinoSpecies& species, const DinoInput& in, const AnimView& view,
                           bool jumpRequested);
    // The "State" value: the first row of the species' table that holds.
    static int ChooseState(const DinoSpecies& species, const DinoInput& in, bool makePlayerRun);

    struct IdleChoice {
        int value = 0;
        bool dead = false;  // the health row chose it: the game-over flag goes up
    };
    static IdleChoice ChooseIdle(const DinoSpecies& species, const DinoInput& in, bool makePlayerEat,
                                 float health);

    static PhysicsOutcome PhysicsStep(const DinoSpecies& species, const DinoInput& in, const AnimView& view,
                                      bool facingLock);

    // True while one of the species' running states is current or next.
    static bool Running(const DinoSpecies& species, const AnimView& view);
    // `reset` of the look control: the current state is one that returns the look to rest.
    static bool LookReset(const DinoSpecies& species, const AnimView& view);
    // The per-frame posing inputs, in order: look control (species with one), jaw, balance
    // decay. `reset` is LookReset().
    static void PoseInputs(const DinoSpecies& species, DinoPose& pose, const DinoInput& in,
                           const AnimView& view, bool reset);
    // Limits the values (written back) and computes `temp`, before the bends.
    static void LimitPose(const DinoSpecies& species, DinoPose& pose, bool running);
    // The bends of one frame, in the order they are applied, for the bones the species has.
    static std::vector<DinoBend> Bends(const DinoSpecies& species, const DinoPose& pose);

    // The frame number (30 per cycle) within the current state, 0 during a transition that
    // has begun.
    static int FrameNumber(const AnimView& view);
};
