#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "engine/Time.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/LevelFixture.h"

namespace stampede {
namespace {

struct Sample {
    double time;  // seconds after the counter started
    std::string label;
    int wins;
};

struct CountCase {
    const char* name;
    std::vector<float> removals;  // one person per entry, removed at that game time
    std::vector<Sample> samples;
};

class EnemyCounterTiming : public test::LevelFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(EnemyCounterTiming, LabelAndWinFollowTheFiveSecondTicks) {
    const CountCase& c = GetParam();
    engine::Text* label = nullptr;
    loadLevel([&] {
        auto& hud = engine::GameObject::Create("Remaining");
        label = &hud.AddComponent<engine::Text>();
        auto& people = engine::GameObject::Create("People");
        for (std::size_t i = 0; i < c.removals.size(); ++i) {
            auto& person = engine::GameObject::Create("Person" + std::to_string(i), &people);
            engine::Object::Destroy(&person, c.removals[i]);
        }
        people.AddComponent<EnemyCounter>().EnemyRemaining = label;
    });
    step();  // the counter starts with the first frame
    const double start = engine::Time::timeAsDouble();
    for (const Sample& s : c.samples) {
        runUntil(start + s.time);
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        EXPECT_EQ(label->text, s.label);
        EXPECT_EQ(gamesEnded(), s.wins);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyCounterTiming,
    ::testing::Values(
        CountCase{"AllGoneEarly", {1.0f, 2.0f, 3.0f}, {{0.0, "3", 0}, {4.98, "3", 0}, {5.0, "0", 1}}},
        CountCase{"LastGoesAtSeven",
                  {1.0f, 2.0f, 7.0f},
                  {{4.98, "3", 0}, {5.0, "1", 0}, {9.98, "1", 0}, {10.0, "0", 1}}},
        CountCase{"NobodyAtAll", {}, {{0.0, "0", 0}, {4.98, "0", 0}, {5.0, "0", 1}}},
        CountCase{"WinOnlyOnce", {0.5f}, {{5.0, "0", 1}, {60.0, "0", 1}}},
        CountCase{"StillThereKeepsCounting", {100.0f, 100.0f}, {{30.0, "2", 0}}}),
    [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

class EnemyCounterTest : public test::LevelFixture {};

TEST_F(EnemyCounterTest, TheWinComesThroughTheGameController) {
    EnemyCounter* counter = nullptr;
    loadLevel([&] { counter = &engine::GameObject::Create("People").AddComponent<EnemyCounter>(); });
    step();
    runUntil(engine::Time::timeAsDouble() + 5.0);
    EXPECT_TRUE(winShown());
    EXPECT_FALSE(lossShown());
    EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEOVER);
    EXPECT_TRUE(counter->finished());
    EXPECT_FALSE(counter->EnemyDefeated);
}

}  // namespace
}  // namespace stampede
