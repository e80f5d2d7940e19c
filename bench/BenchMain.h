#pragma once

#include <benchmark/benchmark.h>

#include "engine/EngineRegistration.h"
#include "scenes/GameRegistration.h"
#include "sdk/simulated/SdkRegistration.h"

// BENCHMARK_MAIN() with every layer registered first, as the game starts.
#define STAMPEDE_BENCHMARK_MAIN()                                         \
    int main(int argc, char** argv) {                                     \
        engine::registerEngine();                                         \
        stampede::sdk::registerSdk();                                     \
        stampede::registerGame();                                         \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }                                                                     \
    static_assert(true, "a semicolon follows")
