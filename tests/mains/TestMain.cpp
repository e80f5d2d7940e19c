#include <gmock/gmock.h>

#include "engine/EngineRegistration.h"
#include "scenes/GameRegistration.h"
#include "sdk/simulated/SdkRegistration.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define STAMPEDE_LEAK_CHECK_AT_END 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define STAMPEDE_LEAK_CHECK_AT_END 1
#endif
#endif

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
    const int result = RUN_ALL_TESTS();
#if defined(STAMPEDE_LEAK_CHECK_AT_END)
    // LeakSanitizer's own check at exit stops every thread while the GL
    // driver's worker threads are shutting down, and now and then its tracer
    // crashes on one that is half gone, failing a test that passed. Checked
    // here, with every thread still idle, the same leaks are found and the
    // check at exit is skipped.
    __lsan_do_leak_check();
#endif
    return result;
}
