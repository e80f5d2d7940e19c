#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/EngineRegistration.h"
#include "scenes/GameRegistration.h"
#include "sdk/simulated/SdkRegistration.h"

int main(int argc, char** argv) {
    // Every layer describes its classes, lowest first, before any object exists.
    engine::registerEngine();
    stampede::sdk::registerSdk();
    stampede::registerGame();

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return stampede::app::run(arguments, std::cout, std::cerr);
}
