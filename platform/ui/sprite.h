// A sprite: a picture (all of a texture file or a part of it) with an optional border for
// nine-slice stretching. Loaded by path: a sprite file "ui/sprites/bar.json" (see
// docs/FORMATS.md) or an image file such as "ui/textures/white.png", taken whole.
#pragma once
#include <memory>
#include <string>

#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"

namespace engine {

struct Sprite final : Asset {
    // The image file under assets/.
    std::string texture;
    // The part of the texture in pixels, origin lower-left; zero width and height: all of it.
    Rect rect;
    // Left, bottom, right, top, in pixels of the texture: the edges kept unstretched.
    Vector4 border{0};
    float pixelsPerUnit = 100;

    // Throws DataError naming the file and the field on a bad sprite file.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& path);
};

}  // namespace engine
