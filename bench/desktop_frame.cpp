// One desktop frame at 1280x720 under SDL's offscreen driver (Mesa's
// llvmpipe where there is no GPU), drawn and finished: the main menu, and
// the gameplay scene at its start. Counters: draw calls, triangles and
// texture uploads of the frame. Set STAMPEDE_BENCH_LEVEL=N to pick the level
// (ApplicationController.SelectedLevel) of the gameplay frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/DesktopFrame.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "platform/headless/TemporaryDirectory.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Window.h"

namespace {

using namespace stampede::scenario;

constexpr glm::ivec2 kSize{1280, 720};

Script parse(const std::string& source) {
    ParseResult result = parseScript(source, "bench.txt");
    if (result.error) throw std::logic_error("bench script: " + result.error->message);
    return std::move(result.script);
}

void drawFrames(benchmark::State& state, const std::string& script, bool gameplay) {
    engine::Logger::setStderrEnabled(false);
    auto opened = platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(kSize.x, kSize.y));
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    platform::headless::TemporaryDirectory data("stampede-bench");
    SessionOptions options;
    options.dataDirectory = data.path();
    if (const char* level = std::getenv("STAMPEDE_BENCH_LEVEL"); gameplay && level != nullptr) {
        auto parsed = parseFieldOverride(std::string("ApplicationController.SelectedLevel=") + level);
        if (parsed.value) options.overrides.push_back(*parsed.value);
    }
    GameSession session(std::move(options));
    std::ostringstream out, err;
    if (ScenarioRunner(session, parse(script), RunnerOptions{}, out, err).run() != kPassed) {
        state.SkipWithError(("reaching the screen failed: " + err.str()).c_str());
        return;
    }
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

}  // namespace

BENCHMARK_MAIN();
