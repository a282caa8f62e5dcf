/*
 * Loads a sprite either from an image path, which sets only the texture and keeps the other
 * defaults, or from a JSON object checked key by key. Bad input throws a DataError that carries
 * the path, so callers get a sprite only after all the checks for its kind have passed.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/scene.h"

namespace engine {

namespace {
// Judges by the text after the last dot and ignores case, so "a.PNG" passes; the file's contents
// are not read. A dot in a folder name does no harm, since "a.b/c" yields "b/c", which matches
// nothing.
bool IsImageFile(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters because tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "tga" || ext == "bmp";
}

// Returns the numbers in file order and refuses a wrong count, a non-number or a negative value; 0
// is allowed. The file and field names serve only the error messages.
std::array<float, 4> FourNumbers(const Json& j, const std::string& file, const std::string& field) {
    if (!j.is_array() || j.size() != 4)
        throw DataError(file, "", field, "expected 4 numbers, got " + j.dump());
    std::array<float, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) throw DataError(file, "", field, "expected 4 numbers, got " + j.dump());
        out[i] = j[i].get<float>();
        if (out[i] < 0) throw DataError(file, "", field, "no negative values allowed, got " + j.dump());
    }
    return out;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& path) {
    auto sprite = std::make_shared<Sprite>();
    if (IsImageFile(path)) {
        // Checking here makes a wrong path fail at load time, with the path in the message.
        if (!Assets::Exists(path))
            throw DataError(path, "", "", "no such image file under the assets folder");
        sprite->texture = path;
        return sprite;
    }
    Json j = Assets::ReadJson(path);
    if (!j.is_object()) throw DataError(path, "", "", "a sprite file is an object {\"texture\": ...}");
    // Going through the keys present, instead of asking for known ones, lets a misspelled key be
    // reported. Keys left out keep the Sprite's defaults.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        if (key == "texture") {
            if (!v.is_string()) throw DataError(path, "", key, "expected an image path, got " + v.dump());
            sprite->texture = v.get<std::string>();
            if (!IsImageFile(sprite->texture))
                throw DataError(path, "", key,
                                "\"" + sprite->texture + "\" is not an image file (png, jpg, tga, bmp)");
            if (!Assets::Exists(sprite->texture))
                throw DataError(path, "", key,
                                "no image \"" + sprite->texture + "\" under the assets folder");
        } else if (key == "rect") {
            auto r = FourNumbers(v, path, key);
            sprite->rect = {r[0], r[1], r[2], r[3]};
        } else if (key == "border") {
            auto b = FourNumbers(v, path, key);
            sprite->border = {b[0], b[1], b[2], b[3]};
        } else if (key == "pixelsPerUnit") {
            // The type test comes first so that a non-number gives this message and never reaches
            // the conversion. Zero is refused as well.
            if (!v.is_number() || v.get<float>() <= 0)
                throw DataError(path, "", key, "expected a number above 0, got " + v.dump());
            sprite->pixelsPerUnit = v.get<float>();
        } else {
            throw DataError(path, "", key, "a sprite has no field \"" + key + "\"");
        }
    }
    // The loop can't notice an absent key, so the one required field is checked after it.
    if (sprite->texture.empty()) throw DataError(path, "", "texture", "a sprite needs a texture");
    return sprite;
}

}  // namespace engine
