// The browser page's entry: the frame loop belongs to the browser, and the
// game opens once the browser has handed over the saves it keeps.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/web/WebGame.h"
#include "engine/EngineRegistration.h"
#include "platform/web/BrowserSaves.h"
#include "scenes/GameRegistration.h"
#include "sdk/simulated/SdkRegistration.h"

namespace {

constexpr const char* kSaves = "/saves";
std::unique_ptr<stampede::app::WebGame> game;

void frame() {
    if (game) game->frame();
}

void savesReady(int keeping) {
    const auto kept = static_cast<platform::web::SaveKeeping>(keeping);
    game =
        stampede::app::WebGame::open(kSaves, platform::web::saveKeepingProblem(kept), std::cout, std::cerr);
    if (!game) emscripten_cancel_main_loop();
}

}  // namespace

// The page's window hooks: stampede.query("coins"), stampede.where("HomePanel/PlayButton").
extern "C" EMSCRIPTEN_KEEPALIVE const char* stampede_query(const char* text) {
    static std::string answer;
    answer = game ? game->query(text) : "error: the game has not started yet";
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* stampede_where(const char* path) {
    static std::string answer;
    answer = game ? game->where(path) : "none";
    return answer.c_str();
}

int main() {
    // Every layer describes its classes, lowest first, before any object exists.
    engine::registerEngine();
    stampede::sdk::registerSdk();
    stampede::registerGame();
    // The assets and the font are packed into the page's data file there.
    setenv("STAMPEDE_ASSETS", "/assets", 0);
    // Set first: the window's swap interval is the main loop's timing.
    emscripten_set_main_loop(frame, 0, 0);
    platform::web::openBrowserSaves(kSaves, savesReady);
    return 0;
}
