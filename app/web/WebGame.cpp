#include "app/web/WebGame.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <variant>

#include "app/DesktopFrame.h"
#include "app/GameSession.h"
#include "app/Observation.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "engine/Runtime.h"
#include "platform/sdl/Browser.h"
#include "platform/sdl/DesktopEvents.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/MixerAudioOutput.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/web/PageEvents.h"
#include "platform/web/PageLifecycle.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::app {
namespace {

bool adOnScreen() { return sdk::Networks::shownAd().has_value(); }

platform::sdl::Window::Opened openCanvas() {
    platform::sdl::WindowOptions options;
    options.highDpi = true;
    return platform::sdl::Window::open(options);
}

}  // namespace

struct WebGame::Parts {
    Parts(std::unique_ptr<platform::sdl::Window> opened, scenario::SessionOptions session, std::ostream& out,
          std::ostream& err)
        : window(std::move(opened)),
          game(std::move(session)),
          frame(err),
          router(game.runtime().input()),
          lifecycle(adOnScreen),
          out(out),
          err(err) {}

    std::unique_ptr<platform::sdl::Window> window;
    scenario::GameSession game;
    DesktopFrame frame;
    platform::sdl::InputRouter router;
    platform::web::PageLifecycle lifecycle;
    platform::sdl::RealClock clock;
    // Rate us: the store's page in a new tab.
    platform::sdl::Browser browser;
    std::ostream& out;
    std::ostream& err;
    std::int64_t frames = 0;
    // Answers the page's queries; it runs no script.
    scenario::Script noScript;
    std::ostringstream queryOutput;
    std::unique_ptr<scenario::ScenarioRunner> queries;
};

WebGame::WebGame(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
WebGame::~WebGame() = default;

std::unique_ptr<WebGame> WebGame::open(const std::string& saves, const std::string& problem,
                                       std::ostream& out, std::ostream& err) {
    auto opened = openCanvas();
    if (!opened.window) {
        err << "stampede: " << opened.error << '\n';
        return nullptr;
    }
    platform::sdl::fitCanvasToPage(*opened.window);
    scenario::SessionOptions session;
    session.dataDirectory = saves;
    // The browser lets sound start only after the player's first touch or
    // click; SDL resumes it then, at the volumes the game has set by then.
    auto sound = platform::sdl::MixerAudioOutput::open();
    if (sound.output) {
        session.audio = std::move(sound.output);
    } else {
        err << "stampede: " << sound.error << '\n';
    }
    if (!problem.empty()) err << "stampede: " << problem << '\n';

    auto parts = std::make_unique<Parts>(std::move(opened.window), std::move(session), out, err);
    Parts& p = *parts;
    p.router.setOverlay(
        [&p](float x, float y, bool down) { return p.frame.ads().pointer(x, y, down, p.frame.scale()); });
    p.queries = std::make_unique<scenario::ScenarioRunner>(p.game, p.noScript, scenario::RunnerOptions{},
                                                           p.queryOutput, p.queryOutput);
    out << "stampede: " << p.window->rendererName() << '\n';
    p.game.start();
    if (auto overrideProblem = p.game.overrideError()) err << "stampede: " << *overrideProblem << '\n';
    p.frame.collect(p.window->drawableSize());
    return std::unique_ptr<WebGame>(new WebGame(std::move(parts)));
}

void WebGame::frame() {
    Parts& p = *parts_;
    platform::sdl::fitCanvasToPage(*p.window);
    p.lifecycle.update();
    const glm::ivec2 size = p.window->drawableSize();
    p.router.setUi(&p.frame.ui());
    p.router.setWindowSize(size.x, size.y);
    // F1 reaches the engine's input with the other keys: one switch for the overlay and free-look.
    platform::sdl::pumpPageEvents(*p.window, p.router);
    const double seconds = p.clock.lap();
    p.game.tick(seconds);
    p.browser.openNew(p.game.runtime().application().openedUrls, p.out, p.err);
    p.frame.ads().update();
    p.frame.setFrameSeconds(seconds);
    p.frame.collect(size);
    p.frame.draw(size, p.router.pointer());
    if (p.frames++ == 0) {
        // The page's clock starts with its navigation.
        p.out << "stampede: first frame " << static_cast<int>(emscripten_get_now()) << " ms after start\n";
    }
}

std::string WebGame::query(const std::string& text) {
    const scenario::LineParse parsed = scenario::parseLine("print " + text, 1);
    if (!parsed.command) return "error: " + parsed.error.value_or("not a query");
    const scenario::ScenarioRunner::Answer answer =
        parts_->queries->evaluate(std::get<scenario::commands::Print>(parsed.command->body).query);
    if (!answer.value) return "error: " + answer.error;
    return answer.value->shown;
}

}  // namespace stampede::app

namespace stampede::app {

std::string WebGame::where(const std::string& path) {
    Parts& p = *parts_;
    std::optional<platform::sdl::UiRect> rect;
    if (path == "ad close") {
        if (adOnScreen()) rect = TestAdScreen::closeButton(p.frame.scale());
    } else if (const engine::GameObject* object = scenario::findPath(path)) {
        for (const platform::sdl::UiElement& element : p.frame.ui()) {
            if (element.object == object) rect = element.rect;
        }
    }
    if (!rect) return "none";
    const glm::ivec2 size = p.window->size();
    const glm::ivec2 drawable = p.window->drawableSize();
    const float toCssX = drawable.x > 0 ? static_cast<float>(size.x) / static_cast<float>(drawable.x) : 1.0f;
    const float toCssY = drawable.y > 0 ? static_cast<float>(size.y) / static_cast<float>(drawable.y) : 1.0f;
    std::ostringstream text;
    text << (rect->x + rect->width / 2.0f) * toCssX << ' ' << (rect->y + rect->height / 2.0f) * toCssY;
    return text.str();
}

}  // namespace stampede::app
