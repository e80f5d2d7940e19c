#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"
#include "ui/LevelMenuController.h"
#include "ui/ModeSelectController.h"

namespace stampede {
namespace {

// Five level buttons with their lock markers, the store, and the three
// animated parts of the panel's entrance.
class LevelMenuTest : public test::EngineFixture {
protected:
    static constexpr int kLevels = 5;

    void SetUp() override {
        EngineFixture::SetUp();
        loadScene("Menu", [this](engine::Scene&) {
            auto& root = engine::GameObject::Create("Menu");
            root.AddComponent<engine::Canvas>();
            store = &root.AddComponent<DataController>();
            levels = &root.AddComponent<LevelMenuController>();
            for (int k = 0; k < kLevels; ++k) {
                auto& button = engine::GameObject::Create("Level" + std::to_string(k), &root);
                levels->levelButtons.emplace_back(&button.AddComponent<engine::Button>());
                levels->lockButtons.emplace_back(&engine::GameObject::Create("Lock", &button));
            }
            levels->LevelSelectionBGAnimator =
                &engine::GameObject::Create("Background", &root).AddComponent<engine::Image>();
            levels->ScrollBarAnimator =
                &engine::GameObject::Create("Scroll", &root).AddComponent<engine::Image>();
            levels->LevelSelectionPlayAnimator =
                &engine::GameObject::Create("Play", &root).AddComponent<engine::Image>();
        });
        step();
    }

    // 'o' for an interactable level without a lock marker, 'x' for a locked one.
    std::string buttons() const {
        std::string shown;
        for (int k = 0; k < kLevels; ++k) {
            const bool open = levels->levelButtons[static_cast<std::size_t>(k)]->interactable;
            const bool locked = levels->lockButtons[static_cast<std::size_t>(k)]->activeSelf();
            shown += open && !locked ? 'o' : (!open && locked ? 'x' : '?');
        }
        return shown;
    }
    std::int32_t highlighted() const {
        for (int k = 0; k < kLevels; ++k) {
            if (levels->levelButtons[static_cast<std::size_t>(k)]->isSelected()) return k;
        }
        return -1;
    }
    // Wins levels 0 .. count-1 of `mode` in turn.
    void winLevels(std::int32_t mode, int count) {
        DataController::setLastSelectedGameMode(mode);
        for (int k = 0; k < count; ++k) store->SetUnlockLevel(k);
    }

    DataController* store = nullptr;
    LevelMenuController* levels = nullptr;
};

TEST_F(LevelMenuTest, AFreshInstallOffersLevelZeroOnlyInEveryMode) {
    for (std::int32_t mode : {0, 1}) {
        DataController::setLastSelectedGameMode(mode);
        levels->UnlockingLevel();
        EXPECT_EQ(buttons(), "oxxxx") << "mode " << mode;
        EXPECT_EQ(ApplicationController::SelectedLevel, 0);
        EXPECT_EQ(highlighted(), 0);
    }
}

TEST_F(LevelMenuTest, SelectsTheHighestUnlockedLevelOfTheSavedModeOnly) {
    winLevels(1, 4);
    levels->UnlockingLevel();
    EXPECT_EQ(buttons(), "ooooo");
    EXPECT_EQ(ApplicationController::SelectedLevel, 4);
    EXPECT_EQ(DataController::lastSelectedLevel(), 4);
    EXPECT_EQ(highlighted(), 4);

    DataController::setLastSelectedGameMode(0);
    levels->UnlockingLevel();
    EXPECT_EQ(buttons(), "oxxxx");
    EXPECT_EQ(ApplicationController::SelectedLevel, 0);
}

TEST_F(LevelMenuTest, ARefreshIgnoresWhatWasChosenBefore) {
    winLevels(0, 2);
    levels->UnlockingLevel();
    ApplicationController::SelectedLevel = 0;
    DataController::setLastSelectedLevel(0);
    levels->UnlockingLevel();
    EXPECT_EQ(ApplicationController::SelectedLevel, 2);
    EXPECT_EQ(buttons(), "oooxx");
}

TEST_F(LevelMenuTest, WithoutLevelButtonsTheRefreshReportsAndLeavesTheSelection) {
    levels->levelButtons.clear();
    ApplicationController::SelectedLevel = 3;
    levels->UnlockingLevel();
    EXPECT_EQ(ApplicationController::SelectedLevel, 3);
    EXPECT_EQ(errorLines().size(), 1u);
}

struct CustomCase {
    std::int32_t unlock;
    std::string expected;  // mode 1's buttons afterwards
};

class CustomUnlocking : public LevelMenuTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomUnlocking, SavesTheModeAndOpensLevelsZeroToTheCount) {
    levels->customMode = 1;
    levels->customLevelUnlock = GetParam().unlock;
    levels->CustomLevelUnlocking();
    EXPECT_EQ(DataController::lastSelectedGameMode(), 1);
    levels->UnlockingLevel();
    EXPECT_EQ(buttons(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, CustomUnlocking,
                         ::testing::Values(CustomCase{0, "oxxxx"}, CustomCase{3, "oooox"}));

// The scroll bar and the play button wait 3.5 s of real time, whatever the
// game's time scale.
TEST_F(LevelMenuTest, TheEntranceWaitsInRealTime) {
    levels->ScrollBarAnimator->setEnabled(false);
    levels->AnimateLevelSelection();
    EXPECT_TRUE(levels->LevelSelectionBGAnimator->enabled());
    EXPECT_FALSE(levels->ScrollBarAnimator->gameObject().activeSelf());
    EXPECT_FALSE(levels->LevelSelectionPlayAnimator->gameObject().activeSelf());
    engine::Time::setTimeScale(0.0f);
    advance(3.4);
    EXPECT_FALSE(levels->ScrollBarAnimator->gameObject().activeSelf());
    advance(0.2);
    EXPECT_TRUE(levels->ScrollBarAnimator->gameObject().activeSelf());
    EXPECT_TRUE(levels->ScrollBarAnimator->enabled());
    EXPECT_TRUE(levels->LevelSelectionPlayAnimator->gameObject().activeSelf());
}

TEST_F(LevelMenuTest, PressingAModeSavesItAndLeavesTheLevelsAsTheyWere) {
    auto& modes = levels->gameObject().AddComponent<ModeSelectController>();
    winLevels(1, 2);
    DataController::setLastSelectedGameMode(0);
    levels->UnlockingLevel();
    modes.ModeSelectOnBtnClick(1);
    EXPECT_EQ(DataController::lastSelectedGameMode(), 1);
    EXPECT_EQ(buttons(), "oxxxx");
}

}  // namespace
}  // namespace stampede
