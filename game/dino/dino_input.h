// DinoInput: one frame's worth of the virtual input a dinosaur controller reads.
//
// The controller's tables are pure functions of this snapshot, so tests can feed them rows
// of input without a world; the controller takes the snapshot from engine::Input.
#pragma once
#include <array>

#include "platform/input/input.h"

struct DinoInput {
    // Virtual axes "Horizontal" and "Vertical".
    float H = 0;
    float V = 0;
    // Virtual axes "Mouse X" and "Mouse Y".
    float mouseX = 0;
    float mouseY = 0;
    // Seconds of game time of this frame.
    float dt = 0;

    bool W = false;
    bool S = false;
    bool A = false;
    bool D = false;
    bool E = false;
    bool Space = false;
    bool LeftShift = false;
    bool LeftControl = false;
    bool LeftArrow = false;
    // digits[n] for the key n, 1..7 (index 0 unused).
    std::array<bool, 8> digits{};
    bool mouse0 = false;
    bool mouse1 = false;

    bool Key(engine::KeyCode key) const;

    // What the virtual input holds now.
    static DinoInput Read(float dt);
};
