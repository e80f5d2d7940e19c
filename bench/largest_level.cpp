// The largest level played by the autopilot, headless, game code and
// physics together, at 60 frames a second on one core.
//   x_real_time      seconds of play per second of wall time
//   x_real_time_200  the same level padded to 200 people, 30 of them
//                    falling as ragdolls at once; over four such runs,
//                    their walkers a millimetre apart from run to run (how
//                    a pile of ragdolls lands, and so what it costs, turns
//                    on the smallest difference: one run is one draw)
//   scene_load_ms    from asking for the gameplay scene to its first frame
//                    with the level built
//   peak_rss_mb      the process's peak resident memory
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "bench/BenchMain.h"
#include "core/ApplicationController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/EnemyCounter.h"
#include "platform/TemporaryDirectory.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/PersonRig.h"

namespace {

using namespace stampede;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A session in the gameplay scene on the last level, autopilot on; the
// milliseconds the load took.
double enterLargestLevel(scenario::GameSession& session) {
    // No ad network answers, so no full-screen ad stops the frame loop.
    const auto noAds =
        scenario::parseScript("ads admob init never\nads pelora init fail\nframes 1\n", "bench.txt");
    std::ostringstream out, err;
    scenario::ScenarioRunner(session, noAds.script, scenario::RunnerOptions{}, out, err).run();
    ApplicationController::SelectedLevel = levels::levelCount() - 1;
    const auto start = Clock::now();
    engine::SceneManager::LoadScene("Gameplay");
    session.tick(kFrame);  // loaded at the end of this frame
    session.tick(kFrame);  // its Starts: the level is built
    return millisecondsSince(start);
}

double play(scenario::GameSession& session, double seconds) {
    const auto start = Clock::now();
    for (double t = 0.0; t < seconds; t += kFrame) session.tick(kFrame);
    return millisecondsSince(start) / 1000.0;
}

scenario::SessionOptions options(const platform::TemporaryDirectory& data) {
    scenario::SessionOptions o;
    o.dataDirectory = data.path();
    o.autopilot = true;
    return o;
}

void BM_LargestLevel(benchmark::State& state) {
    engine::Logger::setStderrEnabled(false);
    constexpr double kSeconds = 60.0;
    for (auto _ : state) {
        platform::TemporaryDirectory data("stampede-bench");
        scenario::GameSession session(options(data));
        state.counters["scene_load_ms"] = enterLargestLevel(session);
        const double wall = play(session, kSeconds);
        state.SetIterationTime(wall);
        state.counters["x_real_time"] = kSeconds / wall;
        state.counters["game_seconds"] = engine::Time::time();
        if (auto* counter = engine::FindObjectOfType<EnemyCounter>())
            state.counters["people_left"] = counter->me;
    }
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    engine::Logger::setStderrEnabled(true);
}

// Walkers added to the level's people on loops of their own, `shift`
// metres along x from their usual places, the first `falling` of them
// knocked over at once.
void padCrowd(int total, int falling, float shift) {
    auto* counter = engine::FindObjectOfType<EnemyCounter>();
    if (counter == nullptr) return;
    engine::GameObject* people = &counter->gameObject();
    const int present = static_cast<int>(people->children().size());
    for (int i = present; i < total; ++i) {
        const float x = -36.0f + static_cast<float>(i % 12) * 6.0f + shift;
        const float z = -38.0f + static_cast<float>(i / 12) * 0.9f;
        person::Blueprint blueprint;
        blueprint.name = "Extra" + std::to_string(i);
        blueprint.position = {x, 0.0f, z};
        blueprint.path = {{x + 4.0f, 0.0f, z}, {x, 0.0f, z}};
        person::build(blueprint, people);
    }
    int knocked = 0;
    for (const auto& child : people->children()) {
        if (knocked == falling) break;
        if (child->name().rfind("Extra", 0) != 0) continue;
        person::knockOver(*child, 10.0f);  // as hard as the bull's default hit
        ++knocked;
    }
}

void BM_LargestLevelWith200People(benchmark::State& state) {
    engine::Logger::setStderrEnabled(false);
    constexpr double kSeconds = 10.0;
    constexpr int kRuns = 4;
    for (auto _ : state) {
        double wall = 0.0;
        for (int run = 0; run < kRuns; ++run) {
            platform::TemporaryDirectory data("stampede-bench");
            scenario::GameSession session(options(data));
            enterLargestLevel(session);
            padCrowd(200, 30, 0.001f * static_cast<float>(run));
            session.tick(kFrame);
            wall += play(session, kSeconds);
        }
        state.SetIterationTime(wall);
        state.counters["x_real_time_200"] = kRuns * kSeconds / wall;
    }
    engine::Logger::setStderrEnabled(true);
}

BENCHMARK(BM_LargestLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestLevelWith200People)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
