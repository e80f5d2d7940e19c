// One minute of game time in the gameplay scene, run headless by the
// scenario runner at 60 frames a second. The counter `x_real_time` says how
// many times faster than the clock on the wall that is; scenario tests stay
// cheap only while it is well above 50 in a release build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "bench/BenchMain.h"
#include "engine/Log.h"
#include "platform/TemporaryDirectory.h"

namespace {

using namespace stampede::scenario;

Script parse(const std::string& source) {
    ParseResult result = parseScript(source, "bench.txt");
    if (result.error)
        throw std::logic_error("bench script, line " + std::to_string(result.error->line) + ": " +
                               result.error->message);
    return std::move(result.script);
}

void BM_ScenarioMinuteOfGameplay(benchmark::State& state) {
    engine::Logger::setStderrEnabled(false);
    const Script toGameplay = parse(
        "ads admob appOpenId nofill\n"
        "wait 7.1\n"
        "call LoadingController.display Gameplay\n"
        "wait 2.1\n"
        "expect scene == Gameplay\n");
    const Script minute = parse(
        "wait 60\n"
        "expect scene == Gameplay\n");
    double measured = 0.0;
    for (auto _ : state) {
        platform::TemporaryDirectory data("stampede-bench");
        SessionOptions options;
        options.dataDirectory = data.path();
        GameSession session(std::move(options));
        std::ostringstream out, err;
        if (ScenarioRunner(session, toGameplay, RunnerOptions{}, out, err).run() != kPassed) {
            state.SkipWithError(("reaching the gameplay failed: " + err.str()).c_str());
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const int code = ScenarioRunner(session, minute, RunnerOptions{}, out, err).run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (code != kPassed) {
            state.SkipWithError(("the minute of gameplay failed: " + err.str()).c_str());
            break;
        }
        state.SetIterationTime(elapsed.count());
        measured += elapsed.count();
    }
    // Seconds of game time per second of wall time over all iterations.
    if (measured > 0.0)
        state.counters["x_real_time"] = 60.0 * static_cast<double>(state.iterations()) / measured;
    engine::Logger::setStderrEnabled(true);
}

BENCHMARK(BM_ScenarioMinuteOfGameplay)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
