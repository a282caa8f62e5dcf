/*
 * Runs a widget's showing and hiding, with or without tweens. Show activates the object, starts
 * the enter tweens and turns input on; Hide either deactivates it at once or starts exit tweens
 * that do so on completion. The settings come from a WidgetTween on the same object, found on
 * first need and then kept as a pointer.
 */
#include "game/ui/widget.h"

#include "game/ui/widget_tween.h"
#include "platform/core/log.h"
#include "platform/ui/screen.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(Widget) {
    t.Field("m_id", &Widget::m_id);
    t.Field("m_isActive", &Widget::m_isActive);
    t.Field("m_isPool", &Widget::m_isPool);
    t.Field("OnShow", &Widget::OnShow);
    t.Field("OnHide", &Widget::OnHide);
}

namespace {
// Turns screen fractions into pixels and leaves z as it is: on a 1920 by 1080 screen (0.5, 0.25,
// 3) becomes (960, 270, 3). The size is read at each call.
engine::Vector3 OnScreen(const engine::Vector3& fraction) {
    return {fraction.x * static_cast<float>(engine::Screen::width),
            fraction.y * static_cast<float>(engine::Screen::height), fraction.z};
}
}  // namespace

void Widget::Awake() {
    GetTweens();
}

Tweens* Widget::GetTweens() {
    // Points into the component's own data, not at a copy. While no component is found, each call
    // looks again.
    if (!m_tween)
        if (WidgetTween* tween = GetComponent<WidgetTween>()) m_tween = &tween->TweenData;
    return m_tween;
}

void Widget::SetTweens(const Tweens& tweens) {
    // Overwrites the component's data in place, so the kept pointer still holds; without a
    // WidgetTween the settings are dropped.
    if (Tweens* t = GetTweens()) *t = tweens;
}

engine::CanvasGroup* Widget::CanvasGroup() {
    // Caches the group once found; without one, each call searches and logs again, and the caller
    // gets null.
    if (!m_canvasGroup.Get()) {
        if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>())
            m_canvasGroup = group;
        else
            engine::Log("<color=red>" + gameObject()->Path() +
                        ": a widget needs a CanvasGroup on its object to switch its interactivity</color>");
    }
    return m_canvasGroup.Get();
}

void Widget::SetInteractive(bool interactive) {
    if (engine::CanvasGroup* group = CanvasGroup()) {
        group->interactable = interactive;
        group->blocksRaycasts = interactive;
    }
}

void Widget::EnterTweens(Tweens& t) {
    engine::GameObject& o = *gameObject();
    // The tween calls take just a target and a time, so the starting value must be set first.
    // Position, scale and rotation run side by side, each with its own time.
    if (t.IsPosition) {
        engine::Tweens::Place(o, OnScreen(t.sPosition.From));
        engine::Tweens::Move(o, OnScreen(t.sPosition.To), t.sPosition.Time).SetEase(t.TweenType);
    }
    if (t.IsScale) {
        transform()->SetLocalScale(t.sScale.From);
        engine::Tweens::Scale(o, t.sScale.To, t.sScale.Time).SetEase(t.TweenType);
    }
    if (t.IsRotation) {
        transform()->SetLocalEulerAngles(t.sRotation.From);
        engine::Tweens::Rotate(o, t.sRotation.To, t.sRotation.Time).SetEase(t.TweenType);
    }
}

void Widget::ExitTweens(Tweens& t) {
    engine::GameObject& o = *gameObject();
    // Holds a handle, not a pointer, because the object may be destroyed before the tween ends.
    const auto hideAtEnd = [handle = engine::Handle<engine::GameObject>(&o)] {
        if (engine::GameObject* g = handle.Get()) g->SetActive(false);
    };
    // Exits start from the present pose, so nothing is placed first, and reuse the enter times.
    // With several switches on, m_handler ends up with the last one started, in the order
    // position, scale, rotation.
    if (t.IsPosition)
        t.m_handler = engine::Tweens::Move(o, OnScreen(t.ePosition), t.sPosition.Time)
                          .SetEase(t.TweenType)
                          .SetOnComplete(hideAtEnd);
    if (t.IsScale)
        t.m_handler =
            engine::Tweens::Scale(o, t.eScale, t.sScale.Time).SetEase(t.TweenType).SetOnComplete(hideAtEnd);
    if (t.IsRotation)
        t.m_handler = engine::Tweens::Rotate(o, t.eRotation, t.sRotation.Time)
                          .SetEase(t.TweenType)
                          .SetOnComplete(hideAtEnd);
}

void Widget::Show(bool IsPlayTween) {
    // Listeners run before the object is activated.
    OnShow.Invoke();
    gameObject()->SetActive(true);
    if (Tweens* t = GetTweens(); IsPlayTween && t) EnterTweens(*t);
    m_isActive = true;
    SetInteractive(true);
}

void Widget::Hide(bool IsPlayTween) {
    OnHide.Invoke();
    if (IsPlayTween) {
        if (Tweens* t = GetTweens()) ExitTweens(*t);
    } else {
        gameObject()->SetActive(false);
    }
    // Cleared at once, even while exit tweens are still running.
    m_isActive = false;
}

void Widget::DestroyWidget() {
    engine::Destroy(gameObject());
}

}  // namespace Tandril::Widget
