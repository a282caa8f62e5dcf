// A picture on the UI: a sprite (or a plain colour when none) drawn over the element's
// rectangle, whole, nine-sliced or partly filled (bars, round timers).
#pragma once
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine {

// Simple: the sprite stretched over the rectangle; Sliced: nine-slice by the sprite's
// border; Filled: only fillAmount of it shown (bars, round timers).
enum class ImageType { Simple, Sliced, Filled };
// Which way a Filled image grows. fillOrigin for Horizontal: 0 left, 1 right; Vertical:
// 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
    SAURHUNT_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    // "imageType" in scene files ("type" there names the component class).
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The filled part of a Filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1 (NaN reads as 0).
    void SetFillAmount(float value);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
