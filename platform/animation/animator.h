// The Animator component: runs an AnimatorController's state machine on its object and poses
// the bones under it every frame.
//
// Each frame, in the world's Animate phase (after Update and sequences, before LateUpdate),
// every enabled Animator on an active object:
//   1. advances the normalised time of its current state (and of the next one while it
//      cross-fades) by the frame's game time times `speed` times the state's speed;
//   2. finishes a cross-fade whose duration has passed (the next state becomes current);
//   3. when not cross-fading, tries its transitions in order (any-state ones first) and
//      starts the first whose conditions and exit time hold, consuming the triggers it uses;
//   4. samples the current clip (blended towards the next one by the transition's progress)
//      and writes the local rotation (and position, where clips key it) of every bone that
//      any clip of the controller animates, so code bending bones in LateUpdate always
//      starts from a fresh pose. Bones no clip animates are never touched.
// A running cross-fade is not interrupted by other transitions.
//
// Parameters are read and written by name. A name the controller does not have (or of
// another type) writes one log line per animator and name, and is ignored; reads give 0 /
// false. Only layer 0 exists.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace engine {

class AnimationSystem;

// Parameter values by name, as the dump shows them and as data or a script may set them:
// {"State": 2, "Run": true, "Speed": 0.5, "Jump": true}. Setting a trigger to true fires
// it, to false resets it.
struct AnimatorParameterValues {
    Json values = Json::object();
};
template <>
struct Codec<AnimatorParameterValues> {
    static Json Encode(const AnimatorParameterValues& v) { return v.values; }
    static void Decode(AnimatorParameterValues& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"parameter\": value, ...}, got " + j.dump());
        v.values = j;
    }
};

// A snapshot of one state of an animator.
struct AnimatorStateInfo {
    // The state's full name ("Dilo|Walk"); empty when there is no such state (e.g. the next
    // state while not in a transition). Valid while the animator's controller lives.
    std::string_view fullName;
    // Cycles played: the whole part counts completed cycles, the fraction is the position
    // in the current one. Non-looping states keep counting past 1 while their pose holds
    // the last frame.
    float normalizedTime = 0;
    // Seconds per cycle at speed 1.
    float length = 0;
    // The state's own speed (the animator's `speed` multiplies it).
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view name) const { return !fullName.empty() && fullName == name; }
};

struct AnimatorTransitionInfo {
    // Progress of the cross-fade, 0..1; 0 when not in a transition.
    float normalizedTime = 0;
    // Seconds.
    float duration = 0;
    bool anyState = false;
};

class Animator : public Component {
    SAURHUNT_COMPONENT(Animator)
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    // Multiplies the playback speed of every state.
    float speed = 1;

    void SetInteger(std::string_view parameterName, int value);
    void SetBool(std::string_view parameterName, bool value);
    void SetFloat(std::string_view parameterName, float value);
    void SetTrigger(std::string_view parameterName);
    void ResetTrigger(std::string_view parameterName);
    int GetInteger(std::string_view parameterName) const;
    bool GetBool(std::string_view parameterName) const;
    float GetFloat(std::string_view parameterName) const;
    bool HasParameter(std::string_view parameterName) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const;
    int layerCount() const { return 1; }

    // Jumps straight to a state (no cross-fade) at the given normalised time; an unknown
    // name writes one log line and changes nothing.
    void Play(std::string_view stateName, int layerIndex = 0, float normalizedTime = 0);
    // Forgets the bones found so far; they are looked up again on the next pose.
    void Rebind();

    // Advances the state machine by `deltaTime` seconds of game time and poses the bones.
    // The animation system calls this once a frame; tests and benchmarks may call it.
    void Advance(float deltaTime);
    // While paused the state machine, its times and its behaviours run on but the bones are
    // left as they are (a far creature asleep); unpausing poses them at once.
    void SetPosingPaused(bool paused);
    bool posingPaused() const { return posingPaused_; }

    // The first behaviour of type T on any state of this animator, or null.
    template <class T>
    T* GetBehaviour() const {
        EnsureBound();
        for (const auto& list : behaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;

    // Every parameter's value (for the dump).
    AnimatorParameterValues Parameters() const;
    // Sets the parameters named (unknown names and values of the wrong kind are logged once
    // and skipped).
    void SetParameters(const AnimatorParameterValues& values);

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct BoneBinding {
        std::string path;
        Handle<Transform> transform;
        bool found = false;  // found at least once (rest pose captured)
        bool reportedMissing = false;
        bool rotates = false;  // some clip keys its rotation
        bool moves = false;    // some clip keys its position
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 restPosition{0};
    };

    // Makes the runtime state match `controller` (parameters, states, behaviours, bones);
    // cheap when it already does.
    void EnsureBound() const;
    void Bind();
    int ParameterIndex(std::string_view parameterName, AnimatorControllerParameterType type,
                       const char* use) const;
    void ReportOnce(const std::string& key, const std::string& message) const;
    AnimatorStateInfo StateInfo(int state, float normalizedTime) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, float before, float after) const;
    void StartTransition(int transitionIndex);
    void FinishTransition();
    void EnterState(int state);
    void ExitState(int state, float normalizedTime);
    void CallBehaviours(int state, bool enter, float normalizedTime);
    bool ResolveBone(BoneBinding& bone);
    void Pose();
    void SampleInto(int state, float normalizedTime, std::vector<Quaternion>& rotations,
                    std::vector<Vector3>& positions) const;

    bool posingPaused_ = false;
    const AnimatorController* bound_ = nullptr;
    std::shared_ptr<AnimatorController> keep_;  // the bound controller stays alive
    // Left over from a rebind, freed on the next frame.
    std::vector<std::unique_ptr<StateMachineBehaviour>> retired_;
    std::vector<std::shared_ptr<AnimatorController>> retiredControllers_;
    std::vector<ParameterValue> parameters_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
    std::vector<BoneBinding> bones_;
    std::vector<std::vector<int>> stateBones_;  // per state: clip bone index -> bones_ index
    std::vector<Quaternion> poseRotation_, nextRotation_;
    std::vector<Vector3> posePosition_, nextPosition_;

    int current_ = -1;
    float currentTime_ = 0;  // normalised
    int next_ = -1;
    float nextTime_ = 0;
    int transition_ = -1;
    float transitionElapsed_ = 0;        // seconds
    float transitionDuration_ = 0;       // seconds
    bool enterPending_ = false;          // the default state's entry behaviours wait for the first frame
    AnimationSystem* system_ = nullptr;  // the system this animator is listed in, while enabled

    mutable std::set<std::string> reported_;
};

}  // namespace engine
