// Frame time, as the game reads it. The world writes these values each frame.
#pragma once
#include <cstdint>

namespace engine {

struct Time {
    // Seconds of game time this frame: the real frame time, capped, times the time scale.
    // During fixed-update hooks it reads as fixedDeltaTime.
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    // Game time since start (scaled); waits of timed sequences count this.
    static inline double time = 0;
    static inline double unscaledTime = 0;
    // 1 runs the game at real speed, 0 stops game time and fixed steps, 0.01 slows it 100x.
    static inline float timeScale = 1;
    // True while something covers the whole screen (a full-screen ad): no game time passes,
    // whatever the time scale says, and the time scale is left as the game set it.
    static inline bool held = false;
    static inline float fixedDeltaTime = 0.02f;
    // A frame longer than this counts as this long (keeps physics stable after a stall).
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace engine
