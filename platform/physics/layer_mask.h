// Layers: every object sits on one of 32 layers (GameObject::layer); ray casts take a mask
// of the layers they see.
//
// Named layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast" (left out of the default
// ray mask), 4 "Water", 5 "UI"; the game may name the others with SetLayerName.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.h"

namespace engine {

struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(const std::vector<std::string>& names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask(std::vector<std::string>{std::string(names)...});
    }
    // Names a layer (8..31 are free for the game). Throws std::out_of_range outside 0..31.
    static void SetLayerName(int layer, const std::string& name);
};

// Data files write a mask as a number or a list of layer names.
template <>
struct Codec<LayerMask> {
    static Json Encode(const LayerMask& m) { return m.value; }
    static void Decode(LayerMask& m, const Json& j, LoadContext& ctx);
};

}  // namespace engine
