/*
 * Holds one table of 32 layer names for the whole program and converts between names, indices and
 * bit masks. Lookups from code answer an unknown name quietly, while a mask read from data reports
 * it as a failure. A game's own names must therefore be set before data that uses them is decoded.
 */
#include "platform/physics/layer_mask.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    // Built on first use; slots not listed here stay empty, which means unnamed.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    // "Water" and "UI" give 16 | 32 = 48.
    for (const auto& n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
    Names()[static_cast<size_t>(layer)] = name;
}

void Codec<LayerMask>::Decode(LayerMask& m, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        // Read as 64 bits and then narrowed, so 4294967295 becomes -1, every layer.
        m.value = static_cast<int>(j.get<int64_t>());
        return;
    }
    auto layerOf = [&](const Json& e) {
        if (!e.is_string()) ctx.Fail("expected a layer name, got " + e.dump());
        int layer = LayerMask::NameToLayer(e.get<std::string>());
        if (layer < 0) ctx.Fail("no layer named \"" + e.get<std::string>() + "\"");
        return layer;
    };
    if (j.is_string()) {
        m.value = 1 << layerOf(j);
        return;
    }
    if (j.is_array()) {
        int mask = 0;
        // An empty list gives 0, a mask that matches no layer.
        for (const auto& e : j) mask |= 1 << layerOf(e);
        m.value = mask;
        return;
    }
    ctx.Fail("expected a mask number or a list of layer names, got " + j.dump());
}

}  // namespace engine
