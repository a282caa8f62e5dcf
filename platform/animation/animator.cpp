// The Animator: parameters, the layer-0 state machine, state behaviours and bone posing.
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

using ParamType = AnimatorControllerParameterType;

namespace {
const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

// Seconds one cycle of a state takes at its own speed.
float CycleSeconds(const AnimatorState& s) {
    // The sign is dropped because a state played backwards takes just as long: 2 seconds of length
    // at speed -0.5 take 4 seconds. A speed near 0 would divide by almost nothing, so the plain
    // length is used.
    float sp = std::fabs(s.speed);
    return sp > Math::kEpsilon ? s.length() / sp : s.length();
}
}  // namespace

// The computed entries go through the public queries, so reading them also binds a controller that
// was assigned since the last use.
SAURHUNT_REFLECT(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Computed("currentState", [](const Animator& a) {
        AnimatorStateInfo s = a.GetCurrentAnimatorStateInfo(0);
        // An empty name is how StateInfo reports that there is no state; it is shown as null.
        return s.fullName.empty() ? Json(nullptr) : Json(std::string(s.fullName));
    });
    t.Computed("nextState", [](const Animator& a) {
        AnimatorStateInfo s = a.GetNextAnimatorStateInfo(0);
        return s.fullName.empty() ? Json(nullptr) : Json(std::string(s.fullName));
    });
    t.Computed("normalizedTime", [](const Animator& a) {
        return Codec<float>::Encode(a.GetCurrentAnimatorStateInfo(0).normalizedTime);
    });
    t.Computed("inTransition", [](const Animator& a) { return Json(a.IsInTransition(0)); });
    t.Computed("transitionTime", [](const Animator& a) {
        return Codec<float>::Encode(a.GetAnimatorTransitionInfo(0).normalizedTime);
    });
    t.Property<AnimatorParameterValues>("parameters", &Animator::Parameters, &Animator::SetParameters);
}

Animator::Animator() = default;

// `system_` is set between OnEnable and OnDisable. If the animator dies while still enabled, this
// removal keeps the system from holding a dangling pointer.
Animator::~Animator() {
    if (system_) system_->Remove(*this);
}

void Animator::OnEnable() {
    if (system_) return;
    system_ = &World::Current().GetSystem<AnimationSystem>();
    system_->Add(*this);
}

void Animator::OnDisable() {
    if (!system_) return;
    system_->Remove(*this);
    // Clearing the pointer lets the next OnEnable register again and tells the destructor that
    // nothing is left to remove.
    system_ = nullptr;
}

// --- binding -----------------------------------------------------------------------------

void Animator::EnsureBound() const {
    // Assigning `controller` does nothing by itself; the difference in pointers is noticed here,
    // at the next use. The cast is needed because const queries must be able to bind too. Changing
    // a controller in place does not trigger a new binding.
    if (controller.get() != bound_) const_cast<Animator*>(this)->Bind();
}

// Starts over for the current controller: parameters return to their defaults, the state machine
// to the default state, and bones must be looked up again. With no controller, everything stays
// empty and `current_` stays -1.
void Animator::Bind() {
    // Rebinding can happen inside a behaviour's own call: keep the old instances and their
    // controller alive until the next frame.
    for (auto& list : behaviours_)
        for (auto& b : list) retired_.push_back(std::move(b));
    // `bound_` is a raw pointer, so `keep_` holds the controller for as long as it is bound, even
    // after `controller` has been pointed elsewhere.
    if (keep_) retiredControllers_.push_back(keep_);
    keep_ = controller;
    bound_ = controller.get();
    parameters_.clear();
    behaviours_.clear();
    bones_.clear();
    stateBones_.clear();
    current_ = -1;
    next_ = -1;
    transition_ = -1;
    currentTime_ = nextTime_ = transitionElapsed_ = transitionDuration_ = 0;
    enterPending_ = false;
    if (!bound_) return;

    // `parameters_` runs parallel to the controller's list, so an index from FindParameter works
    // in both.
    for (const auto& p : bound_->parameters) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        parameters_.push_back(v);
    }
    behaviours_.resize(bound_->states.size());
    stateBones_.resize(bound_->states.size());
    for (size_t s = 0; s < bound_->states.size(); ++s) {
        const AnimatorState& state = bound_->states[s];
        // Instances are added in the order of the names, because CallBehaviours uses one index for
        // both.
        for (const auto& className : state.behaviours) {
            // The controller checked the names when it loaded.
            if (auto b = StateBehaviourRegistry::Create(className)) behaviours_[s].push_back(std::move(b));
        }
        if (!state.clip) continue;
        // Collects the bones of all clips into one list without duplicates. If state 0 drives
        // "root" and "root/spine" and state 1 drives "root/spine" and "root/tail", `bones_` gets
        // three entries and `stateBones_[1]` becomes {1, 2}.
        for (const BoneCurve& curve : state.clip->bones) {
            int index = -1;
            for (size_t b = 0; b < bones_.size(); ++b)
                if (bones_[b].path == curve.path) index = static_cast<int>(b);
            if (index < 0) {
                index = static_cast<int>(bones_.size());
                bones_.push_back(BoneBinding{});
                bones_.back().path = curve.path;
            }
            // The flags are combined over all states. A bone that one state drives is therefore
            // written in the others too, which returns it to its rest pose there.
            bones_[index].rotates = bones_[index].rotates || !curve.rotation.empty();
            bones_[index].moves = bones_[index].moves || !curve.position.empty();
            stateBones_[s].push_back(index);
        }
    }
    poseRotation_.assign(bones_.size(), Math::Identity());
    nextRotation_.assign(bones_.size(), Math::Identity());
    posePosition_.assign(bones_.size(), Vector3(0));
    nextPosition_.assign(bones_.size(), Vector3(0));
    // The default state is selected but not yet entered; its OnStateEnter waits for the next
    // Advance, and Play may replace the state before that.
    current_ = bound_->defaultState;
    enterPending_ = true;
}

// Drops the bone lookups but keeps state, times and parameters. The next Pose searches again and
// takes the pose each bone has then as its new rest pose.
void Animator::Rebind() {
    for (BoneBinding& b : bones_) {
        b.transform.Reset();
        b.found = false;
    }
}

bool Animator::ResolveBone(BoneBinding& bone) {
    Transform* t = gameObject() ? transform()->Find(bone.path) : nullptr;
    if (!t) {
        // Pose retries a missing bone each time, so without this flag the log would get a line per
        // frame.
        if (!bone.reportedMissing) {
            bone.reportedMissing = true;
            Log("Animator on " + gameObject()->Path() + ": no bone \"" + bone.path + "\" under it (" +
                (bound_ ? bound_->path : std::string()) + ")");
        }
        return false;
    }
    bone.transform = t;
    bone.found = true;
    // The rest pose is whatever the bone holds at this moment, so it must be read before Pose
    // writes to the bone.
    bone.restRotation = t->localRotation();
    bone.restPosition = t->localPosition();
    return true;
}

// --- parameters --------------------------------------------------------------------------

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    // insert() reports false for a key seen before. Bind does not clear the set, so a message
    // stays silent after a controller swap as well.
    if (!reported_.insert(key).second) return;
    std::string where = gameObject() ? gameObject()->Path() : std::string("?");
    Log("Animator on " + where + ": " + message);
}

// Shared by the setters and getters: returns the index of a parameter of the right type, or -1
// after logging. It binds first, so a value set right after a controller swap lands in the new
// parameters and is not wiped by a later Bind.
int Animator::ParameterIndex(std::string_view parameterName, ParamType type, const char* use) const {
    EnsureBound();
    int index = bound_ ? bound_->FindParameter(parameterName) : -1;
    if (index < 0) {
        ReportOnce("parameter:" + std::string(parameterName),
                   "no parameter \"" + std::string(parameterName) + "\"" +
                       (bound_ ? " in " + bound_->path : std::string(" (no controller)")) + "; " + use +
                       " ignored");
        return -1;
    }
    ParamType actual = bound_->parameters[index].type;
    // A trigger may be read as a bool but not written as one: `use` is "GetBool" or "SetBool", and
    // its first letter tells them apart.
    bool fits = actual == type || (type == ParamType::Bool && actual == ParamType::Trigger && use[0] == 'G');
    if (!fits) {
        // Uses the same key as the missing-name message, so each name is reported once, whichever
        // problem comes first.
        ReportOnce("parameter:" + std::string(parameterName),
                   "parameter \"" + std::string(parameterName) + "\" is of type " + TypeName(actual) +
                       ", not " + TypeName(type) + "; " + use + " ignored");
        return -1;
    }
    return index;
}

void Animator::SetInteger(std::string_view parameterName, int value) {
    int i = ParameterIndex(parameterName, ParamType::Int, "SetInteger");
    if (i >= 0) parameters_[i].i = value;
}
void Animator::SetBool(std::string_view parameterName, bool value) {
    int i = ParameterIndex(parameterName, ParamType::Bool, "SetBool");
    if (i >= 0) parameters_[i].b = value;
}
void Animator::SetFloat(std::string_view parameterName, float value) {
    int i = ParameterIndex(parameterName, ParamType::Float, "SetFloat");
    if (i >= 0) parameters_[i].f = value;
}
// The trigger stays set until a transition that tests it starts, or until it is reset; it does not
// expire with the frame.
void Animator::SetTrigger(std::string_view parameterName) {
    int i = ParameterIndex(parameterName, ParamType::Trigger, "SetTrigger");
    if (i >= 0) parameters_[i].b = true;
}
void Animator::ResetTrigger(std::string_view parameterName) {
    int i = ParameterIndex(parameterName, ParamType::Trigger, "ResetTrigger");
    if (i >= 0) parameters_[i].b = false;
}
// The getters return 0 or false when the name or type does not fit, so a caller cannot tell that
// from a real value; HasParameter checks the name without logging.
int Animator::GetInteger(std::string_view parameterName) const {
    int i = ParameterIndex(parameterName, ParamType::Int, "GetInteger");
    return i >= 0 ? parameters_[i].i : 0;
}
bool Animator::GetBool(std::string_view parameterName) const {
    int i = ParameterIndex(parameterName, ParamType::Bool, "GetBool");
    return i >= 0 ? parameters_[i].b : false;
}
float Animator::GetFloat(std::string_view parameterName) const {
    int i = ParameterIndex(parameterName, ParamType::Float, "GetFloat");
    return i >= 0 ? parameters_[i].f : 0.0f;
}
bool Animator::HasParameter(std::string_view parameterName) const {
    EnsureBound();
    return bound_ && bound_->FindParameter(parameterName) >= 0;
}

AnimatorParameterValues Animator::Parameters() const {
    EnsureBound();
    AnimatorParameterValues values;
    Json& out = values.values;
    if (!bound_) return values;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorControllerParameter& p = bound_->parameters[i];
        switch (p.type) {
            case ParamType::Int:
                out[p.name] = parameters_[i].i;
                break;
            case ParamType::Float:
                out[p.name] = Codec<float>::Encode(parameters_[i].f);
                break;
            case ParamType::Bool:
            case ParamType::Trigger:
                out[p.name] = parameters_[i].b;
                break;
        }
    }
    return values;
}

// Sets just the names that are given; the other parameters keep their values, and one bad entry
// does not stop the rest.
void Animator::SetParameters(const AnimatorParameterValues& values) {
    EnsureBound();
    for (auto it = values.values.begin(); it != values.values.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        int index = bound_ ? bound_->FindParameter(key) : -1;
        if (index < 0) {
            ParameterIndex(key, ParamType::Bool, "set");  // logs the missing name once
            continue;
        }
        ParamType type = bound_->parameters[index].type;
        // An int parameter takes 3 but not 3.0, while a float parameter takes both. Numbers are
        // not accepted for bools or triggers.
        bool fits = (type == ParamType::Int && v.is_number_integer()) ||
                    (type == ParamType::Float && v.is_number()) ||
                    ((type == ParamType::Bool || type == ParamType::Trigger) && v.is_boolean());
        if (!fits) {
            ReportOnce("value:" + key, "parameter \"" + key + "\" is of type " + TypeName(type) + "; value " +
                                           v.dump() + " ignored");
            continue;
        }
        switch (type) {
            case ParamType::Int:
                parameters_[index].i = v.get<int>();
                break;
            case ParamType::Float:
                parameters_[index].f = v.get<float>();
                break;
            case ParamType::Bool:
            case ParamType::Trigger:
                parameters_[index].b = v.get<bool>();
                break;
        }
    }
}

// --- state queries -----------------------------------------------------------------------

AnimatorStateInfo Animator::StateInfo(int state, float normalizedTime) const {
    AnimatorStateInfo info;
    // With no state, the default info is returned; its empty name is what callers test for.
    if (!bound_ || state < 0) return info;
    const AnimatorState& s = bound_->states[state];
    info.fullName = s.name;
    info.normalizedTime = normalizedTime;
    info.length = s.length();
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    EnsureBound();
    if (layerIndex != 0) {
        ReportOnce("layer:" + std::to_string(layerIndex),
                   "no layer " + std::to_string(layerIndex) + " (only layer 0)");
        return {};
    }
    // The time counts whole cycles and is not wrapped: 2.25 in a looping state means a quarter
    // into the third cycle.
    return StateInfo(current_, currentTime_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    EnsureBound();
    if (layerIndex != 0) {
        ReportOnce("layer:" + std::to_string(layerIndex),
                   "no layer " + std::to_string(layerIndex) + " (only layer 0)");
        return {};
    }
    return transition_ >= 0 ? StateInfo(next_, nextTime_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
    EnsureBound();
    // Asking about another layer is answered with false and, unlike the state queries, is not
    // logged.
    return layerIndex == 0 && transition_ >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layerIndex) const {
    EnsureBound();
    AnimatorTransitionInfo info;
    if (layerIndex != 0 || transition_ < 0) return info;
    info.duration = transitionDuration_;
    info.normalizedTime =
        transitionDuration_ > 0 ? Math::Clamp01(transitionElapsed_ / transitionDuration_) : 1.0f;
    info.anyState = bound_->transitions[transition_].from == AnimatorStateTransition::kAnyState;
    return info;
}

// --- the state machine -------------------------------------------------------------------

void Animator::CallBehaviours(int state, bool enter, float normalizedTime) {
    // A negative state is allowed and does nothing; Play passes -1 when there is no state to exit.
    if (state < 0 || static_cast<size_t>(state) >= behaviours_.size() || behaviours_[state].empty()) return;
    // Taken once before the loop, so all behaviours of the state get the same info even if one of
    // them calls Play.
    AnimatorStateInfo info = StateInfo(state, normalizedTime);
    // A behaviour may swap this animator's controller; the rest of the list then no longer
    // belongs to the state machine that is running, so stop there.
    const AnimatorController* boundAtStart = bound_;
    const AnimatorState& s = bound_->states[state];
    // The controller is compared before `behaviours_` is indexed, because a Bind during the call
    // has already rebuilt that list for other states.
    for (size_t i = 0; bound_ == boundAtStart && i < behaviours_[state].size(); ++i) {
        StateMachineBehaviour* b = behaviours_[state][i].get();
        RunGuarded(
            [&] {
                if (enter)
                    b->OnStateEnter(*this, info, 0);
                else
                    b->OnStateExit(*this, info, 0);
            },
            [&] {
                // `s` stays valid: the controller it belongs to is kept by retired_/keep_.
                return "Animator on " + gameObject()->Path() + ": " + s.behaviours[i] +
                       (enter ? ".OnStateEnter" : ".OnStateExit") + " in \"" + s.name + "\"";
            });
    }
}

// Enters at time 0. Play calls CallBehaviours directly because it can start a state part of the
// way through.
void Animator::EnterState(int state) {
    CallBehaviours(state, true, 0);
}

void Animator::ExitState(int state, float normalizedTime) {
    CallBehaviours(state, false, normalizedTime);
}

// All conditions must hold, and an empty list holds. Triggers are just read here and are cleared
// in StartTransition, so a transition that fails on another condition does not use them up.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[c.parameter];
        bool isInt = bound_->parameters[c.parameter].type == ParamType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number: 2.7 compares as 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEquals:
                ok = v.i != static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::Greater:
                // An int is compared with the uncut threshold, so 3 is greater than 2.5.
                ok = isInt ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::Trigger:
                ok = v.b;
                break;
            case AnimatorConditionMode::False:
                ok = !v.b;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// `before` and `after` are the state's times around this frame's step. For a loop with exit time
// 0.75, a step from 1.7 to 1.8 gives floor(0.95) = 0 and floor(1.05) = 1, so the exit opens; from
// 1.8 to 1.9 both give 1 and it stays shut.
bool Animator::ExitTimeReached(const AnimatorStateTransition& t, float before, float after) const {
    const AnimatorState& s = bound_->states[current_];
    // A looping state offers an exit below 1 once per cycle, in the frame its position in
    // the cycle passes the exit time; otherwise the exit stays open once the time is reached.
    if (s.loop && t.exitTime < 1.0f) return std::floor(after - t.exitTime) != std::floor(before - t.exitTime);
    return after >= t.exitTime;
}

void Animator::StartTransition(int index) {
    const AnimatorStateTransition& t = bound_->transitions[index];
    // Triggers are used up before any behaviour runs, so one that a behaviour sets again during
    // enter or exit survives for a later transition.
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == AnimatorConditionMode::Trigger) parameters_[c.parameter].b = false;
    const AnimatorState& from = bound_->states[current_];
    // A relative duration is a share of the source state's cycle: 0.25 of a 2 second cycle is 0.5
    // seconds. The animator's own speed is left out here because Advance already scales the
    // elapsed time by it.
    float duration = t.hasFixedDuration ? t.duration : t.duration * CycleSeconds(from);
    int entered = t.to;
    // Instant change: `transition_` stays -1, and the new state is current before the calls, so
    // behaviours that query the animator see it. The old state is exited first, then the new one
    // entered.
    if (duration <= 0) {
        int old = current_;
        float oldTime = currentTime_;
        current_ = entered;
        currentTime_ = 0;
        const AnimatorController* boundAtStart = bound_;
        ExitState(old, oldTime);
        // If the exit call bound another controller, `entered` is an index into the old one and
        // must not be used.
        if (bound_ == boundAtStart) EnterState(entered);
        return;
    }
    next_ = entered;
    nextTime_ = 0;
    transition_ = index;
    transitionElapsed_ = 0;
    transitionDuration_ = duration;
    // In a timed transition the new state is entered at the start and the old one exited in
    // FinishTransition, so the enter call comes before the exit call, the reverse of the instant
    // change.
    EnterState(entered);
}

void Animator::FinishTransition() {
    int old = current_;
    float oldTime = currentTime_;
    current_ = next_;
    // The new state has been running during the blend, so its time carries over; resetting it
    // would make the pose jump.
    currentTime_ = nextTime_;
    next_ = -1;
    transition_ = -1;
    transitionElapsed_ = transitionDuration_ = 0;
    // Called last, so a behaviour sees the finished transition and may call Play without its
    // result being overwritten here.
    ExitState(old, oldTime);
}

// Jumps to a state at once, without a blend and dropping one that is running. Exit and enter calls
// happen inside this call, but the bones do not move until the next Pose.
void Animator::Play(std::string_view stateName, int layerIndex, float normalizedTime) {
    EnsureBound();
    int state = bound_ && layerIndex == 0 ? bound_->FindState(stateName) : -1;
    if (state < 0) {
        ReportOnce("state:" + std::string(stateName), "no state \"" + std::string(stateName) +
                                                          "\" on layer " + std::to_string(layerIndex) +
                                                          "; Play ignored");
        return;
    }
    // While the enter is pending, the default state has never been entered, so no exit call is
    // owed to it.
    int old = enterPending_ ? -1 : current_;
    float oldTime = currentTime_;
    // Otherwise the next Advance would enter the new state a second time.
    enterPending_ = false;
    current_ = state;
    currentTime_ = normalizedTime;
    next_ = transition_ = -1;
    transitionElapsed_ = transitionDuration_ = 0;
    const AnimatorController* boundAtStart = bound_;
    ExitState(old, oldTime);
    if (bound_ == boundAtStart) CallBehaviours(state, true, normalizedTime);
}

// One frame: release what earlier bindings retired, bind, make a pending enter call, move the
// times, finish or start at most one transition, then pose.
void Animator::Advance(float deltaTime) {
    retired_.clear();
    retiredControllers_.clear();
    EnsureBound();
    if (!bound_ || current_ < 0) return;
    if (enterPending_) {
        enterPending_ = false;
        EnterState(current_);
        // OnStateEnter may have assigned another controller. It is not bound yet, so the rest of
        // the frame is skipped and the next Advance starts with it.
        if (controller.get() != bound_ || current_ < 0) return;
    }
    const AnimatorController& c = *bound_;
    float step = deltaTime * speed;
    const AnimatorState& cur = c.states[current_];
    float before = currentTime_;
    // Time is counted in cycles: 0.1 seconds at state speed 2 in a state 4 seconds long adds 0.05.
    currentTime_ += step * cur.speed / cur.length();
    // While a transition runs, no other is considered, so conditions cannot interrupt it; Play
    // can. In the frame it finishes, new transitions wait for the next Advance.
    if (transition_ >= 0) {
        const AnimatorState& nxt = c.states[next_];
        nextTime_ += step * nxt.speed / nxt.length();
        // The absolute value lets a blend complete when the animator runs backwards. At speed 0
        // the blend stands still.
        transitionElapsed_ += std::fabs(step);
        if (transitionElapsed_ >= transitionDuration_) FinishTransition();
    } else {
        // The list order is the priority: the first transition that fits wins.
        for (size_t i = 0; i < c.transitions.size(); ++i) {
            const AnimatorStateTransition& t = c.transitions[i];
            if (t.from == AnimatorStateTransition::kAnyState) {
                // Without this, an any-state transition on a bool that stays true would restart
                // its own target again and again.
                if (t.to == current_ && !t.canTransitionToSelf) continue;
            } else if (t.from != current_) {
                continue;
            }
            if (t.hasExitTime && !ExitTimeReached(t, before, currentTime_)) continue;
            if (!ConditionsHold(t)) continue;
            StartTransition(static_cast<int>(i));
            // The scan must stop here: `current_` has changed or a blend has begun, and the
            // controller may have been swapped.
            break;
        }
    }
    // A behaviour may have swapped the controller: pose with what is bound now.
    EnsureBound();
    // Pausing stops just the writing of bones; states, transitions and behaviour calls go on.
    if (!posingPaused_) Pose();
}

void Animator::SetPosingPaused(bool paused) {
    if (paused == posingPaused_) return;
    posingPaused_ = paused;
    if (paused) return;
    EnsureBound();
    // Poses at once, so the bones do not keep their stale pose until the next Advance.
    Pose();
}

// --- posing ------------------------------------------------------------------------------

void Animator::SampleInto(int state, float normalizedTime, std::vector<Quaternion>& rotations,
                          std::vector<Vector3>& positions) const {
    // Starting from the rest pose gives bones and channels that this clip does not drive a defined
    // value to blend with. Both buffers must have one entry per bone; Bind sizes them.
    for (size_t b = 0; b < bones_.size(); ++b) {
        rotations[b] = bones_[b].restRotation;
        positions[b] = bones_[b].restPosition;
    }
    const AnimatorState& s = bound_->states[state];
    if (!s.clip) return;
    // At time 2.25 a looping state samples at 0.25 of the clip, while a non-looping one is held at
    // 1, its end. For a 4 second clip that is second 1 and second 4.
    float cycle = s.loop ? Math::Repeat(normalizedTime, 1.0f) : Math::Clamp01(normalizedTime);
    float time = cycle * s.clip->length;
    const std::vector<int>& map = stateBones_[state];
    for (size_t k = 0; k < s.clip->bones.size(); ++k) {
        const BoneCurve& curve = s.clip->bones[k];
        // The map follows the order of the clip's bones, as Bind filled it.
        int b = map[k];
        if (!curve.rotation.empty()) rotations[b] = curve.SampleRotation(time);
        if (!curve.position.empty()) positions[b] = curve.SamplePosition(time);
    }
}

void Animator::Pose() {
    if (!bound_ || current_ < 0 || bones_.empty()) return;
    // Bones without a transform are looked up again on each call, so one added to the hierarchy
    // later is picked up. This comes before sampling, which needs the rest pose that ResolveBone
    // stores.
    for (BoneBinding& b : bones_)
        if (!b.transform.Get()) ResolveBone(b);
    SampleInto(current_, currentTime_, poseRotation_, posePosition_);
    if (transition_ >= 0) {
        SampleInto(next_, nextTime_, nextRotation_, nextPosition_);
        // The weight of the next state: 0.1 seconds into a 0.4 second blend gives 0.25.
        float w = transitionDuration_ > 0 ? Math::Clamp01(transitionElapsed_ / transitionDuration_) : 1.0f;
        for (size_t b = 0; b < bones_.size(); ++b) {
            poseRotation_[b] = Math::Slerp(poseRotation_[b], nextRotation_[b], w);
            posePosition_[b] = Math::Lerp(posePosition_[b], nextPosition_[b], w);
        }
    }
    for (size_t b = 0; b < bones_.size(); ++b) {
        Transform* t = bones_[b].transform.Get();
        // A missing bone is skipped and the others are still posed.
        if (!t) continue;
        // A channel that no clip of the controller drives is not written, so other code can move
        // that part of the bone.
        if (bones_[b].rotates) t->SetLocalRotation(poseRotation_[b]);
        if (bones_[b].moves) t->SetLocalPosition(posePosition_[b]);
    }
}

}  // namespace engine
