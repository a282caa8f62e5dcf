/*
 * Start schedules StartTween by name, and the tween then calls back into this component by name as
 * well: interpolated values go to UpdateToValue, completion goes to Tween_CallBack. The strings
 * used here and the registered method names have to stay the same.
 */
#include "game/menus/basic_tween_ui.h"

#include "platform/ui/rect_transform.h"

SAURHUNT_REFLECT(BasicTweenUI) {
    t.Field("tweenType", &BasicTweenUI::tweenType);
    t.Field("fromValue", &BasicTweenUI::fromValue);
    t.Field("toValue", &BasicTweenUI::toValue);
    t.Field("easeType", &BasicTweenUI::easeType);
    t.Field("loopType", &BasicTweenUI::loopType);
    t.Field("isLocal", &BasicTweenUI::isLocal);
    t.Field("tweeningTime", &BasicTweenUI::tweeningTime);
    t.Field("callBackMessageName", &BasicTweenUI::callBackMessageName);
    t.Field("callBackTargetObject", &BasicTweenUI::callBackTargetObject);
    t.Field("startOnAwake", &BasicTweenUI::startOnAwake);
    t.Field("delay", &BasicTweenUI::delay);
    t.Field("destroyAutomatically", &BasicTweenUI::destroyAutomatically);
    t.Field("destructionTime", &BasicTweenUI::destructionTime);
    t.Method("StartTween", &BasicTweenUI::StartTween);
    t.Method("UpdateToValue", &BasicTweenUI::UpdateToValue);
    t.Method("Tween_CallBack", &BasicTweenUI::Tween_CallBack);
}

void BasicTweenUI::Start() {
    if (startOnAwake) Invoke("StartTween", delay);
    // The countdown runs from Start, not from the end of the tween. With a destructionTime of 5, a
    // delay of 4 and a tween of 2 seconds, the object goes before the tween ends and the
    // completion message is lost.
    if (destroyAutomatically) engine::Destroy(gameObject(), destructionTime);
}

void BasicTweenUI::StartTween() {
    // The tween only produces vectors; tweenType is applied later, in UpdateToValue. Motion begins
    // at fromValue, wherever the object stands at that moment.
    engine::Tweens::ValueTo(*gameObject(), {{"from", fromValue},
                                            {"to", toValue},
                                            {"time", tweeningTime},
                                            {"easetype", easeType},
                                            {"onupdate", "UpdateToValue"},
                                            {"looptype", loopType},
                                            {"oncomplete", "Tween_CallBack"},
                                            {"oncompletetarget", gameObject()}});
}

void BasicTweenUI::UpdateToValue(engine::Vector3 newValue) {
    engine::Transform* t = transform();
    switch (tweenType) {
        case TWEEN_TYPE::TRANSLATE:
            if (!isLocal) {
                // A UI element's world position is its screen point, as the tween package reads it.
                engine::Tweens::Place(*gameObject(), newValue);
            } else if (engine::RectTransform* rect = GetComponent<engine::RectTransform>()) {
                // The local form uses x and y and drops z. An object without a RectTransform is
                // not moved.
                rect->anchoredPosition = {newValue.x, newValue.y};
            }
            break;
        case TWEEN_TYPE::ROTATE:
            isLocal ? t->SetLocalEulerAngles(newValue) : t->SetEulerAngles(newValue);
            break;
        case TWEEN_TYPE::SCALE:
            // Scale is written in local form only, so isLocal has no effect here.
            t->SetLocalScale(newValue);
            break;
    }
}

void BasicTweenUI::Tween_CallBack() {
    // The tween reports to this object first, and this step relays the message to the configured
    // target. An unset target means no message, and a target that does not handle the name is
    // accepted.
    if (engine::GameObject* target = callBackTargetObject.Get())
        target->SendMessage(callBackMessageName, {}, engine::SendMessageOptions::DontRequireReceiver);
}
