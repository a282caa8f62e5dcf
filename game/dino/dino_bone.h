// DinoBone: every bone a player dinosaur can have, listed once. The enumeration, the field
// names the reflection shows ("Spine0" ... "Arm2") and the lookup by name all come from the
// one list below; each species uses a subset (DinoSpecies::bonePaths).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/reflect.h"

// X(name) for each bone, in the order of the controller's bone fields: spine, neck, head,
// jaw, tail, arms.
// clang-format off
#define SAURHUNT_DINO_BONES(X)                                                  \
    X(Spine0) X(Spine1) X(Spine2) X(Spine3) X(Spine4) X(Spine5)                 \
    X(Neck0) X(Neck1) X(Neck2) X(Neck3)                                         \
    X(Head) X(Jaw)                                                              \
    X(Tail0) X(Tail1) X(Tail2) X(Tail3) X(Tail4) X(Tail5)                       \
    X(Tail6) X(Tail7) X(Tail8) X(Tail9) X(Tail10) X(Tail11)                     \
    X(Arm1) X(Arm2)
// clang-format on

enum class DinoBone {
#define SAURHUNT_BONE_ENUM(name) name,
    SAURHUNT_DINO_BONES(SAURHUNT_BONE_ENUM)
#undef SAURHUNT_BONE_ENUM
        Count
};

constexpr size_t kDinoBoneCount = static_cast<size_t>(DinoBone::Count);

constexpr size_t Index(DinoBone bone) {
    return static_cast<size_t>(bone);
}

// The field name of a bone ("Spine0").
const char* DinoBoneName(DinoBone bone);
// The bone with that field name, or none.
std::optional<DinoBone> DinoBoneNamed(std::string_view name);

// Data names a bone by its field name; "" stands for no bone (a path from the controller's
// own object).
template <>
struct engine::EnumTraits<DinoBone> {
    static const std::vector<std::pair<std::string, DinoBone>>& Entries() {
        static const std::vector<std::pair<std::string, DinoBone>> entries = [] {
            std::vector<std::pair<std::string, DinoBone>> out;
            for (size_t i = 0; i < kDinoBoneCount; ++i)
                out.emplace_back(DinoBoneName(static_cast<DinoBone>(i)), static_cast<DinoBone>(i));
            out.emplace_back("", DinoBone::Count);
            return out;
        }();
        return entries;
    }
};
