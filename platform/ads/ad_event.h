// A list of handlers an ad object calls back: subscribing twice calls the handler twice,
// as the networks' own event lists do.
//
// Which thread fires an event is the network's business (the AdMob side may fire from its
// own delivery thread); a handler that touches game state forwards its work to the main
// loop with MainLoopExecutor. Subscribing happens on the main loop, never while the
// network is delivering (the test network's delivery thread runs only while the main loop
// waits for it).
#pragma once
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    // A handler may subscribe more while the event fires; those run from the next firing on.
    void Fire(Args... args) const {
        std::vector<Handler> now = handlers_;
        for (const Handler& h : now) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
