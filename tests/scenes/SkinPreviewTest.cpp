#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/RectLayout.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/SceneHarness.h"
#include "scenes/SkinPreview.h"
#include "ui/MainMenuController.h"

namespace stampede {
namespace {

using Rect = engine::RectLayout::Rect;

bool contains(const Rect& r, glm::vec2 point) {
    return point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
}

// The real main menu with its inventory open, as a player opens it.
class SkinPreviewTest : public test::GameSceneTest {
protected:
    void openInventory() {
        startAtSplash();
        advance(7.1);
        ASSERT_EQ(activeScene(), "Mainmenu");
        ASSERT_EQ(press("HomePanel/InventoryButton"), "");
        step();
    }

    // Where a world point shows on the 1920 x 1080 reference screen.
    glm::vec2 onScreen(const engine::graphics::Camera& camera, glm::vec3 world) const {
        const auto size = engine::RectLayout::kReferenceScreen;
        const glm::vec4 clip =
            camera.projectionMatrix(size.x / size.y) * camera.viewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x + 1.0f) / 2.0f * size.x, (1.0f - ndc.y) / 2.0f * size.y};
    }

    std::string shownSkin() { return object("PreviewStage/Bull").GetComponent<SkinPreview>()->shownSkin(); }
};

TEST_F(SkinPreviewTest, TheBullStandsInThePanelsWindowFromEveryAngleOfThePivot) {
    openInventory();
    const MainMenuController* menu = MainMenuController::instance();
    ASSERT_NE(menu, nullptr);
    const engine::graphics::Camera* camera = menu->MyCamera.get();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(engine::graphics::Camera::main(), camera);
    const Rect window = object("InventoryPanel/Preview").GetComponent<engine::RectLayout>()->screenRect();
    // The bull's feet, middle and horn tips, standing at the stage's centre.
    const glm::vec3 base = object("PreviewStage/Bull").transform().position();
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        object("PreviewPivot").transform().setLocalEulerAngles({0.0f, turn, 0.0f});
        for (float height : {0.0f, 1.1f, 2.1f}) {
            const glm::vec2 point = onScreen(*camera, base + glm::vec3(0.0f, height, 0.0f));
            EXPECT_TRUE(contains(window, point)) << "turned " << turn << ", " << height << " m up";
        }
    }
    // No piece of the panel's background covers the window.
    const glm::vec2 middle{window.x + window.width / 2, window.y + window.height / 2};
    for (const auto& piece : object("InventoryPanel/Background").children()) {
        const Rect covered = piece->GetComponent<engine::RectLayout>()->screenRect();
        EXPECT_FALSE(contains(covered, middle)) << piece->name();
        EXPECT_FALSE(contains(covered, {window.x + 2, window.y + 2})) << piece->name();
    }
}

TEST_F(SkinPreviewTest, TheBullWearsTheLookedAtSlotsSkinAndALockedOneIsNeverStored) {
    openInventory();
    EXPECT_EQ(shownSkin(), levels::skins()[0].name);
    for (int slot : {1, 3, 0, 2}) {
        ASSERT_EQ(press("InventoryPanel/Slots/Slot" + std::to_string(slot)), "");
        step();
        EXPECT_EQ(shownSkin(), levels::skins()[static_cast<std::size_t>(slot)].name) << "slot " << slot;
    }
    // Back to the owned skin once the look is cancelled; nothing reached "BullSkin".
    ASSERT_EQ(press("InventoryPanel/CancelButton"), "");
    step();
    EXPECT_EQ(shownSkin(), levels::skins()[0].name);
    EXPECT_FALSE(engine::Preferences::HasKey(prefkeys::kBullSkin));
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(SkinPreviewTest, OnOpeningTheFocusedSlotShowsRatherThanTheStoredSkin) {
    engine::Preferences::SetInt(prefkeys::kBullSkin, 4);
    engine::Preferences::SetInt(prefkeys::inventoryItemUnlocked(2), 1);
    engine::Preferences::SetInt(prefkeys::kLastSelectedInventoryItem, 2);
    openInventory();
    // The slot in focus, not the stored skin, is what the preview shows.
    EXPECT_EQ(shownSkin(), levels::skins()[2].name);
    EXPECT_EQ(engine::Preferences::GetInt(prefkeys::kBullSkin, -1), 4);
}

}  // namespace
}  // namespace stampede
