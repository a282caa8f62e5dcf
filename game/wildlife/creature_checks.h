// Checks a prey or enemy makes when it wakes, so that a creature whose data cannot work
// stops the load with one message naming the file and the object instead of failing later.
#pragma once
#include <string>
#include <vector>

#include "platform/animation/animator.h"

namespace creature_checks {

// The file to name for `owner`'s data: `origin` when known, else its scene's file.
std::string FileOf(const engine::Component& owner, const std::string& origin);

// Throws engine::DataError unless `animator` exists, has a controller, and that controller
// has a bool parameter for every name in `bools`. `who` names the class that needs them.
void RequireBools(const engine::Component& owner, const engine::Animator* animator,
                  const std::vector<std::string>& bools, const std::string& who, const std::string& origin);

// Throws engine::DataError naming `field` when `set` is false.
void Require(const engine::Component& owner, bool set, const std::string& field, const std::string& message,
             const std::string& origin);

}  // namespace creature_checks
