// Shared pieces of the animation tests: a three-bone rig under an animated object, controllers
// built from JSON text, and angle checks.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace animtest {

constexpr float kDt = 1.0f / 60;

// Clips under assets/animation/clips: "still" holds the spine at rest, "turned" (2 s) holds it
// at yaw 90 and lifts the root to y = 2, "sweep" (1 s) turns the spine from yaw 0 to 90 and
// moves the root from z = 0 to 4, "nod" raises the head to 30 degrees at mid-cycle.
inline const char* const kStill = "animation/clips/still.clip.json";
inline const char* const kTurned = "animation/clips/turned.clip.json";
inline const char* const kSweep = "animation/clips/sweep.clip.json";
inline const char* const kNod = "animation/clips/nod.clip.json";

inline std::shared_ptr<engine::AnimatorController> Controller(const std::string& json) {
    auto c = engine::AnimatorController::FromJson(engine::Json::parse(json), "test.controller.json");
    c->path = "test.controller.json";
    return c;
}

// Hero -> root -> spine -> head, plus root -> tail (a bone no clip animates).
struct Rig {
    engine::GameObject* hero = nullptr;
    engine::Transform* root = nullptr;
    engine::Transform* spine = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* tail = nullptr;
    engine::Animator* animator = nullptr;
};

inline engine::Transform* Child(engine::Transform* parent, const std::string& name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform()->SetParent(parent, false);
    return o->transform();
}

inline Rig MakeRig(const std::shared_ptr<engine::AnimatorController>& controller,
                   const std::string& name = "Hero") {
    Rig r;
    r.hero = engine::GameObject::Create(name);
    r.root = Child(r.hero->transform(), "root");
    r.spine = Child(r.root, "spine");
    r.head = Child(r.spine, "head");
    r.tail = Child(r.root, "tail");
    r.animator = r.hero->AddComponent<engine::Animator>();
    r.animator->controller = controller;
    return r;
}

inline void Steps(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
}

// Degrees between a bone's local rotation and Euler angles (x, y, z).
inline float AngleTo(const engine::Transform* t, float x, float y, float z) {
    return engine::Math::Angle(t->localRotation(), engine::Math::Euler(x, y, z));
}

inline std::string CurrentName(const engine::Animator& a) {
    return std::string(a.GetCurrentAnimatorStateInfo(0).fullName);
}

inline int CountLines(const engine::LogCapture& cap, const std::string& fragment) {
    int n = 0;
    for (const auto& l : cap.Lines())
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace animtest
