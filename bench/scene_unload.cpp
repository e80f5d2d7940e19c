// Unloading a level full of people: the frame that loads the next scene
// takes every object of the old one away (OnDisable, OnDestroy, the physics
// world's bodies, colliders and joints). The cost must grow with the number
// of objects, not with its square.
//
// BM_SceneUnload/people:N
//   unload_ms_N        milliseconds the unloading frame takes beyond an
//                      ordinary frame of the same scene (mean of the runs;
//                      *_min and *_max give the spread)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Collider.h"
#include "platform/bullet/BulletPhysics.h"
#include "scenes/PersonRig.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace person = stampede::person;

constexpr double kFrame = 1.0 / 60.0;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void buildLevel(int people) {
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<engine::physics::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    engine::GameObject& crowd = engine::GameObject::Create("People");
    for (int i = 0; i < people; ++i) {
        person::Blueprint blueprint;
        blueprint.name = "Person" + std::to_string(i);
        blueprint.position = {static_cast<float>(i % 30) * 3.0f - 45.0f, 0.0f,
                              static_cast<float>(i / 30) * 3.0f};
        blueprint.path = {blueprint.position, blueprint.position + glm::vec3(2, 0, 0)};
        person::build(blueprint, &crowd);
    }
}

void BM_SceneUnload(benchmark::State& state) {
    const auto people = static_cast<int>(state.range(0));
    engine::Logger::setStderrEnabled(false);
    double total = 0.0;
    double fewest = 1e9;
    double most = 0.0;
    int runs = 0;
    for (auto _ : state) {
        engine::RuntimeOptions options;
        options.physics = platform::makeBulletPhysics();
        engine::Runtime runtime(std::move(options));
        runtime.registerScene("Level", [&](engine::Scene&) { buildLevel(people); });
        runtime.registerScene("Empty", [](engine::Scene&) {});
        runtime.loadFirstScene("Level");
        for (int i = 0; i < 30; ++i) runtime.tick(kFrame);
        double ordinary = 0.0;
        for (int i = 0; i < 10; ++i) ordinary += millisecondsOf([&] { runtime.tick(kFrame); }) / 10.0;
        engine::SceneManager::LoadScene("Empty");
        const double unloading = millisecondsOf([&] { runtime.tick(kFrame); }) - ordinary;
        total += unloading;
        fewest = std::min(fewest, unloading);
        most = std::max(most, unloading);
        ++runs;
    }
    const std::string name = "unload_ms_" + std::to_string(people);
    state.counters[name] = total / runs;
    state.counters[name + "_min"] = fewest;
    state.counters[name + "_max"] = most;
    engine::Logger::setStderrEnabled(true);
}

BENCHMARK(BM_SceneUnload)
    ->ArgName("people")
    ->Arg(230)
    ->Arg(830)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
