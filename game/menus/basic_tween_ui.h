// BasicTweenUI: a one-shot value tween that moves, turns or scales the UI object it sits on,
// optionally delayed, with a completion message and an optional timed self-destruction.
#pragma once
#include <string>

#include "platform/core/world.h"
#include "platform/tween/tween_args.h"

class BasicTweenUI : public engine::Component {
    SAURHUNT_COMPONENT(BasicTweenUI)
public:
    enum class TWEEN_TYPE { TRANSLATE = 0, ROTATE = 1, SCALE = 2 };

    TWEEN_TYPE tweenType = TWEEN_TYPE::TRANSLATE;
    engine::Vector3 fromValue{0, 0, 0};
    engine::Vector3 toValue{0, 0, 0};
    engine::Ease easeType = engine::Ease::Linear;
    engine::TweenLoop loopType = engine::TweenLoop::None;
    bool isLocal = false;
    float tweeningTime = 0.5f;
    std::string callBackMessageName;
    engine::Handle<engine::GameObject> callBackTargetObject;
    bool startOnAwake = true;
    float delay = 0;
    bool destroyAutomatically = false;
    float destructionTime = 5;

    void Start() override;

    void StartTween();
    void UpdateToValue(engine::Vector3 newValue);
    void Tween_CallBack();
};

SAURHUNT_ENUM(BasicTweenUI::TWEEN_TYPE, {"TRANSLATE", BasicTweenUI::TWEEN_TYPE::TRANSLATE},
              {"ROTATE", BasicTweenUI::TWEEN_TYPE::ROTATE}, {"SCALE", BasicTweenUI::TWEEN_TYPE::SCALE})
