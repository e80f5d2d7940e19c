// One frame of a scene of 10,000 behaviours whose Update does nothing: the
// frame loop's own cost per behaviour ("per_behaviour", in seconds).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchMain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

class Idle : public engine::Behaviour {
protected:
    void Update() override {}
};

constexpr int kBehaviours = 10000;

struct IdleScene {
    IdleScene() {
        engine::Logger::setStderrEnabled(false);
        runtime = std::make_unique<engine::Runtime>();
        runtime->registerScene("Idle", [](engine::Scene&) {
            for (int i = 0; i < kBehaviours; ++i) engine::GameObject::Create("Idle").AddComponent<Idle>();
        });
        runtime->loadFirstScene("Idle");
        runtime->tick(0.0);  // every Start done
    }
    std::unique_ptr<engine::Runtime> runtime;
};

void perBehaviour(benchmark::State& state) {
    state.counters["per_behaviour"] = benchmark::Counter(
        kBehaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A frame of 1/60 s: Update and LateUpdate for everyone, and a fixed step
// in five frames out of six.
void BM_Frame(benchmark::State& state) {
    IdleScene scene;
    for (auto _ : state) scene.runtime->tick(1.0 / 60.0);
    perBehaviour(state);
}

// A frame too short for any fixed step: the Update and LateUpdate passes only.
void BM_FrameWithoutFixedStep(benchmark::State& state) {
    IdleScene scene;
    for (auto _ : state) scene.runtime->tick(0.0);
    perBehaviour(state);
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
