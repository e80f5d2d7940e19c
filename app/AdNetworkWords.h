#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/simulated/Simulation.h"

// The script's words for how a simulated network answers: "fill", "nofill",
// "error CODE", "showfail", each optionally followed by "latency S"; and
// "ok", "never", "fail" [latency S] for its initialisation.
namespace stampede::scenario {

struct BehaviourParse {
    std::optional<sdk::UnitBehaviour> behaviour;
    std::string error;
};
struct InitBehaviourParse {
    std::optional<sdk::InitBehaviour> behaviour;
    std::string error;
};
BehaviourParse parseBehaviour(std::string_view words);
InitBehaviourParse parseInitBehaviour(std::string_view words);

}  // namespace stampede::scenario
