#include "engine/StaticState.h"

#include <algorithm>
#include <vector>

#include "engine/Event.h"

namespace engine {
namespace {

std::vector<StaticState::Reset>& resets() {
    static std::vector<StaticState::Reset> instance;
    return instance;
}

}  // namespace

void StaticState::onReset(Reset reset) {
    auto& all = resets();
    if (std::find(all.begin(), all.end(), reset) == all.end()) all.push_back(reset);
}

void StaticState::resetAll() {
    EventBase::clearAll();
    for (const Reset reset : resets()) reset();
}

}  // namespace engine
