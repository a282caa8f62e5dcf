// DinoSpecies: everything in which the three player dinosaurs differ, as data.
//
// The controllers share one implementation (DinoController); each species class hands it
// one of these tables. Rows are tried top to bottom wherever a table has rows; state names
// carry the species prefix ("Dilo|Walk"). The tables are records read from
// assets/dinos/species.json, which tools/gen_dinos.py writes next to the skeletons and
// animator controllers whose bone and state names they use.
#pragma once
#include <string>
#include <vector>

#include "game/dino/dino_bone.h"
#include "platform/core/record.h"
#include "platform/input/input.h"

// Where a bone is found at creation: a path below the controller's object, or the name of
// a child of another bone found before it.
struct DinoBonePath {
    DinoBone bone = DinoBone::Count;
    DinoBone parent = DinoBone::Count;  // DinoBone::Count: `path` starts at the controller's object
    std::string path;
    SAURHUNT_RECORD(DinoBonePath)
};

// Conditions of the "State" table.
enum class StateRule {
    RunForward,   // running switched on and V > 0
    ShiftW,       // Left Shift and W held
    ControlW,     // Left Control and W held
    SpaceW,       // Space and W held
    Forward,      // W held, or V > 0
    KeyW,         // W held
    AxisForward,  // V > 0
    Back,         // S held, or V < 0
    KeyS,         // S held
    AxisBack,     // V < 0
    TurnLeft,     // A held, or (H x dt < 0 and V x dt = 0)
    TurnRight,    // D held, or (H > 0 and V = 0)
    Control,      // Left Control held
    Space,        // Space held
    Always,
};
struct StateRow {
    StateRule rule = StateRule::Always;
    int value = 0;
    SAURHUNT_RECORD(StateRow)
};

// Conditions of the "Idle" table.
enum class IdleRule {
    Key,     // `key` held
    Eating,  // the eat animation is requested
    Dead,    // health at 0.01 or below (also raises the game-over flag)
    Always,
};
struct IdleRow {
    IdleRule rule = IdleRule::Always;
    engine::KeyCode key = engine::KeyCode::None;
    int value = 0;
    SAURHUNT_RECORD(IdleRow)
};

enum class JumpKind { None, Button, SpaceKey };

// How running shows on the animator: "State" 4, or the bool "makePlayerRun".
enum class RunDisplay { State4, Bool };
enum class PoseForm { AngleAxisChain, EulerChain };
// Which state of layer 0 a rule looks at: the current one, the target of a running
// transition, or either.
enum class StateMatch { Current, Next, CurrentOrNext };
// Extra test on the current state's normalised time t.
enum class TimeWindow {
    Any,
    Mid,    // 0.4 < t < 0.9
    Steps,  // t <= 0.7 and not 0.25 < t < 0.45
};

// Steering in a physics-step rule. The first side is the left (key A, H below -deadZone)
// unless `mirrored`, where it is the right (key D, H above deadZone); the second side is the
// other one. The first side adds 0.5 to the balance, the second takes 0.5 off. While the
// facing lock runs the axis counts only when `lockBlocksAxis` is false; keys always count.
struct SteerRule {
    bool mirrored = false;
    float deadZone = 0;
    bool lockBlocksAxis = false;
    bool leftTurnOnFirst = false;
    bool rightTurnOnSecond = false;
    SAURHUNT_RECORD(SteerRule)
};

// One entry of the physics step's list: when any of `states` holds, its effects apply and
// the search stops (an entry with no effect still stops it).
struct PhysicsRule {
    std::vector<std::string> states;
    StateMatch match = StateMatch::CurrentOrNext;
    TimeWindow window = TimeWindow::Any;
    bool clearOnground = false;
    // Keys A / D lean by +-0.5 (the joystick does not count).
    bool keyLean = false;
    bool steer = false;
    SteerRule steerRule;
    SAURHUNT_RECORD(PhysicsRule)
};

// The frame-triggered pitch change: while one of `states` holds (as `match` says), on
// frame `frame` of the state's cycle the audio pitch becomes a random value in range.
struct FrameSound {
    std::vector<std::string> states;
    StateMatch match = StateMatch::Current;
    int frame = 0;
    float pitchMin = 1;
    float pitchMax = 1;
    SAURHUNT_RECORD(FrameSound)
};

struct DinoSpecies {
    std::string className;  // "dilo_cs"
    std::string prefix;     // "Dilo|"
    // The GameManager.selectedGun value that names this species.
    int number = 0;

    // Bones in lookup order, and the chains the posing walks.
    std::vector<DinoBonePath> bonePaths;
    std::vector<DinoBone> spine;
    std::vector<DinoBone> neck;
    std::vector<DinoBone> tail;
    bool hasArms = false;

    std::vector<StateRow> stateRows;
    std::vector<IdleRow> idleRows;

    JumpKind jump = JumpKind::None;
    // While any of these is current or next, a jump does not start.
    std::vector<std::string> jumpBlockers;
    RunDisplay runDisplay = RunDisplay::State4;

    bool attackButtonRaisesAttack2 = false;
    bool lockedSecondAttack = false;
    bool lookControl = false;
    bool attackByKeys = false;
    bool appliesSkin = false;
    bool setsGravity = false;
    bool sharesFlags = false;

    // Posing.
    float balanceDecay = 0.3f;
    PoseForm poseForm = PoseForm::AngleAxisChain;
    float turnLimit = 15.5f;    // while not running
    float runTurnLimit = 7.5f;  // while running
    float tempLimit = 15.5f;
    float pitchMin = 0;
    float pitchMax = 9;
    float pitch2Floor = -40;     // while not running
    float runPitch2Floor = -20;  // while running
    std::vector<std::string> runningStates;
    std::vector<std::string> strafeStates;
    // States in which the look control returns to rest (`reset`).
    std::vector<std::string> lookResetStates;

    std::vector<PhysicsRule> physicsRules;
    FrameSound frameSound;

    // Every state name the species' rules mention (for the animator controllers and tests).
    std::vector<std::string> NamedStates() const;

    // The species of the table file, read once on first use; a damaged file is a DataError
    // naming the file and the field.
    static const DinoSpecies& Dilo();
    static const DinoSpecies& Comp();
    static const DinoSpecies& Rex();
    // The three, in selectedGun order.
    static const std::vector<const DinoSpecies*>& All();
    // The species of that class from the table, or none when the table cannot be read.
    static const DinoSpecies* Find(const std::string& className);

    SAURHUNT_RECORD(DinoSpecies)
};

// The table file: {"species": [DinoSpecies, ...]}, one entry per controller class.
struct DinoSpeciesTable {
    std::vector<DinoSpecies> species;
    SAURHUNT_RECORD(DinoSpeciesTable)

    static constexpr const char* kFile = "dinos/species.json";
    // Reads and checks a table (each class once, numbers 1 to 3, bones found in order,
    // chains and rows that make sense); throws DataError naming `file` and the field.
    static DinoSpeciesTable Read(const engine::Json& data, const std::string& file);
};

SAURHUNT_ENUM(StateRule, {"RunForward", StateRule::RunForward}, {"ShiftW", StateRule::ShiftW},
              {"ControlW", StateRule::ControlW}, {"SpaceW", StateRule::SpaceW},
              {"Forward", StateRule::Forward}, {"KeyW", StateRule::KeyW},
              {"AxisForward", StateRule::AxisForward}, {"Back", StateRule::Back}, {"KeyS", StateRule::KeyS},
              {"AxisBack", StateRule::AxisBack}, {"TurnLeft", StateRule::TurnLeft},
              {"TurnRight", StateRule::TurnRight}, {"Control", StateRule::Control},
              {"Space", StateRule::Space}, {"Always", StateRule::Always})
SAURHUNT_ENUM(IdleRule, {"Key", IdleRule::Key}, {"Eating", IdleRule::Eating}, {"Dead", IdleRule::Dead},
              {"Always", IdleRule::Always})
SAURHUNT_ENUM(JumpKind, {"None", JumpKind::None}, {"Button", JumpKind::Button},
              {"SpaceKey", JumpKind::SpaceKey})
SAURHUNT_ENUM(RunDisplay, {"State4", RunDisplay::State4}, {"Bool", RunDisplay::Bool})
SAURHUNT_ENUM(PoseForm, {"AngleAxisChain", PoseForm::AngleAxisChain}, {"EulerChain", PoseForm::EulerChain})
SAURHUNT_ENUM(StateMatch, {"Current", StateMatch::Current}, {"Next", StateMatch::Next},
              {"CurrentOrNext", StateMatch::CurrentOrNext})
SAURHUNT_ENUM(TimeWindow, {"Any", TimeWindow::Any}, {"Mid", TimeWindow::Mid}, {"Steps", TimeWindow::Steps})
