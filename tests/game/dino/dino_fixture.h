// Fixtures for the dinosaur controller tests.
//
// SmallDino builds a dinosaur in code: the species' bones (by its own bone paths), an
// Animator on a tiny controller whose one clip keys every bone at rest, an audio source, the
// HUD images and button objects, and the controller itself. DinoLevel loads the real
// templates (the HUD and all three dinosaurs, one of them active) over a flat terrain named
// "Ground".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/dino/comp_cs.h"
#include "game/dino/dilo_cs.h"
#include "game/dino/rex_cs.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "tests/game/core/game_fixture.h"

namespace dinotest {

// The species in selectedGun order, for tests that run one case per species.
enum class Kind { Dilo = 1, Comp = 2, Rex = 3 };
const DinoSpecies& SpeciesOf(Kind kind);
std::string KindName(Kind kind);

// A tiny controller: the named states (with the species prefix), `Stand` first, every
// parameter the controllers write, one clip keying every bone of the species at rest.
// Transitions: from any state to "<name>" when "State" equals its value (stateValues), and
// to the take-off state when "Onground" is false.
std::shared_ptr<engine::AnimatorController> TinyController(
    const DinoSpecies& species, const std::vector<std::string>& states,
    const std::vector<std::pair<std::string, int>>& stateValues);

struct SmallDino {
    engine::GameObject* object = nullptr;
    DinoController* dino = nullptr;
    engine::Animator* anim = nullptr;
    engine::AudioSource* source = nullptr;
    engine::Image* health = nullptr;
    engine::Image* sprint = nullptr;
    engine::Image* prey = nullptr;
    engine::GameObject* preyPanel = nullptr;
    engine::GameObject* eatButton = nullptr;
    engine::GameObject* attackButton = nullptr;
    engine::GameObject* pickButton = nullptr;
    engine::GameObject* green = nullptr;
    engine::GameObject* red = nullptr;

    // Builds the dinosaur of `kind`; the animator plays `controller` (TinyController with
    // no extra states when null).
    static SmallDino Make(Kind kind, std::shared_ptr<engine::AnimatorController> controller = nullptr);
    // The transform of a bone field, or null.
    engine::Transform* Bone(DinoBone bone) const { return dino->Bone(bone).Get(); }
};

struct DinoWorld : gametest::GameWorld {
    GameManager* gm = nullptr;

    DinoWorld();
    ~DinoWorld() override;

    engine::InputSystem& Input() { return engine::Input::System(); }
    void Axis(const char* name, float v) { Input().SetAxis(name, v); }
    void Key(engine::KeyCode key, bool held) { Input().SetKey(key, held); }
    // Steps whole frames of 1/60 s until `seconds` have gone by.
    void Seconds(double seconds) { RunReal(seconds); }

    // A flat terrain named "Ground" with its top at y = 0.
    engine::GameObject* MakeGround();
    // The HUD and the three dinosaurs from their templates, only `active` switched on,
    // standing on a flat "Ground"; selectedGun is set to match.
    DinoController* LoadLevel(Kind active);
};

}  // namespace dinotest
