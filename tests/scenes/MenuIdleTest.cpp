#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/TraceListener.h"
#include "scenes/SceneHarness.h"

namespace stampede {
namespace {

class PreferenceWrites : public engine::TraceListener {
public:
    void preferenceWritten(const std::string& key, const engine::PreferenceValue* /*value*/) override {
        keys.push_back(key);
    }
    std::vector<std::string> keys;
};

// Every preference write is a commit to the save file, so a screen the player
// only looks at must write nothing, however long it stays up.
class MenuIdleTest : public test::GameSceneTest {};

TEST_F(MenuIdleTest, ScreensThePlayerOnlyLooksAtWriteNothing) {
    startAtSplash();
    advance(7.1);
    ASSERT_EQ(activeScene(), "Mainmenu");
    for (const char* button : {"", "HomePanel/InventoryButton"}) {
        if (*button != '\0') {
            ASSERT_EQ(press(button), "");
            step();
        }
        PreferenceWrites writes;
        const engine::Subscription watching = runtime().subscribeTrace(writes);
        advance(2.0);
        EXPECT_TRUE(writes.keys.empty()) << (*button != '\0' ? button : "home") << " wrote "
                                         << writes.keys.size() << " times, first " << writes.keys.front();
    }
}

}  // namespace
}  // namespace stampede
