#include "engine/Event.h"

#include <algorithm>
#include <mutex>

#include "engine/StaticState.h"

namespace engine {

namespace detail {
thread_local constinit bool onGameThread = false;
}  // namespace detail

namespace {

struct EventRegistry {
    std::mutex mutex;
    std::vector<EventBase*> events;
};

EventRegistry& registry() {
    static EventRegistry instance;
    return instance;
}

}  // namespace

EventBase::EventBase() {
    std::lock_guard lock(registry().mutex);
    registry().events.push_back(this);
}

EventBase::~EventBase() {
    std::lock_guard lock(registry().mutex);
    auto& events = registry().events;
    events.erase(std::remove(events.begin(), events.end(), this), events.end());
}

void EventBase::clearAll() {
    std::vector<EventBase*> events;
    {
        std::lock_guard lock(registry().mutex);
        events = registry().events;
    }
    for (EventBase* event : events) event->clear();
}

}  // namespace engine
