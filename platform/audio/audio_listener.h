// The global listener: one master volume and one pause switch for every sound of the game.
//
// Both are class-wide and last until the game closes. `volume` is kept in 0..1 whatever is
// assigned; with `pause` on, every playing sound holds where it is (and a sound started
// meanwhile waits) until the pause is switched off.
#pragma once
#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace engine {

// A float that keeps itself in 0..1 on every assignment.
class UnitFloat {
public:
    constexpr UnitFloat(float v = 1.0f) : value_(Clamp(v)) {}  // NOLINT: reads like a float
    UnitFloat& operator=(float v) {
        value_ = Clamp(v);
        return *this;
    }
    constexpr operator float() const { return value_; }  // NOLINT
    constexpr float value() const { return value_; }

private:
    static constexpr float Clamp(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
    float value_;
};

template <>
struct Codec<UnitFloat> {
    static Json Encode(const UnitFloat& v) { return Codec<float>::Encode(v.value()); }
    static void Decode(UnitFloat& v, const Json& j, LoadContext& ctx) {
        float f = 0;
        Codec<float>::Decode(f, j, ctx);
        v = f;
    }
};

// Placed on the camera in scenes; the settings live on the class.
class AudioListener : public Component {
    SAURHUNT_COMPONENT(AudioListener)
public:
    static inline UnitFloat volume{1.0f};
    static inline bool pause = false;
    // The player's master volume from the settings, on top of `volume` (which the game's
    // own sound switch sets to 0 or 1).
    static inline UnitFloat masterVolume{1.0f};
};

}  // namespace engine
