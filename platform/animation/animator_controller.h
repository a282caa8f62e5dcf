// Animator controllers: the state machine data an Animator runs, loaded from JSON by path.
//
// One layer (layer 0) of named states, each playing one clip at a speed, looping or not,
// with state-entry behaviours named by class; typed parameters with defaults; transitions
// from a state or from any state, gated by conditions on parameters and/or an exit time,
// cross-fading over a duration. See docs/FORMATS.md for the file format.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/reflect.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    // The default, as the parameter's type reads it (bools and triggers: 0 or 1).
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { Equals, NotEquals, Greater, Less, True, False, Trigger };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    int parameter = -1;   // index into AnimatorController::parameters
    float threshold = 0;  // int and float comparisons
};

struct AnimatorState {
    // The full name, e.g. "Dilo|Walk".
    std::string name;
    // Null for a state without a clip (it poses nothing and lasts one second per cycle).
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool loop = true;
    // Class names of the state-entry behaviours, in order.
    std::vector<std::string> behaviours;

    // Seconds per cycle at speed 1.
    float length() const { return clip ? clip->length : 1.0f; }
};

struct AnimatorStateTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    // Seconds when hasFixedDuration, else a fraction of the source state's cycle.
    float duration = 0;
    bool hasFixedDuration = true;
    // Any-state transitions only: may fire while its destination is already current.
    bool canTransitionToSelf = false;
};

class AnimatorController : public Asset {
public:
    // Reads assets/<path> and the clips it names; throws DataError naming file and field.
    static std::shared_ptr<AnimatorController> LoadAsset(const std::string& path);
    // Builds a controller from parsed JSON; `file` names it in errors.
    static std::shared_ptr<AnimatorController> FromJson(const Json& data, const std::string& file);

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    // Any-state transitions first, then the others, each group in file order: the order in
    // which an animator tries them.
    std::vector<AnimatorStateTransition> transitions;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

}  // namespace engine

SAURHUNT_ENUM(engine::AnimatorControllerParameterType,
              {"float", engine::AnimatorControllerParameterType::Float},
              {"int", engine::AnimatorControllerParameterType::Int},
              {"bool", engine::AnimatorControllerParameterType::Bool},
              {"trigger", engine::AnimatorControllerParameterType::Trigger})
