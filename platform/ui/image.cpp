/*
 * Keeps an image's fill amount in range and exposes its settings to reflection, on top of the
 * fields Graphic registers.
 */
#include "platform/ui/image.h"

#include <cmath>

SAURHUNT_ENUM(engine::ImageType, {"Simple", engine::ImageType::Simple}, {"Sliced", engine::ImageType::Sliced},
              {"Filled", engine::ImageType::Filled})
SAURHUNT_ENUM(engine::FillMethod, {"Horizontal", engine::FillMethod::Horizontal},
              {"Vertical", engine::FillMethod::Vertical}, {"Radial360", engine::FillMethod::Radial360})

namespace engine {

void Image::SetFillAmount(float value) {
    // NaN is caught first because it fails every comparison and could slip through a clamp.
    // Otherwise 1.4 is stored as 1 and -0.2 as 0.
    fillAmount_ = std::isnan(value) ? 0.0f : Math::Clamp01(value);
}

SAURHUNT_REFLECT(Image) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    // "type" names the component class in scene files, so the data calls this one imageType.
    t.Field("imageType", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    // A property rather than a plain field, so values written through reflection also pass the
    // setter's clamp.
    t.Property<float>(
        "fillAmount", [](const Image& i) { return i.fillAmount(); },
        [](Image& i, const float& v) { i.SetFillAmount(v); });
}

}  // namespace engine
