// The desktop game: SDL window, the frame loop on the real clock, and the
// screenshot path that draws the same frame without a display.
#include "app/Desktop.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/DesktopFrame.h"
#include "app/GameSession.h"
#include "app/OutputTargets.h"
#include "app/RunSetup.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "platform/DataDirectory.h"
#include "platform/sdl/Browser.h"
#include "platform/sdl/DesktopEvents.h"
#include "platform/sdl/Icon.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/MixerAudioOutput.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/Window.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::app {
namespace {

int fail(std::ostream& err, const std::string& message) {
    err << "stampede: " << message << '\n';
    return 1;
}

int refuse(std::ostream& err, const std::string& message) {
    err << "stampede: " << message << '\n';
    return scenario::kScriptError;
}

}  // namespace

int runDesktop(const CommandLine& options, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    platform::sdl::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    auto opened = platform::sdl::Window::open(windowOptions);
    if (!opened.window) return fail(err, opened.error);
    platform::sdl::Window& window = *opened.window;

    const SaveDirectory saves = chooseSaveDirectory(options, nullptr, err);
    RunOutputs outputs;
    if (auto problem = openRunOutputs(options, saves.path, outputs)) return refuse(err, *problem);
    scenario::SessionOptions session = sessionOptions(options, saves.path, outputs);
    auto sound = platform::sdl::MixerAudioOutput::open();
    if (sound.output) {
        session.audio = std::move(sound.output);
    } else {
        err << "stampede: " << sound.error << '\n';
    }

    scenario::GameSession game(std::move(session));
    engine::Runtime& runtime = game.runtime();
    if (options.ads) applyAdsChoice(*options.ads, runtime);
    DesktopFrame frame(err);
    platform::sdl::InputRouter router(runtime.input());
    router.setOverlay(
        [&frame](float x, float y, bool down) { return frame.ads().pointer(x, y, down, frame.scale()); });
    out << "stampede: " << window.rendererName() << '\n';

    game.start();
    if (auto problem = game.overrideError()) return fail(err, *problem);
    frame.collect(window.drawableSize());
    platform::sdl::RealClock clock;
    platform::sdl::Browser browser;
    const auto adOnScreen = [] { return sdk::Networks::shownAd().has_value(); };
    for (std::int64_t frameCount = 0; !options.frames || frameCount < *options.frames; ++frameCount) {
        const glm::ivec2 size = window.drawableSize();
        router.setUi(&frame.ui());
        router.setWindowSize(size.x, size.y);
        const platform::sdl::WindowRequests requests = platform::sdl::pumpEvents(window, router, adOnScreen);
        if (requests.quit) break;
        const double seconds = clock.lap();
        game.tick(seconds);
        browser.openNew(runtime.application().openedUrls, out, err);
        platform::sdl::applyCursor(runtime.input());
        frame.ads().update();
        frame.setFrameSeconds(seconds);
        frame.collect(size);
        frame.draw(size, router.pointer());
        window.swap();
        if (frameCount == 0) {
            const std::chrono::duration<double> firstFrame = std::chrono::steady_clock::now() - started;
            out << "stampede: first frame " << static_cast<int>(firstFrame.count() * 1000.0)
                << " ms after start\n";
        }
        if (engine::Application::quitRequested()) break;
    }
    // The session closes the save store on the way out.
    if (auto problem = traceWriteProblem(options, outputs)) return fail(err, *problem);
    return 0;
}

int writeIcon(const CommandLine& options, std::ostream& out, std::ostream& err) {
    constexpr int kIconSize = 256;
    const std::string& file = *options.icon;
    std::vector<std::filesystem::path> saves{platform::playerDataDirectory()};
    if (options.dataDirectory) saves.emplace_back(*options.dataDirectory);
    if (auto problem = outputTargetProblem({"--icon", file, true}, std::nullopt, saves))
        return refuse(err, *problem);
    if (auto problem = platform::sdl::savePng(platform::sdl::drawIcon(kIconSize), file))
        return fail(err, *problem);
    out << "wrote " << file << " (" << kIconSize << "x" << kIconSize << ")\n";
    return 0;
}

int runScreenshot(const CommandLine& options, const std::optional<scenario::Script>& script,
                  std::ostream& out, std::ostream& err) {
    // A picture never touches the player's own saves.
    const SaveDirectory saves = chooseSaveDirectory(options, "stampede-screenshot", err);
    RunOutputs outputs;
    if (auto problem = openRunOutputs(options, saves.path, outputs)) return refuse(err, *problem);
    if (auto problem = outputTargetProblem({"--screenshot", *options.screenshot, true}, options.script,
                                           protectedSaveDirectories(saves.path))) {
        return refuse(err, *problem);
    }
    auto opened =
        platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(options.width, options.height));
    if (!opened.window) return fail(err, opened.error);

    int code = 0;
    const glm::ivec2 size{options.width, options.height};
    {
        scenario::GameSession game(sessionOptions(options, saves.path, outputs));
        if (options.ads) applyAdsChoice(*options.ads, game.runtime());
        DesktopFrame frame(err);
        if (script) {
            scenario::RunnerOptions runnerOptions;
            runnerOptions.frameSeconds = options.frameSeconds;
            runnerOptions.windowSize = size;
            scenario::ScenarioRunner runner(game, *script, runnerOptions, out, err);
            code = runner.run();
        } else {
            game.start();
            engine::Screen::setSize(size);
            const double at = options.at.value_or(0.0);
            const auto frames = std::max<long long>(1, std::llround(at / options.frameSeconds));
            for (long long i = 0; i < frames; ++i) {
                game.tick(options.frameSeconds);
                frame.ads().update();
                if (auto problem = game.overrideError()) return fail(err, *problem);
            }
        }
        frame.ads().update();
        frame.collect(size);
        frame.draw(size, platform::sdl::UiPointer());
        const platform::sdl::Pixels pixels = platform::sdl::readFrame(size.x, size.y);
        if (auto problem = platform::sdl::savePng(pixels, *options.screenshot)) return fail(err, *problem);
    }
    if (auto problem = traceWriteProblem(options, outputs)) return fail(err, *problem);
    out << "wrote " << *options.screenshot << " (" << size.x << "x" << size.y << ")\n";
    return code;
}

}  // namespace stampede::app
