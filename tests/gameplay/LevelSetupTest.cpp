#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "gameplay/InventoryManager.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/LevelManager.h"
#include "gameplay/MyGamePlay.h"
#include "gameplay/ScriptLocalization.h"

namespace stampede {
namespace {

class LevelSetupTest : public test::LevelFixture {
protected:
    // Three inactive levels, each with a start point at (10 i, 0, 5) turned
    // by 30 i degrees; level `withoutStart` has no children.
    void buildLevels(int withoutStart = -1) {
        loadLevel([&] {
            bull = &engine::GameObject::Create("Bull");
            bull->transform().localPosition = {-1.0f, -1.0f, -1.0f};
            game = &engine::GameObject::Create("GamePlay").AddComponent<MyGamePlay>();
            game->Player = bull;
            for (int i = 0; i < 3; ++i) {
                auto& level = engine::GameObject::Create("Level" + std::to_string(i));
                if (i != withoutStart) {
                    auto& start = engine::GameObject::Create("Start", &level);
                    start.transform().localPosition = {10.0f * static_cast<float>(i), 0.0f, 5.0f};
                    start.transform().localRotation =
                        glm::angleAxis(glm::radians(30.0f * static_cast<float>(i)), glm::vec3(0, 1, 0));
                }
                level.SetActive(false);
                levels.push_back(&level);
                game->Levels.push_back(&level);
            }
        });
        step();
    }
    std::vector<bool> activeLevels() const {
        std::vector<bool> active;
        for (engine::GameObject* level : levels) active.push_back(level->activeSelf());
        return active;
    }

    engine::GameObject* bull = nullptr;
    MyGamePlay* game = nullptr;
    std::vector<engine::GameObject*> levels;
};

struct ChoiceCase {
    std::int32_t selected;
    std::size_t played;
    std::size_t errors;
};

TEST_F(LevelSetupTest, TheSelectedLevelIsActivatedAndTheBullStandsOnItsStart) {
    for (const ChoiceCase& c : std::vector<ChoiceCase>{{2, 2, 0}, {0, 0, 0}, {3, 2, 1}, {-1, 2, 1}}) {
        SCOPED_TRACE("SelectedLevel " + std::to_string(c.selected));
        levels.clear();
        log().clear();
        ApplicationController::SelectedLevel = c.selected;
        buildLevels();
        std::vector<bool> expected(3, false);
        expected[c.played] = true;
        EXPECT_EQ(activeLevels(), expected);
        EXPECT_EQ(game->activeLevel(), levels[c.played]);
        const auto& start = levels[c.played]->children().front()->transform();
        EXPECT_EQ(bull->transform().position(), start.position());
        EXPECT_NEAR(glm::dot(bull->transform().rotation(), start.rotation()), 1.0f, 1e-6f);
        EXPECT_EQ(errorLines().size(), c.errors);
    }
}

TEST_F(LevelSetupTest, ALevelWithoutAStartPointLeavesTheBullWhereItWas) {
    ApplicationController::SelectedLevel = 1;
    buildLevels(1);
    EXPECT_TRUE(levels[1]->activeSelf());
    EXPECT_EQ(bull->transform().position(), glm::vec3(-1.0f));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("Level1"), std::string::npos);
}

TEST_F(LevelSetupTest, NoLevelsChangesNothing) {
    loadLevel([&] { engine::GameObject::Create("GamePlay").AddComponent<MyGamePlay>(); });
    step();
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(LevelSetupTest, ThePauseButtonPausesTheGame) {
    buildLevels();
    game->PauseButton();
    EXPECT_EQ(GameController::gameStatus(), GameStatus::PAUSED);
    EXPECT_EQ(GameController::gamePaused.raiseCount(), 1u);
}

TEST_F(LevelSetupTest, LevelManagerOnlyActivatesTheChosenLevel) {
    ApplicationController::SelectedLevel = 5;
    std::vector<engine::GameObject*> own;
    loadLevel([&] {
        auto& manager = engine::GameObject::Create("Levels").AddComponent<LevelManager>();
        for (int i = 0; i < 2; ++i) {
            auto& level = engine::GameObject::Create("Level" + std::to_string(i));
            level.SetActive(false);
            own.push_back(&level);
            manager.Levels.push_back(&level);
        }
    });
    step();
    EXPECT_FALSE(own[0]->activeSelf());
    EXPECT_TRUE(own[1]->activeSelf()) << "past the end: the last level";
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(LevelSetupTest, InventoryManagerShowsThePictureOfTheChosenSlot) {
    for (const auto& choice : std::vector<std::pair<int, std::string>>{{1, "skin1"}, {9, "before"}}) {
        // Named one by one: lambdas cannot capture structured bindings with Clang 14 (the web build).
        const int slot = choice.first;
        const std::string& sprite = choice.second;
        engine::Image* image = nullptr;
        loadLevel([&] {
            DataController::setLastSelectedInventoryItem(slot);
            auto& go = engine::GameObject::Create("Preview");
            image = &go.AddComponent<engine::Image>();
            image->sprite = "before";
            auto& inventory = go.AddComponent<InventoryManager>();
            inventory.TestImage = image;
            inventory.Items = {"skin0", "skin1", "skin2"};
        });
        step();
        EXPECT_EQ(image->sprite, sprite) << "slot " << slot;
    }
}

TEST(ScriptLocalizationTest, HasTheLevelTitleAndGivesTermsBackUnchanged) {
    EXPECT_EQ(ScriptLocalization::LevelTitle(), "Level : ");
    EXPECT_EQ(ScriptLocalization::Get("Coins"), "Coins");
}

}  // namespace
}  // namespace stampede
