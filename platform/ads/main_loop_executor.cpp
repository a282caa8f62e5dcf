/*
 * Keeps one process-wide queue of actions behind a mutex, filled from any thread and emptied by
 * the main loop.
 */
#include "platform/ads/main_loop_executor.h"

namespace engine {
namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

}  // namespace

void MainLoopExecutor::ExecuteInUpdate(std::function<void()> action) {
    std::lock_guard lock(QueueMutex());
    Queue().push_back(std::move(action));
}

void MainLoopExecutor::RunQueued() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(QueueMutex());
        // The swap lets actions run unlocked: one that calls ExecuteInUpdate would otherwise block
        // on the mutex its own thread holds.
        now.swap(Queue());
    }
    for (auto& action : now) action();
}

void MainLoopExecutor::Clear() {
    std::lock_guard lock(QueueMutex());
    Queue().clear();
}

size_t MainLoopExecutor::QueuedCount() {
    std::lock_guard lock(QueueMutex());
    return Queue().size();
}

}  // namespace engine
