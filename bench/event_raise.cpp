// What raising a static event costs next to calling the same handlers
// through a plain loop of std::function: the price of the immutable,
// compare-and-swap handler list and of skipping destroyed subscribers.
// "ratio" is event time over loop time for the same subscriber count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

class Listener : public engine::Behaviour {
public:
    void onPaused() { ++heard; }
    long heard = 0;
};

engine::Event<> gamePaused;

// N listeners subscribed to `gamePaused`, and the same N calls as std::function s.
struct Subscribers {
    explicit Subscribers(int count) {
        engine::Logger::setStderrEnabled(false);
        runtime = std::make_unique<engine::Runtime>();
        for (int i = 0; i < count; ++i) {
            auto& listener = engine::GameObject::Create("L").AddComponent<Listener>();
            listeners.push_back(&listener);
            gamePaused.subscribe(&listener, &Listener::onPaused);
            plain.emplace_back([target = &listener] { target->onPaused(); });
        }
    }
    ~Subscribers() {
        gamePaused.clear();
        runtime.reset();
    }
    void loop() const {
        for (const auto& call : plain) call();
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::vector<Listener*> listeners;
    std::vector<std::function<void()>> plain;
};

void BM_EventRaise(benchmark::State& state) {
    Subscribers subs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gamePaused.raise();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FunctionLoop(benchmark::State& state) {
    Subscribers subs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        subs.loop();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both, interleaved in batches so they see the same machine state; the
// reported time is that of a batch of raises, the counters give one raise,
// one loop and their ratio.
void BM_RaiseVersusLoop(benchmark::State& state) {
    Subscribers subs(static_cast<int>(state.range(0)));
    constexpr int kBatch = 256;
    using Clock = std::chrono::steady_clock;
    double raiseSeconds = 0.0, loopSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            gamePaused.raise();
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            subs.loop();
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        const double raise = std::chrono::duration<double>(t1 - t0).count();
        raiseSeconds += raise;
        loopSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(raise);
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["raise_ns"] = raiseSeconds / calls * 1e9;
    state.counters["loop_ns"] = loopSeconds / calls * 1e9;
    state.counters["ratio"] = loopSeconds > 0.0 ? raiseSeconds / loopSeconds : 0.0;
}

BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FunctionLoop)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_RaiseVersusLoop)->Arg(1)->Arg(10)->Arg(100)->UseManualTime();

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
