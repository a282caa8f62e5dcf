/*
 * Turns unusable creature data into an engine::DataError that carries a file, an object path, a
 * field and a message. Both checks get the file from FileOf, so a caller with an empty origin
 * still has its scene named. The checks change nothing on the creature: they return quietly or
 * throw at the first problem.
 */
#include "game/wildlife/creature_checks.h"

#include "platform/animation/animator_controller.h"
#include "platform/core/scene.h"

namespace creature_checks {

std::string FileOf(const engine::Component& owner, const std::string& origin) {
    if (!origin.empty()) return origin;
    const engine::Scene* scene = owner.gameObject()->scene();
    if (scene && !scene->file.empty()) return scene->file;
    // A scene without a file gives its name in brackets, and an owner outside a scene gives
    // "<scene ?>", so the result is never empty.
    return "<scene " + (scene ? scene->name : std::string("?")) + ">";
}

void RequireBools(const engine::Component& owner, const engine::Animator* animator,
                  const std::vector<std::string>& bools, const std::string& who, const std::string& origin) {
    const std::string path = owner.gameObject()->Path();
    const std::string file = FileOf(owner, origin);
    if (!animator) throw engine::DataError(file, path, who, "needs an Animator on the same object");
    const auto& controller = animator->controller;
    if (!controller)
        throw engine::DataError(file, path, "Animator.controller", who + " needs an animator controller");
    // Name and type must both match: a float parameter called "Run" does not satisfy a needed bool
    // "Run".
    for (const std::string& name : bools) {
        bool found = false;
        for (const auto& p : controller->parameters)
            found = found || (p.name == name && p.type == engine::AnimatorControllerParameterType::Bool);
        // The controller's path is given as the file, since that asset lacks the parameter; the
        // creature's own file goes into the message.
        if (!found)
            throw engine::DataError(
                controller->path, path, "parameters",
                "has no bool \"" + name + "\", which the " + who + " of " + file + " needs");
    }
}

void Require(const engine::Component& owner, bool set, const std::string& field, const std::string& message,
             const std::string& origin) {
    if (!set) throw engine::DataError(FileOf(owner, origin), owner.gameObject()->Path(), field, message);
}

}  // namespace creature_checks
