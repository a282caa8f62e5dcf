#include "platform/ads/delivery_thread.h"

#include <exception>

namespace engine {
namespace {

// Runs the calls in order; the messages of the exceptions they threw come back.
std::vector<std::string> RunBatch(std::vector<std::function<void()>>& batch) {
    std::vector<std::string> errors;
    for (auto& call : batch) {
        try {
            call();
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        } catch (...) {
            errors.push_back("unknown exception");
        }
    }
    return errors;
}

}  // namespace

DeliveryThread::~DeliveryThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::vector<std::string> DeliveryThread::Deliver(std::vector<std::function<void()>> batch) {
    if (batch.empty()) return {};
#ifdef __EMSCRIPTEN__
    // The web build has no threads. The caller waits for the batch anyway, so running it
    // here gives the same order, the same time and the same errors.
    return RunBatch(batch);
#else
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    std::unique_lock lock(mutex_);
    batch_ = std::move(batch);
    errors_.clear();
    busy_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !busy_; });
    return std::move(errors_);
#endif
}

void DeliveryThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return busy_ || stop_; });
        if (stop_) return;
        std::vector<std::function<void()>> now = std::move(batch_);
        lock.unlock();
        std::vector<std::string> errors = RunBatch(now);
        lock.lock();
        errors_ = std::move(errors);
        busy_ = false;
        done_.notify_one();
    }
}

}  // namespace engine
