#include "app/AdsChoice.h"

#include <memory>
#include <random>

#include "app/Script.h"
#include "engine/Runtime.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::app {
namespace {

void answerEveryUnit(sdk::UnitBehaviour behaviour) {
    sdk::Networks::admob().setBehaviour(sdk::AdNetworkSimulation::kAnyUnit, behaviour);
    sdk::Networks::pelora().setBehaviour(sdk::AdNetworkSimulation::kAnyUnit, behaviour);
}

}  // namespace

AdsChoiceParse parseAdsChoice(std::string_view text) {
    AdsChoiceParse result;
    AdsChoice choice;
    if (text == "fill") {
        choice.kind = AdsChoice::Kind::Fill;
    } else if (text == "nofill") {
        choice.kind = AdsChoice::Kind::NoFill;
    } else if (text == "random" || text.starts_with("random:")) {
        choice.kind = AdsChoice::Kind::Random;
        if (text.size() > 6) {
            const auto seed = scenario::parseInteger(text.substr(7));
            if (!seed || *seed < 0 || *seed > 0xffffffffLL) {
                result.error = "--ads random:SEED takes a whole number from 0 to 4294967295, got \"" +
                               std::string(text.substr(7)) + "\"";
                return result;
            }
            choice.seed = static_cast<std::uint32_t>(*seed);
        }
    } else {
        result.error = "--ads takes fill, nofill or random[:SEED], got \"" + std::string(text) + "\"";
        return result;
    }
    result.choice = choice;
    return result;
}

void applyAdsChoice(const AdsChoice& choice, engine::Runtime& runtime) {
    switch (choice.kind) {
        case AdsChoice::Kind::Fill:
            answerEveryUnit(sdk::UnitBehaviour::fill());
            return;
        case AdsChoice::Kind::NoFill:
            answerEveryUnit(sdk::UnitBehaviour::noFill());
            return;
        case AdsChoice::Kind::Random: {
            auto source = std::make_shared<std::mt19937>(choice.seed);
            runtime.addTickHook([source](double) {
                std::bernoulli_distribution fills(0.5);
                answerEveryUnit(fills(*source) ? sdk::UnitBehaviour::fill() : sdk::UnitBehaviour::noFill());
            });
            return;
        }
    }
}

}  // namespace stampede::app
