/*
 * Works out how a canvas's units map to screen pixels and signs root canvases up with the event
 * system for input. RootFrame builds on size, which builds on scaleFactor; nothing is cached, so a
 * screen resize shows at the next call. Canvas nesting is likewise read from the parent chain each
 * time.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"

namespace engine {

float Canvas::scaleFactor() const {
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
    // Blending the logarithms keeps the result balanced: halving one side and doubling the
    // other gives 1 at a match of 0.5.
    float byWidth = std::log2(static_cast<float>(Screen::width) / rw);
    // With a 1280x720 reference on a 2560x720 screen the logs are 1 and 0; a match of 0.5 blends
    // them to 0.5, a scale of about 1.41. A reference side of 0 or less counts as 1, which keeps
    // the division valid.
    float byHeight = std::log2(static_cast<float>(Screen::height) / rh);
    return std::exp2(Math::Lerp(byWidth, byHeight, Math::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::size() const {
    float k = scaleFactor();
    // The inset is in pixels, so it comes off before the division by the scale; the clamp leaves
    // at least one pixel of height.
    int inset = wholeScreen || !isRootCanvas()
                    ? 0
                    : std::clamp(Screen::topInset + Screen::statusInset, 0, Screen::height - 1);
    return {static_cast<float>(Screen::width) / k, static_cast<float>(Screen::height - inset) / k};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (FindExact<Canvas>(*t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = FindExact<Canvas>(*t->gameObject())) found = c;
    return found;
}

UIFrame Canvas::RootFrame() const {
    UIFrame f;
    Vector2 s = size();
    f.local = {0, 0, s.x, s.y};
    return f;
}

void Canvas::OnEnable() {
    if (isRootCanvas()) EventSystem::Current().AddCanvas(this);
}

void Canvas::OnDisable() {
    // No root test here: the canvas may have been moved under another since it was added, and
    // removing an unlisted one changes nothing.
    if (auto* es = World::Current().FindSystem<EventSystem>()) es->RemoveCanvas(this);
}

SAURHUNT_REFLECT(Canvas) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("navigation", &Canvas::navigation);
    t.Field("wholeScreen", &Canvas::wholeScreen);
    t.Field("followTextSize", &Canvas::followTextSize);
    t.Computed("scaleFactor", [](const Canvas& c) { return Codec<float>::Encode(c.scaleFactor()); });
    t.Computed("size", [](const Canvas& c) { return Codec<Vector2>::Encode(c.size()); });
}

}  // namespace engine
