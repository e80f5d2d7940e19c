#pragma once

#include <functional>
#include <vector>

namespace stampede::sdk {

// A multicast callback slot of an ad, filled by the game (on the main thread)
// after the load; capture a weak handle, since the ad may outlive its owner:
//   ad->OnAdFullScreenContentOpened += [self = engine::Ref<Owner>(this)] { if (self) ...; };
// The SDK calls every handler in the order added, on the main thread.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent& operator+=(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    void clear() { handlers_.clear(); }
    std::size_t count() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Used by the SDK. Works on a copy, so a handler may add handlers.
    void invoke(Args... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const auto& handler : snapshot) handler(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace stampede::sdk
