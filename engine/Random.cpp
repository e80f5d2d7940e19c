#include "engine/Random.h"

#include "engine/Runtime.h"

namespace engine {

void Random::InitState(std::uint32_t seed) { Runtime::current().random().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Runtime::current().random());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Runtime::current().random());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
