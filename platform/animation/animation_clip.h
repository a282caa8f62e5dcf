// Animation clips: keyframed local poses of bones, loaded from JSON by path and cached.
//
// A clip drives bones named by their path relative to the animator's object
// ("Dilo/root/spine1/neck1"). Each bone has keyframed local rotations (Euler degrees in the
// file, quaternions here) and optionally local positions. Between keys rotations are
// slerped and positions lerped; before the first key and after the last the end key holds.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace engine {

struct RotationKey {
    float time = 0;
    Quaternion value{1, 0, 0, 0};
};
struct PositionKey {
    float time = 0;
    Vector3 value{0};
};

// The keys of one bone; either list may be empty (but not both).
struct BoneCurve {
    std::string path;
    std::vector<RotationKey> rotation;
    std::vector<PositionKey> position;

    Quaternion SampleRotation(float time) const;
    Vector3 SamplePosition(float time) const;
};

class AnimationClip : public Asset {
public:
    // Reads assets/<path>; throws DataError naming the file and the field on bad data.
    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& path);
    // Builds a clip from parsed JSON; `file` names it in errors.
    static std::shared_ptr<AnimationClip> FromJson(const Json& data, const std::string& file);

    // Seconds, > 0.
    float length = 1;
    std::vector<BoneCurve> bones;

    // Index of the bone with this path, or -1.
    int FindBone(std::string_view bonePath) const;
};

}  // namespace engine
