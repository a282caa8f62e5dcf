/*
 * Runs batches of calls on a second thread while the caller waits. Deliver fills batch_ and raises
 * busy_; Loop takes the batch, runs it, stores the errors and lowers busy_. One mutex guards these
 * shared fields.
 */
#include "platform/ads/delivery_thread.h"

#include <exception>

namespace engine {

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
    // The thread starts with the first batch that is not empty.
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    std::unique_lock lock(mutex_);
    batch_ = std::move(batch);
    errors_.clear();
    busy_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !busy_; });
    return std::move(errors_);
}

void DeliveryThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return busy_ || stop_; });
        if (stop_) return;
        std::vector<std::function<void()>> now = std::move(batch_);
        // Unlocked so that the calls run without holding the mutex.
        lock.unlock();
        std::vector<std::string> errors;
        for (auto& call : now) {
            try {
                call();
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            } catch (...) {
                // An exception that left the thread's function would end the program.
                errors.push_back("unknown exception");
            }
        }
        lock.lock();
        errors_ = std::move(errors);
        busy_ = false;
        done_.notify_one();
    }
}

}  // namespace engine
