/*
 * Enters an enabled light in the render system's list and picks the brightest directional one from
 * that list as the sun. The stored system pointer doubles as the mark of being registered.
 */
#include "platform/render/light.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace engine {

SAURHUNT_REFLECT(Light) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

Vector3 Light::direction() const {
    return transform()->forward();
}

void Light::OnEnable() {
    if (system_) return;
    system_ = &RenderSystem::Current();
    system_->AddLight(*this);
}

void Light::OnDisable() {
    if (!system_) return;
    system_->RemoveLight(*this);
    system_ = nullptr;
}

Light::~Light() {
    if (system_) system_->RemoveLight(*this);
}

Light* Light::sun() {
    Light* best = nullptr;
    auto* system = World::Current().FindSystem<RenderSystem>();
    if (!system) return nullptr;
    for (Light* l : system->lights()) {
        if (l->IsDestroyPending() || l->gameObject()->IsDestroyPending() || l->type != LightType::Directional)
            continue;
        // Strictly greater, so of equally bright lights the first listed wins: 1.0 after 1.0
        // changes nothing.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace engine
