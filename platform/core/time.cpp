/*
 * Puts the shared frame-time values back to the defaults their declarations in time.h give.
 */
#include "platform/core/time.h"

namespace engine {
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = 0;
    timeScale = 1;
    held = false;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedTimeStep = false;
}
}  // namespace engine
