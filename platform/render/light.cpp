#include "platform/render/light.h"

#include "platform/core/world.h"

namespace engine {

SAURHUNT_REFLECT(Light) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

Vector3 Light::direction() const {
    return transform()->forward();
}

Light* Light::sun() {
    Light* best = nullptr;
    for (Light* l : FindObjectsOfType<Light>()) {
        if (!l->enabled() || l->type != LightType::Directional) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace engine
