#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/DataController.h"
#include "engine/GameObject.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace stampede {
namespace {

// Records what the store announces, and what the preferences held at that moment.
class Recorder : public engine::Behaviour {
public:
    std::vector<int> storedCoinsSeen;
    std::vector<float> sfxHeard;
    std::vector<float> musicHeard;
    int goldEvents = 0;
    std::function<void()> onCoins;

    void coins() {
        storedCoinsSeen.push_back(engine::Preferences::GetInt("coins", -12345));
        if (onCoins) onCoins();
    }
    void gold() { ++goldEvents; }
    void sfx(float v) { sfxHeard.push_back(v); }
    void music(float v) { musicHeard.push_back(v); }
};

class DataControllerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene("Store",
                  [](engine::Scene&) { engine::GameObject::Create("Store").AddComponent<DataController>(); });
        recorder = &engine::GameObject::Create("Recorder").AddComponent<Recorder>();
        DataController::coinsChanged.subscribe(recorder, &Recorder::coins);
        DataController::goldChanged.subscribe(recorder, &Recorder::gold);
        DataController::sfxVolumeChanged.subscribe(recorder, &Recorder::sfx);
        DataController::musicVolumeChanged.subscribe(recorder, &Recorder::music);
    }

    DataController& store() { return *DataController::instance(); }

    const std::map<std::string, engine::PreferenceValue>& stored() {
        return dynamic_cast<engine::MemoryPreferenceBackend&>(runtime().preferences()).contents();
    }
    std::optional<engine::PreferenceValue> storedValue(const std::string& key) {
        auto it = stored().find(key);
        if (it == stored().end()) return std::nullopt;
        return it->second;
    }

    Recorder* recorder = nullptr;
};

TEST_F(DataControllerTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(store().coins(), 100);
    EXPECT_EQ(store().golds(), 0);
    EXPECT_EQ(store().sfxVolume(), 1.0f);
    EXPECT_EQ(store().musicVolume(), 1.0f);
    EXPECT_EQ(DataController::lastSelectedGameMode(), 0);
    EXPECT_EQ(DataController::lastSelectedLevel(), 0);
    EXPECT_EQ(DataController::lastSelectedInventoryItem(), 0);
    for (int mode : {0, 1, 3}) {
        DataController::setLastSelectedGameMode(mode);
        EXPECT_TRUE(store().GetUnlockLevel(0)) << "mode " << mode;
        EXPECT_FALSE(store().GetUnlockLevel(1)) << "mode " << mode;
        EXPECT_FALSE(store().GetUnlockLevel(7)) << "mode " << mode;
    }
    EXPECT_TRUE(store().GetUnlockInventoryItem(0));
    EXPECT_FALSE(store().GetUnlockInventoryItem(1));
    // Reading defaults writes nothing but the two always-open unlock keys.
    for (const auto& [key, value] : stored()) {
        EXPECT_TRUE(key == "M0levelUnlocked0" || key == "M1levelUnlocked0" || key == "M3levelUnlocked0" ||
                    key == "InventoryItemUnlocked0" || key == "lastSelectedGameMode")
            << key;
    }
}

TEST_F(DataControllerTest, AddCoinsStoresBeforeRaisingAndReturnsTheNewBalance) {
    EXPECT_EQ(store().AddCoins(200), 300);
    EXPECT_EQ(storedValue("coins"), engine::PreferenceValue{300});
    EXPECT_EQ(recorder->storedCoinsSeen, std::vector<int>{300});
}

TEST_F(DataControllerTest, AddReturnsTheBalanceAfterTheHandlersRan) {
    // A handler that pays a bonus on the first change only.
    recorder->onCoins = [this] {
        recorder->onCoins = nullptr;
        store().AddCoins(5);
    };
    EXPECT_EQ(store().AddCoins(10), 115);
    EXPECT_EQ(storedValue("coins"), engine::PreferenceValue{115});
}

struct Change {
    enum Kind { Add, Remove } kind;
    std::int32_t amount;
};

struct BalanceCase {
    const char* name;
    std::vector<Change> changes;
    std::int32_t expected;
};

class BalanceArithmetic : public DataControllerTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceArithmetic, StoresAndReturnsTheBalance) {
    std::int32_t last = 0;
    for (const Change& change : GetParam().changes) {
        last =
            change.kind == Change::Add ? store().AddCoins(change.amount) : store().RemoveCoins(change.amount);
    }
    EXPECT_EQ(last, GetParam().expected);
    EXPECT_EQ(store().coins(), GetParam().expected);
    EXPECT_EQ(storedValue("coins"), engine::PreferenceValue{GetParam().expected});
    EXPECT_EQ(recorder->storedCoinsSeen.size(), GetParam().changes.size());
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Coins, BalanceArithmetic,
    ::testing::Values(BalanceCase{"RemoveBelowZero", {{Change::Remove, 150}}, -50},
                      BalanceCase{"AddingANegativeAmountLowers", {{Change::Add, -30}}, 70},
                      BalanceCase{"BackAboveZero", {{Change::Remove, 150}, {Change::Add, 80}}, 30},
                      // Balances pin at the int limits instead of wrapping round.
                      BalanceCase{"PinnedAtTheTop", {{Change::Add, kMax}, {Change::Add, 1}}, kMax},
                      BalanceCase{"RemovingTheLowestIntPinsAtTheTop", {{Change::Remove, kMin}}, kMax},
                      BalanceCase{"PinnedAtTheBottom",
                                  {{Change::Remove, kMax}, {Change::Remove, kMax}, {Change::Remove, kMax}},
                                  kMin}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(DataControllerTest, NegativeBalanceIsReadAgainFromThePreferences) {
    store().RemoveCoins(150);
    // Someone else changes the stored value: a negative cache counts as not
    // loaded, so the store reads the preferences again.
    engine::Preferences::SetInt("coins", -70);
    EXPECT_EQ(store().coins(), -70);
    engine::Preferences::SetInt("coins", 40);
    EXPECT_EQ(store().coins(), 40);
    // Now cached: further outside changes are not seen.
    engine::Preferences::SetInt("coins", 9);
    EXPECT_EQ(store().coins(), 40);
}

TEST_F(DataControllerTest, GoldHasItsOwnKeyDefaultAndEvent) {
    EXPECT_EQ(store().AddGold(5), 5);
    EXPECT_EQ(store().RemoveGold(8), -3);
    EXPECT_EQ(storedValue("gold"), engine::PreferenceValue{-3});
    EXPECT_EQ(recorder->goldEvents, 2);
    EXPECT_TRUE(recorder->storedCoinsSeen.empty());
    EXPECT_FALSE(storedValue("coins").has_value());
}

struct VolumeCase {
    const char* name;
    bool readFirst;
    float write;
    bool expectStored;
};

class VolumeWrite : public DataControllerTest,
                    public ::testing::WithParamInterface<std::tuple<VolumeCase, bool /*music*/>> {};

TEST_P(VolumeWrite, ComparesWithTheCacheAsItIs) {
    // Named one by one: lambdas cannot capture structured bindings with Clang 14 (the web build).
    const VolumeCase& c = std::get<0>(GetParam());
    const bool music = std::get<1>(GetParam());
    const std::string key = music ? "music" : "sfx";
    auto read = [&] { return music ? store().musicVolume() : store().sfxVolume(); };
    auto write = [&](float v) { music ? store().setMusicVolume(v) : store().setSfxVolume(v); };
    const auto& heard = music ? recorder->musicHeard : recorder->sfxHeard;
    const auto& other = music ? recorder->sfxHeard : recorder->musicHeard;

    if (c.readFirst) {
        EXPECT_EQ(read(), 1.0f);
    }
    write(c.write);

    if (c.expectStored) {
        EXPECT_EQ(storedValue(key), engine::PreferenceValue{c.write});
        EXPECT_EQ(heard, std::vector<float>{c.write});
        EXPECT_EQ(read(), c.write);
    } else {
        EXPECT_FALSE(storedValue(key).has_value());
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(read(), 1.0f);
    }
    EXPECT_TRUE(other.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, VolumeWrite,
    ::testing::Combine(
        ::testing::Values(
            // Before any read the cache holds the marker, so the stored value is not looked at.
            VolumeCase{"FreshWriteOfTheDefault", false, 1.0f, true},
            VolumeCase{"FreshWriteOfTheMarker", false, -1.0f, false},
            VolumeCase{"SameValueAfterRead", true, 1.0f, false},
            VolumeCase{"NewValueAfterRead", true, 0.5f, true},
            VolumeCase{"NoRangeEnforced", true, 3.0f, true}),
        ::testing::Bool()),
    [](const auto& named) {
        return std::string(std::get<0>(named.param).name) + (std::get<1>(named.param) ? "Music" : "Sfx");
    });

TEST_F(DataControllerTest, LevelUnlocksBelongToTheCurrentMode) {
    DataController::setLastSelectedGameMode(1);
    store().SetUnlockLevel(0);
    EXPECT_EQ(storedValue("M1levelUnlocked1"), engine::PreferenceValue{1});
    EXPECT_TRUE(store().GetUnlockLevel(1));
    DataController::setLastSelectedGameMode(0);
    EXPECT_FALSE(store().GetUnlockLevel(1));
    // Several digits, written plainly after the text.
    DataController::setLastSelectedGameMode(12);
    store().SetUnlockLevel(104);
    EXPECT_TRUE(storedValue("M12levelUnlocked105").has_value());
}

TEST_F(DataControllerTest, UnlockedMeansThePresenceOfTheKeyNotItsValue) {
    engine::Preferences::SetInt("M0levelUnlocked4", 0);
    engine::Preferences::SetInt("InventoryItemUnlocked3", 0);
    EXPECT_TRUE(store().GetUnlockLevel(4));
    EXPECT_TRUE(store().GetUnlockInventoryItem(3));
    store().SetUnlockInventoryItem(2);
    EXPECT_EQ(storedValue("InventoryItemUnlocked2"), engine::PreferenceValue{1});
}

TEST_F(DataControllerTest, QueryingTheFirstLevelOrSlotCreatesItsKey) {
    DataController::setLastSelectedGameMode(2);
    EXPECT_FALSE(storedValue("M2levelUnlocked0").has_value());
    store().GetUnlockLevel(3);
    store().GetUnlockInventoryItem(5);
    EXPECT_FALSE(storedValue("M2levelUnlocked0").has_value());
    EXPECT_FALSE(storedValue("InventoryItemUnlocked0").has_value());

    store().GetUnlockLevel(0);
    store().GetUnlockInventoryItem(0);
    EXPECT_EQ(storedValue("M2levelUnlocked0"), engine::PreferenceValue{1});
    EXPECT_EQ(storedValue("InventoryItemUnlocked0"), engine::PreferenceValue{1});
}

TEST_F(DataControllerTest, LastSelectedLevelFollowsTheModeStoredAtTheMoment) {
    DataController::setLastSelectedLevel(4);
    DataController::setLastSelectedGameMode(1);
    EXPECT_EQ(DataController::lastSelectedLevel(), 0);
    DataController::setLastSelectedLevel(7);
    EXPECT_EQ(storedValue("M0lastSelectedLevel"), engine::PreferenceValue{4});
    EXPECT_EQ(storedValue("M1lastSelectedLevel"), engine::PreferenceValue{7});
    DataController::setLastSelectedGameMode(0);
    EXPECT_EQ(DataController::lastSelectedLevel(), 4);
    DataController::setLastSelectedInventoryItem(3);
    EXPECT_EQ(storedValue("lastSelectedInventoryItem"), engine::PreferenceValue{3});
}

TEST_F(DataControllerTest, AStoreOfTheNextSceneStartsUnloadedAndSeesEveryWrite) {
    store().AddCoins(200);
    store().setSfxVolume(0.25f);
    registerScene("Next",
                  [](engine::Scene&) { engine::GameObject::Create("Store").AddComponent<DataController>(); });
    engine::SceneManager::LoadScene("Next");
    step();
    DataController& fresh = store();
    EXPECT_EQ(fresh.gameObject().scene().name(), "Next");
    EXPECT_EQ(fresh.coins(), 300);
    EXPECT_EQ(fresh.sfxVolume(), 0.25f);
}

TEST_F(DataControllerTest, InspectorReadsAndWritesByGameNames) {
    const engine::ClassInfo* cls = engine::Registry::find("DataController");
    ASSERT_NE(cls, nullptr);
    const engine::FieldInfo* coins = engine::Registry::findField(*cls, "coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->get(&store()), engine::Value{std::int32_t{100}});

    const std::vector<engine::Value> args{std::int32_t{50}};
    EXPECT_EQ(engine::Registry::invoke(store(), "AddCoins", args), engine::Value{std::int32_t{150}});

    const engine::FieldInfo* sfx = engine::Registry::findField(*cls, "sfxVolume");
    ASSERT_TRUE(sfx && sfx->set);
    sfx->set(&store(), engine::Value{0.5f});
    EXPECT_EQ(recorder->sfxHeard, std::vector<float>{0.5f});

    const engine::FieldInfo* mode = engine::Registry::findField(*cls, "lastSelectedGameMode");
    ASSERT_TRUE(mode && mode->set);
    mode->set(nullptr, engine::Value{std::int32_t{2}});
    EXPECT_EQ(storedValue("lastSelectedGameMode"), engine::PreferenceValue{2});
    EXPECT_TRUE(cls->events.count("coinsChanged") && cls->events.count("musicVolumeChanged"));
}

}  // namespace
}  // namespace stampede
