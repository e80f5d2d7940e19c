#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace stampede::app {

// `--ads fill|nofill|random[:SEED]`: how every unit of both simulated
// networks answers, so a player or a tester can see each fallback. Random
// draws fill or no fill afresh every frame from its own seeded source, so a
// seed replays the same answers for the same run.
struct AdsChoice {
    enum class Kind { Fill, NoFill, Random };
    Kind kind = Kind::Fill;
    std::uint32_t seed = 0;
};

struct AdsChoiceParse {
    std::optional<AdsChoice> choice;
    std::string error;
};
AdsChoiceParse parseAdsChoice(std::string_view text);

// Sets the networks' behaviour for every unit without its own (a script may
// still set units one by one).
void applyAdsChoice(const AdsChoice& choice, engine::Runtime& runtime);

}  // namespace stampede::app
