#include <gmock/gmock.h>

#include "engine/EngineRegistration.h"
#include "scenes/GameRegistration.h"
#include "sdk/simulated/SdkRegistration.h"

// The main of every test program. STAMPEDE_TEST_LAYERS says how far up the
// program reaches (tests/CMakeLists.txt): it registers those layers, lowest
// first, as the game itself starts, and links nothing above them.
#define STAMPEDE_ENGINE_LAYER 1
#define STAMPEDE_SDK_LAYER 2
#define STAMPEDE_GAME_LAYER 3

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    engine::registerEngine();
#if STAMPEDE_TEST_LAYERS >= STAMPEDE_SDK_LAYER
    stampede::sdk::registerSdk();
#endif
#if STAMPEDE_TEST_LAYERS >= STAMPEDE_GAME_LAYER
    stampede::registerGame();
#endif
    return RUN_ALL_TESTS();
}
