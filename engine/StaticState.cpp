#include "engine/StaticState.h"

#include <vector>

#include "engine/Event.h"

namespace engine {
namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> instance;
    return instance;
}

}  // namespace

void StaticState::onReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void StaticState::resetAll() {
    EventBase::clearAll();
    for (const auto& reset : resets()) reset();
}

}  // namespace engine
