#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SingleInstance.h"
#include "support/EngineFixture.h"

namespace stampede {

enum class GameMode { Classic = 0, Rampage = 1, Night = 5 };

// A controller shaped like the game's: operations of every argument kind,
// fields, a static field and property, a static event.
class RegistryProbe : public engine::SingleInstance<RegistryProbe> {
public:
    static inline int SelectedLevel = 0;
    static inline engine::Event<> gameStarted;
    static int mode() { return storedMode; }
    static void setMode(int m) { storedMode = m; }
    static inline int storedMode = 1;

    int Coins = 10;
    float Speed = 1.5f;
    bool Muted = false;
    std::string Title = "Stampede";
    GameMode Mode = GameMode::Classic;
    engine::Ref<RegistryProbe> Other;
    std::vector<std::string> calls;

    void GameStart() { calls.push_back("GameStart"); }
    void AddCoins(int amount) { Coins += amount; }
    void SetSpeed(float s) { Speed = s; }
    void SetMuted(bool m) { Muted = m; }
    void Rename(std::string t) { Title = std::move(t); }
    void ChooseMode(GameMode m) { Mode = m; }
    void Several(int a, float b, bool c, std::string d) {
        calls.push_back(std::to_string(a) + "/" + std::to_string(b).substr(0, 3) + "/" + (c ? "T" : "F") +
                        "/" + d);
    }
    int Total() const { return Coins * 2; }
    static int Doubled(int x) { return 2 * x; }

    // A property whose setter keeps a rule (clamped, counted), as the save
    // data's volumes do.
    float volume() const { return volume_; }
    void setVolume(float v) {
        volume_ = std::clamp(v, 0.0f, 1.0f);
        ++volumeWrites;
    }
    int volumeWrites = 0;

private:
    float volume_ = 1.0f;
};

// Registered in a base, called through a derived class.
class DerivedProbe : public RegistryProbe {
public:
    void Extra() { calls.push_back("Extra"); }
};

// A test double of a registered class that is not registered itself.
class SpyProbe : public RegistryProbe {};

ENGINE_REGISTER_AS(RegistryProbe, "RegistryProbe") {
    cls.staticReset([] {
        RegistryProbe::SelectedLevel = 0;
        RegistryProbe::storedMode = 1;
    });
    engine::registerEnum<GameMode>("GameMode", {{0, "Classic"}, {1, "Rampage"}, {5, "Night"}});
    cls.base<engine::Behaviour>()
        .operation("GameStart", &RegistryProbe::GameStart)
        .operation("AddCoins", &RegistryProbe::AddCoins)
        .operation("SetSpeed", &RegistryProbe::SetSpeed)
        .operation("SetMuted", &RegistryProbe::SetMuted)
        .operation("Rename", &RegistryProbe::Rename)
        .operation("ChooseMode", &RegistryProbe::ChooseMode)
        .operation("Several", &RegistryProbe::Several)
        .operation("Total", &RegistryProbe::Total)
        .staticOperation("Doubled", &RegistryProbe::Doubled)
        .field("Coins", &RegistryProbe::Coins)
        .field("Speed", &RegistryProbe::Speed)
        .field("Muted", &RegistryProbe::Muted)
        .field("Title", &RegistryProbe::Title)
        .field("Mode", &RegistryProbe::Mode)
        .field("Other", &RegistryProbe::Other)
        .property("Total", &RegistryProbe::Total)
        .property("volume", &RegistryProbe::volume, &RegistryProbe::setVolume)
        .staticField("SelectedLevel", &RegistryProbe::SelectedLevel)
        .staticProperty("lastSelectedGameMode", &RegistryProbe::mode, &RegistryProbe::setMode)
        .staticEvent("gameStarted", RegistryProbe::gameStarted);
}

ENGINE_REGISTER_AS(DerivedProbe, "DerivedProbe") {
    cls.base<RegistryProbe>().operation("Extra", &DerivedProbe::Extra);
}

}  // namespace stampede

namespace {

using engine::GameObject;
using engine::Registry;
using engine::RegistryError;
using engine::Value;
using stampede::GameMode;
using stampede::RegistryProbe;
using stampede::test::EngineFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class EngineRegistry : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        stampede::registerRegistryProbe();
        stampede::registerDerivedProbe();
        probe = &GameObject::Create("Probe").AddComponent<RegistryProbe>();
    }
    Value call(const std::string& op, std::vector<Value> args = {}) {
        return Registry::invoke(*probe, op, args);
    }
    std::string errorOf(const std::string& op, std::vector<Value> args = {}) {
        try {
            call(op, std::move(args));
        } catch (const RegistryError& error) {
            return error.what();
        }
        return "no error";
    }
    RegistryProbe* probe = nullptr;
};

TEST_F(EngineRegistry, OperationsTakeArgumentsOfEveryKind) {
    call("GameStart");
    call("AddCoins", {5});
    call("SetSpeed", {2.5f});
    call("SetSpeed", {3});  // an int is a fine float
    EXPECT_FLOAT_EQ(probe->Speed, 3.0f);
    call("SetMuted", {true});
    call("Rename", {std::string("Bull Run")});
    call("ChooseMode", {engine::EnumValue{"GameMode", 5, "Night"}});
    EXPECT_EQ(probe->Mode, GameMode::Night);
    call("ChooseMode", {1});
    EXPECT_EQ(probe->Mode, GameMode::Rampage);
    call("ChooseMode", {std::string("Classic")});
    EXPECT_EQ(probe->Mode, GameMode::Classic);
    call("Several", {7, 0.5f, false, std::string("x")});
    EXPECT_EQ(probe->Coins, 15);
    EXPECT_TRUE(probe->Muted);
    EXPECT_EQ(probe->Title, "Bull Run");
    EXPECT_THAT(probe->calls, ElementsAre("GameStart", "7/0.5/F/x"));
    EXPECT_EQ(call("Total"), Value(30));
    EXPECT_EQ(call("GameStart"), Value());
    EXPECT_EQ(call("Doubled", {21}), Value(42));
}

struct BadCallCase {
    const char* name;
    std::string operation;
    std::vector<Value> args;
    std::vector<std::string> messageParts;
};

class EngineRegistryBadCall : public EngineRegistry, public ::testing::WithParamInterface<BadCallCase> {};

TEST_P(EngineRegistryBadCall, FailsWithAClearMessageAndChangesNothing) {
    const BadCallCase& c = GetParam();
    const std::string message = errorOf(c.operation, c.args);
    for (const auto& part : c.messageParts) EXPECT_THAT(message, HasSubstr(part));
    EXPECT_EQ(probe->Coins, 10);
    EXPECT_TRUE(probe->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineRegistryBadCall,
    ::testing::Values(
        BadCallCase{"Unknown", "Fly", {}, {"RegistryProbe", "no operation Fly"}},
        BadCallCase{"TooMany", "GameStart", {1}, {"RegistryProbe.GameStart", "takes 0 arguments, got 1"}},
        BadCallCase{"TooFew", "AddCoins", {}, {"RegistryProbe.AddCoins", "takes 1 argument, got 0"}},
        BadCallCase{
            "FloatForInt", "AddCoins", {2.5f}, {"AddCoins", "argument 1", "expected an int, got a float"}},
        BadCallCase{"StringForInt", "AddCoins", {std::string("5")}, {"expected an int, got a string"}},
        BadCallCase{"IntForBool", "SetMuted", {1}, {"SetMuted", "expected a bool, got an int"}},
        BadCallCase{"BoolForString", "Rename", {true}, {"expected a string, got a bool"}},
        BadCallCase{
            "UnknownEnumName", "ChooseMode", {std::string("Turbo")}, {"GameMode has no member Turbo"}},
        BadCallCase{"UnknownEnumNumber", "ChooseMode", {3}, {"GameMode has no member numbered 3"}},
        BadCallCase{"FloatForEnum", "ChooseMode", {1.0f}, {"expected a member of GameMode, got a float"}},
        BadCallCase{
            "FourthArgument", "Several", {1, 2.0f, true, 4}, {"Several", "argument 4", "expected a string"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineRegistry, OperationsListTheirParameterTypes) {
    const auto* cls = Registry::find("RegistryProbe");
    ASSERT_NE(cls, nullptr);
    const auto* several = Registry::findOperation(*cls, "Several");
    ASSERT_NE(several, nullptr);
    EXPECT_THAT(several->parameterTypes, ElementsAre("int", "float", "bool", "string"));
    EXPECT_THAT(Registry::findOperation(*cls, "ChooseMode")->parameterTypes, ElementsAre("GameMode"));
    EXPECT_TRUE(Registry::findOperation(*cls, "Doubled")->isStatic);
    EXPECT_NE(cls->events.count("gameStarted"), 0u);
}

TEST_F(EngineRegistry, FieldsAreReadAndWrittenByName) {
    const auto* cls = Registry::classOf(*probe);
    ASSERT_NE(cls, nullptr);
    auto field = [&](const char* name) {
        const auto* f = Registry::findField(*cls, name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    };
    EXPECT_EQ(field("Coins")->get(probe), Value(10));
    field("Coins")->set(probe, Value(99));
    EXPECT_EQ(probe->Coins, 99);
    field("Speed")->set(probe, Value(4));
    EXPECT_FLOAT_EQ(probe->Speed, 4.0f);
    field("Muted")->set(probe, Value(true));
    EXPECT_EQ(field("Muted")->get(probe), Value(true));
    field("Title")->set(probe, Value(std::string("T")));
    EXPECT_EQ(field("Title")->get(probe), Value(std::string("T")));
    field("Mode")->set(probe, Value(std::string("Night")));
    EXPECT_EQ(field("Mode")->get(probe), Value(engine::EnumValue{"GameMode", 5, "Night"}));
    EXPECT_THROW(field("Coins")->set(probe, Value(std::string("lots"))), RegistryError);
    EXPECT_EQ(probe->Coins, 99);

    // References can be looked at, not set from text.
    EXPECT_EQ(field("Other")->get(probe), Value(engine::ObjectValue{nullptr}));
    EXPECT_FALSE(field("Other")->set);
    probe->Other = probe;
    EXPECT_EQ(field("Other")->get(probe), Value(engine::ObjectValue{probe}));
}

TEST_F(EngineRegistry, PropertiesAreReadThroughTheirGetterAndWrittenOnlyThroughTheirSetter) {
    const auto* cls = Registry::classOf(*probe);
    const auto* total = Registry::findField(*cls, "Total");
    const auto* volume = Registry::findField(*cls, "volume");
    ASSERT_NE(total, nullptr);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(total->get(probe), Value(20));
    EXPECT_FALSE(total->set);  // no setter: read-only

    volume->set(probe, Value(3));
    EXPECT_EQ(volume->get(probe), Value(1.0f));
    volume->set(probe, Value(0.25f));
    EXPECT_EQ(volume->get(probe), Value(0.25f));
    EXPECT_EQ(probe->volumeWrites, 2);
    try {
        volume->set(probe, Value(std::string("loud")));
        ADD_FAILURE() << "a word is not a float";
    } catch (const RegistryError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("RegistryProbe.volume"));
    }
    EXPECT_EQ(probe->volumeWrites, 2);
}

TEST_F(EngineRegistry, StaticFieldsAndPropertiesNeedNoInstanceAndAreReset) {
    const auto* cls = Registry::find("RegistryProbe");
    const auto* level = Registry::findField(*cls, "SelectedLevel");
    const auto* mode = Registry::findField(*cls, "lastSelectedGameMode");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(level->isStatic);
    level->set(nullptr, Value(4));
    mode->set(nullptr, Value(2));
    EXPECT_EQ(RegistryProbe::SelectedLevel, 4);
    EXPECT_EQ(mode->get(nullptr), Value(2));
    engine::StaticState::resetAll();
    EXPECT_EQ(level->get(nullptr), Value(0));
    EXPECT_EQ(RegistryProbe::storedMode, 1);
}

TEST_F(EngineRegistry, DerivedClassesFindTheirBasesOperationsAndUnregisteredOnesTheNearestRegisteredClass) {
    auto& derived = GameObject::Create("D").AddComponent<stampede::DerivedProbe>();
    engine::Registry::invoke(derived, "Extra");
    engine::Registry::invoke(derived, "AddCoins", std::vector<Value>{1});
    EXPECT_EQ(Registry::classOf(derived)->name, "DerivedProbe");
    EXPECT_THAT(derived.calls, ElementsAre("Extra"));
    EXPECT_EQ(derived.Coins, 11);

    auto& spy = GameObject::Create("S").AddComponent<stampede::SpyProbe>();
    ASSERT_NE(Registry::classOf(spy), nullptr);
    EXPECT_EQ(Registry::classOf(spy)->name, "RegistryProbe");
    spy.Invoke("GameStart", 0.0f);
    step();
    EXPECT_THAT(spy.calls, ElementsAre("GameStart"));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(EngineRegistry, InstanceAccessorIsPickedUpFromTheClass) {
    const auto* cls = Registry::find("RegistryProbe");
    ASSERT_TRUE(cls->instance);
    EXPECT_EQ(cls->instance(), probe);
}

TEST_F(EngineRegistry, DelayedCallByNameReachesTheOperationAndErrorsAreLogged) {
    probe->Invoke("GameStart", 0.1f);
    probe->Invoke("AddCoins", 0.0f);  // needs an argument: logged when it is due
    step(10);
    EXPECT_THAT(probe->calls, ElementsAre("GameStart"));
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("takes 1 argument, got 0")));
    EXPECT_EQ(probe->Coins, 10);
}

}  // namespace
