// The test network's own thread for AdMob callbacks, as the real SDK may call back off the
// main loop. The main loop hands it a batch and waits until the batch has run, so what a
// run does never depends on how the two threads are scheduled: the frame that hands a
// batch over fixes its order and its time.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class DeliveryThread {
public:
    DeliveryThread() = default;
    ~DeliveryThread();
    DeliveryThread(const DeliveryThread&) = delete;
    DeliveryThread& operator=(const DeliveryThread&) = delete;

    // Runs every call on the delivery thread, in order, and returns once all have run. The
    // messages of exceptions they threw come back (the caller logs them on the main loop).
    std::vector<std::string> Deliver(std::vector<std::function<void()>> batch);
    std::thread::id id() const { return thread_.get_id(); }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::function<void()>> batch_;
    std::vector<std::string> errors_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
