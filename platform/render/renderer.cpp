#include "platform/render/renderer.h"

namespace engine {

SAURHUNT_REFLECT(Renderer) {
    t.Field("materials", &Renderer::materials);
    t.Field("castShadows", &Renderer::castShadows);
    // What each material holds now (colours change at run time; the path alone says little).
    t.Computed("materialProperties", [](const Renderer& r) {
        Json out = Json::array();
        for (const auto& m : r.materials) out.push_back(m ? m->ToJson() : Json(nullptr));
        return out;
    });
}

Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (!instanced_) {
        std::shared_ptr<Material> copy = !materials.empty() && materials[0]
                                             ? materials[0]->Clone()
                                             : std::make_shared<Material>("Standard");
        if (materials.empty())
            materials.push_back(copy);
        else
            materials[0] = copy;
        instanced_ = true;
    }
    return materials[0];
}

}  // namespace engine
