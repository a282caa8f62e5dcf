// The root of a UI tree drawn over the screen (screen-space overlay).
//
// The canvas lays out its children on a surface of `referenceResolution` units and maps it
// onto the screen: the scale factor blends the width ratio and the height ratio
// (logarithmically) by `matchWidthOrHeight` (0: follow the width, 1: the height). Canvases
// draw in order of `sortingOrder` (higher on top; equal orders keep scene order, later on
// top). A disabled Canvas component or an inactive canvas object hides its whole tree and
// takes no input. A Canvas below another canvas is a plain container of the outer one.
// `navigation` lets the keyboard and gamepad move a focus over its buttons (menus have it;
// a play screen whose keys steer the dinosaur does not). A root canvas lays out below the
// screen's top inset (Screen::topInset: the ad banners' strip; Screen::statusInset: the status
// line under it) at the same scale, so what is anchored to the top moves down and nothing
// else changes; `wholeScreen` canvases (the ads' own) lay out on all of it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas final : public Component {
    SAURHUNT_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    bool navigation = false;
    bool wholeScreen = false;
    // Its texts follow the player's text size (Text::sizeScale); the ads' own canvases keep
    // theirs.
    bool followTextSize = true;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas surface in canvas units: the screen (less its top inset, unless
    // `wholeScreen`) over the scale factor.
    Vector2 size() const;
    bool isRootCanvas() const;
    // The outermost canvas at or above this one.
    Canvas* rootCanvas() const;
    // The frame of the canvas object itself: the whole surface, origin lower-left.
    UIFrame RootFrame() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
