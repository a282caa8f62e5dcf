/*
 * Turns a species table, an input snapshot and a view of the animator into the choices of one
 * frame, leaving it to the caller to act on them. AnimView::Of copies what layer 0 shows, and the
 * state lists of the table are matched against that copy. State, idle and physics entries are
 * searched in table order and the first that fits ends the search, so their order is their
 * priority. Posing goes in sequence: PoseInputs moves the values, LimitPose cuts them and derives
 * temp, and Bends turns the result into bone rotations.
 */
#include "game/dino/dino_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"

using engine::Vector3;
using engine::Math::AngleAxis;
using engine::Math::Clamp;
using engine::Math::Euler;

namespace {

// An empty name matches nothing. AnimView leaves `next` empty outside a transition, so no list can
// match it then.
bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// Moves v one `step` towards 0, landing on 0 rather than passing it.
float TowardsZero(float v, float step) {
    // Without the landing, 0.1 with a step of 0.25 would swing between -0.15 and 0.1 and never
    // come to rest.
    if (v < 0) return v >= -step ? 0.0f : v + step;
    if (v > 0) return v <= step ? 0.0f : v - step;
    return v;
}

bool InWindow(TimeWindow window, float t) {
    switch (window) {
        case TimeWindow::Any:
            return true;
        case TimeWindow::Mid:
            return t > 0.4f && t < 0.9f;
        case TimeWindow::Steps:
            // Two stretches pass, up to 0.25 and from 0.45 to 0.7, ends included: 0.3 is refused,
            // 0.5 passes.
            return t <= 0.7f && !(t > 0.25f && t < 0.45f);
    }
    return true;
}

// Several rules can hold for one input: with Shift and W down, ShiftW, Forward and KeyW all do.
// The narrower rule has to stand earlier in the table to be chosen.
bool StateRowHolds(StateRule rule, const DinoInput& in, bool makePlayerRun) {
    switch (rule) {
        case StateRule::RunForward:
            return makePlayerRun && in.V > 0;
        case StateRule::ShiftW:
            return in.LeftShift && in.W;
        case StateRule::ControlW:
            return in.LeftControl && in.W;
        case StateRule::SpaceW:
            return in.Space && in.W;
        case StateRule::Forward:
            return in.W || in.V > 0;
        case StateRule::KeyW:
            return in.W;
        case StateRule::AxisForward:
            return in.V > 0;
        case StateRule::Back:
            return in.S || in.V < 0;
        case StateRule::KeyS:
            return in.S;
        case StateRule::AxisBack:
            return in.V < 0;
        // The left row tests the axes scaled by the frame time, the right row plain: at time
        // scale 0 only the key reaches the left row.
        case StateRule::TurnLeft:
            return in.A || (in.H * in.dt < 0 && in.V * in.dt == 0);
        case StateRule::TurnRight:
            // In both turn rows the stick counts only while V is 0, but the key counts at any V.
            return in.D || (in.H > 0 && in.V == 0);
        case StateRule::Control:
            return in.LeftControl;
        case StateRule::Space:
            return in.Space;
        case StateRule::Always:
            return true;
    }
    return false;
}

// Mirroring swaps which key and stick side come first. With it set, D adds 0.5 to the balance and,
// if leftTurnOnFirst is set, turns left. When both sides are asked for, the first one wins.
void ApplySteer(const SteerRule& s, const DinoInput& in, bool facingLock, PhysicsOutcome& out) {
    // The facing lock can silence the stick only; the keys still steer.
    const bool axis = !(s.lockBlocksAxis && facingLock);
    const bool firstKey = s.mirrored ? in.D : in.A;
    const bool secondKey = s.mirrored ? in.A : in.D;
    const bool firstAxis = s.mirrored ? in.H > s.deadZone : in.H < -s.deadZone;
    const bool secondAxis = s.mirrored ? in.H < -s.deadZone : in.H > s.deadZone;
    if (firstKey || (axis && firstAxis)) {
        out.balance += 0.5f;
        if (s.leftTurnOnFirst) out.turn = -1;
    } else if (secondKey || (axis && secondAxis)) {
        out.balance -= 0.5f;
        if (s.rightTurnOnSecond) out.turn = 1;
    }
}

}  // namespace

// --- animator view ---------------------------------------------------------------------

bool AnimView::Matches(const std::vector<std::string>& states, StateMatch match) const {
    switch (match) {
        case StateMatch::Current:
            return Contains(states, current);
        case StateMatch::Next:
            return Contains(states, next);
        case StateMatch::CurrentOrNext:
            return Contains(states, current) || Contains(states, next);
    }
    return false;
}

AnimView AnimView::Of(const engine::Animator& animator) {
    AnimView v;
    const engine::AnimatorStateInfo cur = animator.GetCurrentAnimatorStateInfo(0);
    v.current = std::string(cur.fullName);
    v.currentTime = cur.normalizedTime;
    v.inTransition = animator.IsInTransition(0);
    if (v.inTransition) {
        v.next = std::string(animator.GetNextAnimatorStateInfo(0).fullName);
        v.transitionTime = animator.GetAnimatorTransitionInfo(0).normalizedTime;
    }
    return v;
}

// --- "State" and the jump trigger --------------------------------------------------------

bool DinoRules::JumpStarts(const DinoSpecies& species, const DinoInput& in, const AnimView& view,
                           bool jumpRequested) {
    switch (species.jump) {
        case JumpKind::None:
            return false;
        case JumpKind::SpaceKey:
            // The blockers are matched against the next state too, so no jump starts while the
            // animator is still blending into one of them.
            return in.Space && !view.Matches(species.jumpBlockers, StateMatch::CurrentOrNext);
        case JumpKind::Button:
            // StateAndJump clears the request only after a true result here, so a press that is
            // blocked stays pending.
            return jumpRequested && !view.Matches(species.jumpBlockers, StateMatch::CurrentOrNext);
    }
    return false;
}

int DinoRules::ChooseState(const DinoSpecies& species, const DinoInput& in, bool makePlayerRun) {
    for (const StateRow& row : species.stateRows)
        if (StateRowHolds(row.rule, in, makePlayerRun)) return row.value;
    return 0;
}

// --- "Idle" ----------------------------------------------------------------------------

DinoRules::IdleChoice DinoRules::ChooseIdle(const DinoSpecies& species, const DinoInput& in,
                                            bool makePlayerEat, float health) {
    for (const IdleRow& row : species.idleRows) {
        switch (row.rule) {
            case IdleRule::Key:
                if (in.Key(row.key)) return {row.value, false};
                break;
            case IdleRule::Eating:
                if (makePlayerEat) return {row.value, false};
                break;
            case IdleRule::Dead:
                // This is tested only when the search gets here: an earlier row that holds, such
                // as a pressed key, hides an empty health bar for that frame.
                if (health <= 0.01f) return {row.value, true};
                break;
            case IdleRule::Always:
                return {row.value, false};
        }
    }
    return {0, false};
}

// --- physics step ------------------------------------------------------------------------

PhysicsOutcome DinoRules::PhysicsStep(const DinoSpecies& species, const DinoInput& in, const AnimView& view,
                                      bool facingLock) {
    PhysicsOutcome out;
    for (size_t i = 0; i < species.physicsRules.size(); ++i) {
        const PhysicsRule& rule = species.physicsRules[i];
        if (!view.Matches(rule.states, rule.match)) continue;
        // Recorded before the window test, so the outcome names the matched entry even when the
        // window lets no effect through.
        out.rule = static_cast<int>(i);
        // The time window gates the effect; the entry still ends the search.
        if (!InWindow(rule.window, view.currentTime)) return out;
        if (rule.clearOnground) out.clearOnground = true;
        if (rule.keyLean) {
            if (in.A)
                out.balance += 0.5f;
            else if (in.D)
                out.balance -= 0.5f;
        }
        // Key lean and steering add up: with both on, A held and no mirroring, the balance gains
        // 1.0 in one step.
        if (rule.steer) ApplySteer(rule.steerRule, in, facingLock, out);
        return out;
    }
    return out;
}

// --- posing ------------------------------------------------------------------------------

bool DinoRules::Running(const DinoSpecies& species, const AnimView& view) {
    // Counting both states keeps the running limits in force from the start of the blend into a
    // run to the end of the blend out of it.
    return view.Matches(species.runningStates, StateMatch::CurrentOrNext);
}

bool DinoRules::LookReset(const DinoSpecies& species, const AnimView& view) {
    return view.Matches(species.lookResetStates, StateMatch::Current);
}

void DinoRules::PoseInputs(const DinoSpecies& species, DinoPose& pose, const DinoInput& in,
                           const AnimView& view, bool reset) {
    if (species.lookControl) {
        if (!in.mouse1 || reset) {
            if (pose.turn != 0 || pose.pitch != 0 || pose.pitch2 != 0) {
                // The steps are per call and not scaled by dt: a turn of 10 takes 40 calls to
                // reach 0.
                pose.turn = TowardsZero(pose.turn, 0.25f);
                pose.pitch = TowardsZero(pose.pitch, 0.25f);
                // Only a lowered front comes back; a raised one is cut by the limits.
                if (pose.pitch2 < 0) pose.pitch2 = TowardsZero(pose.pitch2, 1.0f);
            }
        } else {
            pose.turn += in.mouseX * 0.5f;
            pose.pitch -= in.mouseY * 0.5f;
            pose.pitch2 += in.mouseY * -8.0f;
        }
    }
    const bool growlStrafe = in.E && view.Matches(species.strafeStates, StateMatch::Current);
    // The jaw value falls five times faster than it returns. It also climbs past 0 here when at
    // rest, and LimitPose brings it back to 0.
    pose.open += growlStrafe ? -5.0f : 1.0f;
    pose.balance = TowardsZero(pose.balance, species.balanceDecay);
}

void DinoRules::LimitPose(const DinoSpecies& species, DinoPose& pose, bool running) {
    pose.balance = Clamp(pose.balance, -7.5f, 7.5f);
    const float turnLimit = running ? species.runTurnLimit : species.turnLimit;
    pose.turn = Clamp(pose.turn, -turnLimit, turnLimit);
    pose.pitch = Clamp(pose.pitch, species.pitchMin, species.pitchMax);
    // The other form never reads pitch2 in Bends, so it is left unlimited there.
    if (species.poseForm == PoseForm::AngleAxisChain) {
        const float floor = running ? species.runPitch2Floor : species.pitch2Floor;
        pose.pitch2 = Clamp(pose.pitch2, floor, 0.0f);
    }
    pose.open = Clamp(pose.open, -40.0f, 0.0f);
    // Computed last because it needs the limited turn and balance: 10 and 4 give 16, which is then
    // cut to the species' limit.
    pose.temp = Clamp(pose.turn + (pose.turn - pose.balance), -species.tempLimit, species.tempLimit);
}

// A bone can appear several times. LateUpdate multiplies the rotations in list order, and turns
// about different axes do not commute, so reordering these pushes changes the pose.
std::vector<DinoBend> DinoRules::Bends(const DinoSpecies& species, const DinoPose& pose) {
    const Vector3 back(0, 0, -1);
    const Vector3 nod(-1, 0, 0);
    std::vector<DinoBend> out;
    auto bend = [&](DinoBone b, float degrees, const Vector3& axis) {
        out.push_back({b, AngleAxis(degrees, axis)});
    };

    if (species.poseForm == PoseForm::EulerChain) {
        // The minus signs match the `back` and `nod` axes of the other form: a positive pitch or
        // temp bends the same way in both.
        const engine::Quaternion bodyTurn = Euler(-pose.pitch, 0, -pose.temp);
        for (DinoBone b : species.spine) out.push_back({b, bodyTurn});
        for (DinoBone b : species.neck) out.push_back({b, bodyTurn});
        out.push_back({DinoBone::Head, bodyTurn});
        const engine::Quaternion tailTurn = Euler(0, 0, -pose.balance);
        for (DinoBone b : species.tail) out.push_back({b, tailTurn});
        bend(DinoBone::Jaw, pose.open, nod);
        return out;
    }

    const float t = pose.temp;
    for (DinoBone b : species.spine) bend(b, t, back);
    // The neck takes the turn harder near the body and eases off towards the head.
    static constexpr float kNeckShare[] = {2.0f, 2.0f, 1.0f, 0.5f};
    // Neck bones past the fourth keep the last share. With t at 10 the first two bend by 20, the
    // third by 10 and the rest by 5.
    for (size_t i = 0; i < species.neck.size(); ++i)
        bend(species.neck[i], kNeckShare[std::min<size_t>(i, 3)] * t, back);
    bend(DinoBone::Head, t, back);
    for (DinoBone b : species.tail) bend(b, pose.balance, back);
    bend(DinoBone::Jaw, pose.open, nod);
    for (DinoBone b : species.spine) bend(b, pose.pitch, nod);
    for (DinoBone b : species.neck) bend(b, pose.pitch, nod);
    bend(DinoBone::Head, pose.pitch, nod);
    // Needs at least one spine bone: front() on an empty list is undefined.
    bend(species.spine.front(), pose.pitch2, nod);
    if (species.hasArms) {
        bend(DinoBone::Arm1, -pose.pitch2, nod);
        bend(DinoBone::Arm2, -pose.pitch2, Vector3(0, -1, 0));
    }
    bend(DinoBone::Neck0, pose.pitch2, nod);
    bend(DinoBone::Neck1, pose.pitch2, nod);
    // The head turns against the front by one share, while the first spine bone and two neck bones
    // each take a full one.
    bend(DinoBone::Head, -pose.pitch2, nod);
    return out;
}

// --- frame counter -----------------------------------------------------------------------

int DinoRules::FrameNumber(const AnimView& view) {
    // Normalised time also counts finished cycles, so only the fraction is kept: 2.5 is halfway
    // through the third cycle, frame 15.
    float within = view.currentTime - std::floor(view.currentTime);
    if (view.inTransition && view.transitionTime != 0) within = 0;
    // Nearest whole frame, halves to the even neighbour.
    const float x = within * 30.0f;
    const float lower = std::floor(x);
    const float diff = x - lower;
    float r = lower;
    // 14.5 becomes 14 and 15.5 becomes 16. The end of a cycle can round up to 30, as 0.99 does, so
    // the result runs from 0 to 30.
    if (diff > 0.5f || (diff == 0.5f && std::fmod(lower, 2.0f) != 0)) r = lower + 1;
    return static_cast<int>(r);
}
