// Hands work from the ad networks' threads to the game's main loop.
//
// ExecuteInUpdate may be called from any thread; the actions run on the main loop, in the
// order they were queued, in the ad services' step of the next frame (an action queued
// while the queue runs waits for the frame after).
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainLoopExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);

    // Main loop only (the ad services' frame step and a new run).
    static void RunQueued();
    static void Clear();
    static size_t QueuedCount();
};

}  // namespace engine
