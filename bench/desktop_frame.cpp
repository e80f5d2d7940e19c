// One desktop frame at 1280x720 under SDL's offscreen driver (Mesa's
// llvmpipe where there is no GPU), drawn and finished: the main menu, and
// the gameplay scene at its start, the largest level after a few seconds of
// play, and a crowd of 200 people; and, once, the painting of the levels'
// textures and the people's and the bull's meshes. Counters: draw calls,
// triangles and texture uploads of the frame. Set STAMPEDE_BENCH_LEVEL=N to
// pick the level (ApplicationController.SelectedLevel) of the gameplay frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/DesktopFrame.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "bench/BenchMain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "platform/TemporaryDirectory.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Window.h"
#include "scenes/BullModel.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/PersonLooks.h"
#include "scenes/PersonRig.h"
#include "scenes/WorldTextures.h"

namespace {

using namespace stampede::scenario;

constexpr glm::ivec2 kSize{1280, 720};

Script parse(const std::string& source) {
    ParseResult result = parseScript(source, "bench.txt");
    if (result.error) throw std::logic_error("bench script: " + result.error->message);
    return std::move(result.script);
}

// Draws the loaded scene and its UI once (the first frame uploads what the
// screen needs), then times every further frame and reports its counts.
void measureFrames(benchmark::State& state) {
    std::ostringstream frameErrors;
    stampede::app::DesktopFrame frame(frameErrors);
    const platform::sdl::UiPointer pointer;
    frame.collect(kSize);
    frame.draw(kSize, pointer);  // the first frame uploads what the screen needs
    glFinish();
    platform::sdl::RenderStats last;
    for (auto _ : state) {
        frame.collect(kSize);
        frame.draw(kSize, pointer);
        glFinish();
        last = platform::sdl::renderStats();
    }
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["texture_uploads"] = last.textureUploads;
}

void drawFrames(benchmark::State& state, const std::string& script, bool gameplay,
                std::optional<int> level = std::nullopt) {
    engine::Logger::setStderrEnabled(false);
    auto opened = platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(kSize.x, kSize.y));
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    platform::TemporaryDirectory data("stampede-bench");
    SessionOptions options;
    options.dataDirectory = data.path();
    if (const char* chosen = std::getenv("STAMPEDE_BENCH_LEVEL"); gameplay && chosen != nullptr && !level)
        level = std::atoi(chosen);
    if (level) {
        auto parsed = parseFieldOverride("ApplicationController.SelectedLevel=" + std::to_string(*level));
        if (parsed.value) options.overrides.push_back(*parsed.value);
    }
    GameSession session(std::move(options));
    std::ostringstream out, err;
    if (ScenarioRunner(session, parse(script), RunnerOptions{}, out, err).run() != kPassed) {
        state.SkipWithError(("reaching the screen failed: " + err.str()).c_str());
        return;
    }
    measureFrames(state);
}

void BM_MainMenuFrame(benchmark::State& state) {
    drawFrames(state, "ads admob appOpenId nofill\nwait 7.1\nexpect scene == Mainmenu\n", false);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

void BM_GameplayFrame(benchmark::State& state) {
    drawFrames(state,
               "ads admob appOpenId nofill\nwait 7.1\ncall LoadingController.display Gameplay\nwait 2.1\n"
               "expect scene == Gameplay\n",
               true);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond);

// The largest level (the most people, the most houses) with its shadows, the
// crowd walking and the bull driving itself.
void BM_LargestLevelFrame(benchmark::State& state) {
    drawFrames(
        state,
        "ads admob appOpenId nofill\nads admob test-admob-interstitial-high nofill\n"
        "ads admob test-admob-interstitial-medium nofill\nads admob test-admob-interstitial-low nofill\n"
        "ads pelora init fail\nautopilot on\nwait 7.1\ncall LoadingController.display Gameplay\n"
        "wait 2.1\nexpect scene == Gameplay\nwait 3\n",
        true, stampede::levels::levelCount() - 1);
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMillisecond);

// What the look costs to make, once per run: every surface painted, every
// person's head and the bull's skins (each made on first use and kept).
void BM_PaintingTheLooksOnce(benchmark::State& state) {
    for (auto _ : state) {
        for (int s = 0; s <= static_cast<int>(stampede::levels::Surface::Concrete); ++s)
            benchmark::DoNotOptimize(stampede::levels::texture(static_cast<stampede::levels::Surface>(s)));
        for (std::size_t i = 0; i < stampede::person::kLookCount; ++i) {
            benchmark::DoNotOptimize(stampede::person::headMesh(stampede::person::runnerLook(i).head,
                                                                engine::graphics::Detail::Low));
            benchmark::DoNotOptimize(stampede::person::headMesh(stampede::person::crowdLook(i).head,
                                                                engine::graphics::Detail::Low));
        }
        benchmark::DoNotOptimize(stampede::bull::skinTextures());
    }
}
BENCHMARK(BM_PaintingTheLooksOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

// A level's worth of 3D: 200 walking people (eleven limbs each, low
// detail) on a ground plane, seen from a chase camera's height.
void BM_CrowdOf200Frame(benchmark::State& state) {
    engine::Logger::setStderrEnabled(false);
    auto opened = platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(kSize.x, kSize.y));
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.physics = platform::makeBulletPhysics();
    engine::Runtime runtime(std::move(runtimeOptions));
    runtime.registerScene("Crowd", [](engine::Scene&) {
        auto& ground = engine::GameObject::Create("Ground");
        ground.AddComponent<engine::graphics::MeshFilter>().mesh =
            engine::graphics::makePlane(120.0f, 120.0f, 12);
        ground.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial =
            std::make_shared<engine::graphics::Material>("Grass", glm::vec4(0.35f, 0.6f, 0.3f, 1.0f));
        auto& camera = engine::GameObject::Create("Camera");
        camera.transform().localPosition = {0.0f, 9.0f, -16.0f};
        camera.transform().LookAt({0.0f, 0.0f, 12.0f});
        camera.AddComponent<engine::graphics::Camera>();
        auto& sun = engine::GameObject::Create("Sun");
        sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<engine::graphics::Light>();
        for (int i = 0; i < 200; ++i) {
            stampede::person::Blueprint blueprint;
            blueprint.name = "Person" + std::to_string(i);
            const auto column = static_cast<float>(i % 20), row = static_cast<float>(i / 20);
            blueprint.position = {column * 2.0f - 19.0f, 0.0f, row * 3.0f};
            blueprint.path = {blueprint.position, blueprint.position + glm::vec3(0.0f, 0.0f, 2.0f)};
            stampede::person::build(blueprint);
        }
    });
    runtime.loadFirstScene("Crowd");
    for (int i = 0; i < 30; ++i) runtime.tick(1.0 / 60.0);  // walking, mid-stride
    measureFrames(state);
}
BENCHMARK(BM_CrowdOf200Frame)->Unit(benchmark::kMillisecond);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
