/*
 * Drives the walking axes from a clock that repeats in rounds, and releases them when disabled.
 */
#include "game/flow/demo_walk.h"

#include <cmath>

#include "platform/input/input.h"

SAURHUNT_REFLECT(DemoWalk) {
    t.Field("forward", &DemoWalk::forward);
    t.Field("turn", &DemoWalk::turn);
    t.Field("straightSeconds", &DemoWalk::straightSeconds);
    t.Field("turnSeconds", &DemoWalk::turnSeconds);
}

void DemoWalk::Update() {
    clock_ += engine::Time::deltaTime;
    float round = straightSeconds + turnSeconds;
    // With 3 s straight and 1.5 s turning, a clock of 8 s is 3.5 s into its round, so it turns; at
    // 10 s it is 1 s in and walks straight. The test on `round` avoids fmod by zero, which gives
    // NaN.
    bool turning = round > 0 && std::fmod(clock_, round) >= straightSeconds;
    // The gamepad's layer, so a script's own input still adds to it.
    auto& input = engine::Input::System();
    input.SetAxis("Vertical", forward, engine::InputSource::Gamepad);
    input.SetAxis("Horizontal", turning ? turn : 0.0f, engine::InputSource::Gamepad);
}

// An axis value is set, not pulsed, so without this the last one could go on steering.
void DemoWalk::OnDisable() {
    auto& input = engine::Input::System();
    input.SetAxis("Vertical", 0, engine::InputSource::Gamepad);
    input.SetAxis("Horizontal", 0, engine::InputSource::Gamepad);
}
