// Clip loading and sampling.
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace engine {

namespace {

// Reads [x, y, z] or fails naming the field.
Vector3 ReadVector3(const Json& j, const std::string& file, const std::string& field) {
    // The order of the tests matters: the elements may be indexed once the value is known to be an
    // array of three.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw DataError(file, "", field, "expected [x, y, z], got " + j.dump());
    Vector3 v(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    // Checked after the conversion to float, because a valid JSON number such as 1e39 lies beyond
    // the range of a float.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw DataError(file, "", field, "not a finite vector");
    return v;
}

// Reads a key list [[time, [x, y, z]], ...] with strictly increasing times in 0..length.
template <class Key, class Convert>
std::vector<Key> ReadKeys(const Json& j, float length, const std::string& file, const std::string& field,
                          Convert convert) {
    // An empty list is an error rather than "no keys", so a curve with an empty list is one whose
    // field was left out of the file.
    if (!j.is_array() || j.empty())
        throw DataError(file, "", field, "expected a non-empty list of [time, [x, y, z]]");
    std::vector<Key> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string where = field + "[" + std::to_string(i) + "]";
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            throw DataError(file, "", where, "expected [time, [x, y, z]], got " + k.dump());
        float time = k[0].get<float>();
        // `length` has already been validated by FromJson; both ends are allowed, so a 2 second
        // clip may have keys at 0 and at 2.
        if (!std::isfinite(time) || time < 0 || time > length)
            throw DataError(file, "", where, "time " + k[0].dump() + " is outside 0.." + Json(length).dump());
        // Equal times are refused as well: sampling divides by the distance between neighbouring
        // keys, and KeyBefore searches by halves, which needs sorted times.
        if (!keys.empty() && time <= keys.back().time)
            throw DataError(file, "", where, "key times must increase");
        keys.push_back(Key{time, convert(ReadVector3(k[1], file, where + "[1]"))});
    }
    return keys;
}

// Index of the last key at or before `time` (0 when time is before the first).
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than `time`, and the key before it is the answer. With
    // keys at 0, 1 and 2, time 1 finds index 2 and returns 1, while time -0.5 finds the beginning
    // and returns 0. An empty list also gives 0, so callers test for that first.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

Quaternion BoneCurve::SampleRotation(float time) const {
    if (rotation.empty()) return Math::Identity();
    size_t i = KeyBefore(rotation, time);
    // Holds the end keys: the first test covers times from the last key on and lists of one key,
    // the second covers times up to the first key. Past this line key i + 1 exists and the divisor
    // below is above 0.
    if (i + 1 >= rotation.size() || time <= rotation[i].time) return rotation[i].value;
    const RotationKey& a = rotation[i];
    const RotationKey& b = rotation[i + 1];
    // With keys at 0.2 and 0.6, time 0.3 gives (0.3 - 0.2) / 0.4 = 0.25, a quarter of the way to
    // the later key.
    return Math::Slerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

Vector3 BoneCurve::SamplePosition(float time) const {
    if (position.empty()) return Vector3(0);
    size_t i = KeyBefore(position, time);
    // Same end handling as in SampleRotation.
    if (i + 1 >= position.size() || time <= position[i].time) return position[i].value;
    const PositionKey& a = position[i];
    const PositionKey& b = position[i + 1];
    return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& path) {
    return FromJson(Assets::ReadJson(path), path);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& data, const std::string& file) {
    if (!data.is_object()) throw DataError(file, "", "", "a clip must be a JSON object");
    // Unknown fields are errors, so a misspelt name is reported and not silently dropped.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "length" && it.key() != "bones") throw DataError(file, "", it.key(), "unknown field");
    auto clip = std::make_shared<AnimationClip>();
    if (!data.contains("length")) throw DataError(file, "", "length", "missing");
    const Json& length = data["length"];
    // The value is tested as a float, so a positive number too small for a float, such as 1e-50,
    // is refused as 0.
    if (!length.is_number() || !std::isfinite(length.get<float>()) || length.get<float>() <= 0)
        throw DataError(file, "", "length", "expected a number of seconds above 0, got " + length.dump());
    // Must be set before the bones are read, since ReadKeys checks every key time against it.
    clip->length = length.get<float>();

    if (!data.contains("bones")) throw DataError(file, "", "bones", "missing");
    const Json& bones = data["bones"];
    if (!bones.is_object()) throw DataError(file, "", "bones", "expected an object of bone paths");
    for (auto it = bones.begin(); it != bones.end(); ++it) {
        std::string field = "bones[\"" + it.key() + "\"]";
        // The test for an empty key comes first because front() and back() need at least one
        // character.
        if (it.key().empty() || it.key().front() == '/' || it.key().back() == '/')
            throw DataError(file, "", field,
                            "a bone path is relative to the animator's object, e.g. \"root/spine\"");
        const Json& b = it.value();
        if (!b.is_object())
            throw DataError(file, "", field, "expected {\"rotation\": [...], \"position\": [...]}");
        BoneCurve curve;
        curve.path = it.key();
        for (auto f = b.begin(); f != b.end(); ++f) {
            if (f.key() == "rotation")
                curve.rotation = ReadKeys<RotationKey>(f.value(), clip->length, file, field + ".rotation",
                                                       [](const Vector3& e) { return Math::Euler(e); });
            else if (f.key() == "position")
                curve.position = ReadKeys<PositionKey>(f.value(), clip->length, file, field + ".position",
                                                       [](const Vector3& p) { return p; });
            else
                throw DataError(file, "", field + "." + f.key(),
                                "unknown field (expected rotation or position)");
        }
        // ReadKeys never returns an empty list, so this catches a bone object with neither field,
        // such as {}.
        if (curve.rotation.empty() && curve.position.empty())
            throw DataError(file, "", field, "a bone needs rotation or position keys");
        clip->bones.push_back(std::move(curve));
    }
    return clip;
}

// Compares whole paths one by one; "spine" does not match "root/spine".
int AnimationClip::FindBone(std::string_view bonePath) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].path == bonePath) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
