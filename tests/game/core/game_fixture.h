// Helpers for game tests: a world stepped at a fixed frame time, and small scenes made in code.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/game_manager.h"
#include "platform/core/world.h"

namespace gametest {

struct GameWorld : ::testing::Test {
    engine::World world;

    GameWorld() { engine::Time::timeScale = 1; }
    ~GameWorld() override { engine::Time::timeScale = 1; }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Steps whole frames of `dt` real seconds until `seconds` of real time have gone by.
    void RunReal(double seconds, float dt = 1.0f / 60) {
        int n = static_cast<int>(std::llround(seconds / dt));
        Frames(n, dt);
    }
    // A GameManager on its own object (created now, so it becomes the shared instance).
    GameManager* MakeGameManager(GAME_STATUS status = GAME_STATUS::BEGIN) {
        auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->gameStatus = status;
        return gm;
    }
};

}  // namespace gametest
