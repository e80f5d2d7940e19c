#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "scenes/SceneHarness.h"
#include "support/PreferenceWrites.h"

namespace stampede {
namespace {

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
        test::PreferenceWrites writes;
        const engine::Subscription watching = runtime().subscribeTrace(writes);
        advance(2.0);
        EXPECT_TRUE(writes.seen.empty()) << (*button != '\0' ? button : "home") << " wrote "
                                         << writes.seen.size() << " times, first " << writes.seen.front();
    }
}

}  // namespace
}  // namespace stampede
