#include "game/dino/dino_species.h"

#include <algorithm>

using engine::KeyCode;

namespace {

DinoBone Nth(DinoBone first, int n) {
    return static_cast<DinoBone>(static_cast<int>(first) + n);
}

// A chain of bones: the first found by `path`, each further one as the child `childNames[i]`
// of the one before.
void AddChain(DinoSpecies& s, DinoBone first, const std::string& path,
              const std::vector<std::string>& childNames, std::vector<DinoBone>* chain) {
    s.bonePaths.push_back({first, DinoBone::Count, path});
    if (chain) chain->push_back(first);
    for (size_t i = 0; i < childNames.size(); ++i) {
        DinoBone bone = Nth(first, static_cast<int>(i) + 1);
        s.bonePaths.push_back({bone, Nth(first, static_cast<int>(i)), childNames[i]});
        if (chain) chain->push_back(bone);
    }
}

std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

std::vector<std::string> Prefixed(const std::string& prefix, std::vector<std::string> names) {
    for (auto& n : names) n = prefix + n;
    return names;
}

std::vector<IdleRow> DigitRows() {
    return {{IdleRule::Key, KeyCode::Alpha1, 1},
            {IdleRule::Key, KeyCode::Alpha2, 2},
            {IdleRule::Key, KeyCode::Alpha3, 3},
            {IdleRule::Key, KeyCode::Alpha4, 4},
            {IdleRule::Eating, KeyCode::None, 5}};
}

// The bones of the two long-bodied species, which differ only in prefix and tail length.
void AddLongBodyBones(DinoSpecies& s, const std::string& model, int lastTail) {
    const std::string spine0 = model + "/root/spine0";
    AddChain(s, DinoBone::Spine0, spine0, Numbered("spine", 1, 5), &s.spine);
    AddChain(s, DinoBone::Neck0, spine0 + "/spine1/spine2/spine3/spine4/spine5/neck0", Numbered("neck", 1, 3),
             &s.neck);
    s.bonePaths.push_back({DinoBone::Head, DinoBone::Neck3, "head"});
    s.bonePaths.push_back({DinoBone::Jaw, DinoBone::Head, "jaw0"});
    s.bonePaths.push_back({DinoBone::Arm1, DinoBone::Spine5, "left arm0"});
    s.bonePaths.push_back({DinoBone::Arm2, DinoBone::Spine5, "right arm0"});
    s.hasArms = true;
    AddChain(s, DinoBone::Tail0, model + "/root/pelvis/tail0", Numbered("tail", 1, lastTail), &s.tail);
}

PhysicsRule Rule(const std::string& prefix, std::vector<std::string> states,
                 StateMatch match = StateMatch::CurrentOrNext) {
    PhysicsRule r;
    r.states = Prefixed(prefix, std::move(states));
    r.match = match;
    return r;
}
PhysicsRule Steer(PhysicsRule r, SteerRule steer) {
    r.steer = true;
    r.steerRule = steer;
    return r;
}
PhysicsRule ClearOnground(PhysicsRule r) {
    r.clearOnground = true;
    return r;
}
PhysicsRule KeyLean(PhysicsRule r) {
    r.keyLean = true;
    return r;
}

DinoSpecies MakeDilo() {
    DinoSpecies s;
    s.className = "dilo_cs";
    s.prefix = "Dilo|";
    s.number = 1;
    AddLongBodyBones(s, "Dilo", 11);
    s.stateRows = {{StateRule::RunForward, 4}, {StateRule::ControlW, 3}, {StateRule::Forward, 1},
                   {StateRule::Back, -1},      {StateRule::TurnLeft, 2}, {StateRule::TurnRight, -2},
                   {StateRule::Control, -4},   {StateRule::Always, 0}};
    s.idleRows = DigitRows();
    s.idleRows.push_back({IdleRule::Key, KeyCode::LeftArrow, 6});
    s.idleRows.push_back({IdleRule::Dead, KeyCode::None, -1});
    s.idleRows.push_back({IdleRule::Always, KeyCode::None, 0});
    s.jump = JumpKind::Button;
    s.jumpBlockers = Prefixed(s.prefix, {"JumpLoop", "StandJumpDown", "RunJumpDown"});
    s.runDisplay = RunDisplay::State4;
    s.appliesSkin = true;
    s.setsGravity = true;
    s.sharesFlags = true;
    s.balanceDecay = 0.3f;
    s.poseForm = PoseForm::AngleAxisChain;
    s.runningStates = Prefixed(s.prefix, {"Run", "RunGrowl"});
    s.strafeStates = Prefixed(s.prefix, {"Strafe+", "Strafe-"});
    const std::string& p = s.prefix;
    s.physicsRules = {
        Rule(p, {"Walk", "WalkGrowl", "WalkToStand", "RunToStand", "StandToWalk"}),
        Rule(p, {"Run", "RunGrowl", "RunAttackA", "RunAttackB", "RunJumpDown"}),
        [&] {
            PhysicsRule r =
                Steer(Rule(p, {"Steps+", "StepsGrowl+"}, StateMatch::Current), {.mirrored = false,
                                                                                .deadZone = 0,
                                                                                .lockBlocksAxis = false,
                                                                                .leftTurnOnFirst = true,
                                                                                .rightTurnOnSecond = true});
            r.window = TimeWindow::Steps;
            return r;
        }(),
        Rule(p, {"Steps-", "StepsGrowl-"}, StateMatch::Current),
        Rule(p, {"Strafe-", "Strafe+"}),
        ClearOnground(Rule(p, {"StandJumpUp"})),
        ClearOnground(Rule(p, {"RunJumpUp"})),
    };
    s.frameSound = {Prefixed(p, {"SleepLoop"}), StateMatch::CurrentOrNext, 10, 1.5f, 1.6f};
    return s;
}

DinoSpecies MakeComp() {
    DinoSpecies s;
    s.className = "comp_cs";
    s.prefix = "Comp|";
    s.number = 2;
    AddLongBodyBones(s, "Comp", 8);
    s.stateRows = {{StateRule::ShiftW, 4},      {StateRule::ControlW, 3},   {StateRule::KeyW, 1},
                   {StateRule::AxisForward, 1}, {StateRule::KeyS, -1},      {StateRule::AxisBack, -1},
                   {StateRule::TurnLeft, 2},    {StateRule::TurnRight, -2}, {StateRule::Control, -4},
                   {StateRule::Always, 0}};
    s.idleRows = DigitRows();
    s.idleRows.push_back({IdleRule::Key, KeyCode::Alpha6, 6});
    s.idleRows.push_back({IdleRule::Key, KeyCode::Alpha7, -1});
    s.idleRows.push_back({IdleRule::Dead, KeyCode::None, -1});
    s.idleRows.push_back({IdleRule::Always, KeyCode::None, 0});
    s.jump = JumpKind::SpaceKey;
    s.jumpBlockers = Prefixed(s.prefix, {"JumpLoop", "JumpLoopAttack", "StandJumpDown", "RunJumpDown"});
    s.runDisplay = RunDisplay::Bool;
    s.attackButtonRaisesAttack2 = true;
    s.lockedSecondAttack = true;
    s.lookControl = true;
    s.attackByKeys = true;
    s.balanceDecay = 0.3f;
    s.poseForm = PoseForm::AngleAxisChain;
    s.runningStates = Prefixed(s.prefix, {"Run", "RunGrowl"});
    s.strafeStates = Prefixed(s.prefix, {"Strafe+", "Strafe-"});
    s.lookResetStates = Prefixed(
        s.prefix, {"SleepLoop", "Die", "StandB", "StandC", "EatA", "EatB", "StandEat", "GroundAttack"});
    const std::string& p = s.prefix;
    PhysicsRule jumpAttack = KeyLean(Rule(p, {"JumpAttack"}, StateMatch::Current));
    jumpAttack.window = TimeWindow::Mid;
    s.physicsRules = {
        Steer(Rule(p, {"Walk"}), {.mirrored = false,
                                  .deadZone = 0.2f,
                                  .lockBlocksAxis = true,
                                  .leftTurnOnFirst = true,
                                  .rightTurnOnSecond = false}),
        Steer(Rule(p, {"Walk-"}), {.mirrored = true,
                                   .deadZone = 0,
                                   .lockBlocksAxis = true,
                                   .leftTurnOnFirst = true,
                                   .rightTurnOnSecond = false}),
        Rule(p, {"Run", "RunGrowl", "RunAttackA", "RunAttackB", "RunJumpDown"}),
        Rule(p, {"Strafe-", "Strafe+"}),
        ClearOnground(Rule(p, {"StandJumpUp"})),
        KeyLean(ClearOnground(Rule(p, {"RunJumpUp"}))),
        KeyLean(Rule(p, {"JumpLoop", "JumpLoopAttack"})),
        KeyLean(Rule(p, {"StandJumpDown"})),
        jumpAttack,
    };
    s.frameSound = {Prefixed(p, {"Walk", "Walk-"}), StateMatch::Current, 11, 1.0f, 1.25f};
    return s;
}

DinoSpecies MakeRex() {
    DinoSpecies s;
    s.className = "rex_cs";
    s.prefix = "Rex|";
    s.number = 3;
    AddChain(s, DinoBone::Spine0, "Rex/root/spine0", Numbered("spine", 1, 2), &s.spine);
    AddChain(s, DinoBone::Neck0, "Rex/root/spine0/spine1/spine2/spine3/neck0", Numbered("neck", 1, 2),
             &s.neck);
    s.bonePaths.push_back({DinoBone::Head, DinoBone::Neck2, "head"});
    s.bonePaths.push_back({DinoBone::Jaw, DinoBone::Head, "jaw0"});
    AddChain(s, DinoBone::Tail1, "Rex/root/tail0/tail1", Numbered("tail", 2, 6), &s.tail);
    s.hasArms = false;
    s.stateRows = {{StateRule::SpaceW, 2},  {StateRule::ShiftW, 3},    {StateRule::Forward, 1},
                   {StateRule::Back, -2},   {StateRule::TurnLeft, 10}, {StateRule::TurnRight, -10},
                   {StateRule::Space, 100}, {StateRule::Always, 0}};
    s.idleRows = DigitRows();
    s.idleRows.push_back({IdleRule::Key, KeyCode::LeftArrow, 6});
    s.idleRows.push_back({IdleRule::Key, KeyCode::Alpha7, 7});
    s.idleRows.push_back({IdleRule::Dead, KeyCode::None, -1});
    s.idleRows.push_back({IdleRule::Always, KeyCode::None, 0});
    s.jump = JumpKind::None;
    s.runDisplay = RunDisplay::Bool;
    s.attackButtonRaisesAttack2 = true;
    s.lockedSecondAttack = true;
    s.balanceDecay = 0.25f;
    s.poseForm = PoseForm::EulerChain;
    s.turnLimit = 25;
    s.tempLimit = 25;
    s.pitchMin = -10;
    s.pitchMax = 13;
    s.runningStates = Prefixed(s.prefix, {"Run", "RunGrowl"});
    s.strafeStates = Prefixed(s.prefix, {"Strafe+", "Strafe-"});
    const std::string& p = s.prefix;
    const SteerRule walkLean{.mirrored = false,
                             .deadZone = 0.2f,
                             .lockBlocksAxis = true,
                             .leftTurnOnFirst = false,
                             .rightTurnOnSecond = false};
    s.physicsRules = {
        Steer(Rule(p, {"Walk", "WalkGrowl", "WalkToStand2", "Stand1ToWalk", "Stand2ToWalk", "WalkShake"}),
              walkLean),
        Steer(Rule(p, {"Step1-", "Step2-", "Step1ToStand2B", "Step1ToStand2D", "Step1ToSleep"}),
              {.mirrored = false,
               .deadZone = 0,
               .lockBlocksAxis = true,
               .leftTurnOnFirst = false,
               .rightTurnOnSecond = false}),
        Steer(Rule(p, {"Step1+", "Step2+", "Step2ToStand1C", "Step2ToEatA", "Step2ToEatC"}),
              {.mirrored = false,
               .deadZone = 0,
               .lockBlocksAxis = false,
               .leftTurnOnFirst = false,
               .rightTurnOnSecond = false}),
        Rule(p, {"Step1Attack", "Step2Attack"}),
        Rule(p, {"Strafe1+", "Strafe2-", "Strafe1-", "Strafe2+"}),
        Steer(Rule(p, {"Run", "RunAttackA", "RunAttackB", "WalkAttackA", "WalkAttackB", "RunGrowl",
                       "Stand1ToRun", "Stand2ToRun"}),
              walkLean),
    };
    s.frameSound = {Prefixed(p, {"Stand1B"}), StateMatch::Next, 0, 1.0f, 1.25f};
    return s;
}

void AddUnique(std::vector<std::string>& out, const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
}

}  // namespace

std::vector<std::string> DinoSpecies::NamedStates() const {
    std::vector<std::string> out;
    for (const auto& r : physicsRules) AddUnique(out, r.states);
    AddUnique(out, jumpBlockers);
    AddUnique(out, runningStates);
    AddUnique(out, strafeStates);
    AddUnique(out, lookResetStates);
    AddUnique(out, frameSound.states);
    return out;
}

const DinoSpecies& DinoSpecies::Dilo() {
    static const DinoSpecies s = MakeDilo();
    return s;
}
const DinoSpecies& DinoSpecies::Comp() {
    static const DinoSpecies s = MakeComp();
    return s;
}
const DinoSpecies& DinoSpecies::Rex() {
    static const DinoSpecies s = MakeRex();
    return s;
}
const std::vector<const DinoSpecies*>& DinoSpecies::All() {
    static const std::vector<const DinoSpecies*> all = {&Dilo(), &Comp(), &Rex()};
    return all;
}
