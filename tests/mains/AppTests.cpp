#include <gmock/gmock.h>

#include "engine/EngineRegistration.h"
#include "scenes/GameRegistration.h"
#include "sdk/simulated/SdkRegistration.h"

// Every layer registered, lowest first, as the game itself starts.
int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    engine::registerEngine();
    stampede::sdk::registerSdk();
    stampede::registerGame();
    return RUN_ALL_TESTS();
}
