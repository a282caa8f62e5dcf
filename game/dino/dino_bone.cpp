/*
 * Builds the bone names from the shared list and searches them, so an enum value doubles as its
 * table index.
 */
#include "game/dino/dino_bone.h"

#include <iterator>

namespace {
constexpr const char* kNames[] = {
#define SAURHUNT_BONE_NAME(name) #name,
    SAURHUNT_DINO_BONES(SAURHUNT_BONE_NAME)
#undef SAURHUNT_BONE_NAME
};
static_assert(std::size(kNames) == kDinoBoneCount);
}  // namespace

const char* DinoBoneName(DinoBone bone) {
    // Count lies one past the table, so it must not index it.
    return bone == DinoBone::Count ? "" : kNames[Index(bone)];
}

std::optional<DinoBone> DinoBoneNamed(std::string_view name) {
    for (size_t i = 0; i < kDinoBoneCount; ++i)
        if (name == kNames[i]) return static_cast<DinoBone>(i);
    return std::nullopt;
}
