#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/MemoryPreferenceBackend.h"
#include "engine/Preferences.h"
#include "support/EngineFixture.h"
#include "support/PreferenceWrites.h"

namespace {

using engine::Preferences;
using stampede::test::EngineFixture;

class EnginePreferences : public EngineFixture {};

TEST_F(EnginePreferences, GetReturnsTheDefaultWhenAbsentOrOfTheOtherType) {
    EXPECT_EQ(Preferences::GetInt("coins"), 0);
    EXPECT_EQ(Preferences::GetInt("coins", 7), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("sfx", 0.5f), 0.5f);
    EXPECT_FALSE(Preferences::HasKey("coins"));

    Preferences::SetInt("coins", 200);
    Preferences::SetFloat("sfx", 0.25f);
    EXPECT_EQ(Preferences::GetInt("coins", 7), 200);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("sfx", 0.5f), 0.25f);
    // The other type reads as absent, but the key is there.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(Preferences::GetInt("sfx", 3), 3);
    EXPECT_TRUE(Preferences::HasKey("coins"));
    EXPECT_TRUE(Preferences::HasKey("sfx"));

    // Writing the other type replaces the value and its type.
    Preferences::SetFloat("coins", 2.0f);
    EXPECT_EQ(Preferences::GetInt("coins", -1), -1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("coins"), 2.0f);
}

TEST_F(EnginePreferences, DeleteKeyAndDeleteAllRemoveValues) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetInt("b", 9), 9);
}

TEST_F(EnginePreferences, EverySetIsWrittenThroughAtOnceWithoutSave) {
    Preferences::SetInt("lastSelectedGameMode", 2);
    Preferences::SetFloat("music", 0.75f);
    auto& backend = dynamic_cast<engine::MemoryPreferenceBackend&>(runtime().preferences());
    ASSERT_EQ(backend.contents().count("lastSelectedGameMode"), 1u);
    EXPECT_EQ(std::get<std::int32_t>(backend.contents().at("lastSelectedGameMode")), 2);
    EXPECT_FLOAT_EQ(std::get<float>(backend.contents().at("music")), 0.75f);
    Preferences::Save();  // harmless
    EXPECT_EQ(backend.contents().size(), 2u);
}

TEST_F(EnginePreferences, KeysAreExactAndValuesKeepTheirExtremes) {
    Preferences::SetInt("Level", std::numeric_limits<int>::min());
    Preferences::SetInt("level", std::numeric_limits<int>::max());
    Preferences::SetInt("", 5);
    Preferences::SetFloat("tiny", 1e-30f);
    EXPECT_EQ(Preferences::GetInt("Level"), std::numeric_limits<int>::min());
    EXPECT_EQ(Preferences::GetInt("level"), std::numeric_limits<int>::max());
    EXPECT_EQ(Preferences::GetInt(""), 5);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("tiny"), 1e-30f);
    EXPECT_FALSE(Preferences::HasKey("level "));
}

TEST_F(EnginePreferences, WritesAndDeletesAreTraced) {
    stampede::test::PreferenceWrites recorder;
    runtime().addTraceListener(&recorder);
    Preferences::SetInt("coins", 1);
    Preferences::SetFloat("sfx", 1.0f);
    Preferences::DeleteKey("coins");
    runtime().removeTraceListener(&recorder);
    Preferences::SetInt("coins", 2);
    EXPECT_THAT(recorder.seen, ::testing::ElementsAre("coins written", "sfx written", "coins deleted"));
}

// Changes made in a group are told once the outermost group has handed
// them to the store, in the order they were made.
TEST_F(EnginePreferences, AGroupIsToldWhenItEnds) {
    stampede::test::PreferenceWrites recorder;
    runtime().addTraceListener(&recorder);
    {
        const Preferences::Group outer;
        Preferences::SetInt("InventoryItemUnlocked1", 1);
        {
            const Preferences::Group inner;
            Preferences::SetInt("coins", 0);
        }
        EXPECT_TRUE(recorder.seen.empty());
        EXPECT_EQ(Preferences::GetInt("coins", -1), 0);
        Preferences::DeleteKey("gold");
    }
    runtime().removeTraceListener(&recorder);
    EXPECT_THAT(recorder.seen,
                ::testing::ElementsAre("InventoryItemUnlocked1 written", "coins written", "gold deleted"));
}

// A fresh runtime starts with an empty store.
TEST_F(EnginePreferences, EachTestStartsWithAnEmptyStore) {
    Preferences::SetInt("coins", 1);
    shutDownRuntime();
    engine::Runtime fresh;
    EXPECT_FALSE(Preferences::HasKey("coins"));
}

}  // namespace
