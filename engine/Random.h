#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers, from one seedable source per run.
struct Random {
    static void InitState(std::uint32_t seed);
    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value();
};

}  // namespace engine
