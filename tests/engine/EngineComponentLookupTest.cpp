#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>

#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::Behaviour;
using engine::Component;
using engine::GameObject;
using stampede::test::EngineFixture;

struct Walker : Behaviour {};
struct Runner : Walker {};
struct Sleeper : Behaviour {};
struct Marker : Component {};

// Many unrelated classes, more than the lookup remembers at once.
template <int N>
struct Numbered : Behaviour {};

using EngineComponentLookup = EngineFixture;

// The lookup remembers per class whether a component is a T; a wrong answer
// would show as a component found under a class it is not, or missed under
// a base it has, on the second ask as much as the first.
TEST_F(EngineComponentLookup, FindsByExactClassAndByBaseAndNothingElseAskedAgainAndAgain) {
    auto& object = GameObject::Create("Mixed");
    auto& sleeper = object.AddComponent<Sleeper>();
    auto& runner = object.AddComponent<Runner>();
    auto& marker = object.AddComponent<Marker>();
    auto& walker = GameObject::Create("Plain").AddComponent<Walker>();

    for (int ask = 0; ask < 3; ++ask) {
        SCOPED_TRACE("ask " + std::to_string(ask));
        EXPECT_EQ(object.GetComponent<Runner>(), &runner);
        EXPECT_EQ(object.GetComponent<Walker>(), &runner);
        EXPECT_EQ(object.GetComponent<Sleeper>(), &sleeper);
        EXPECT_EQ(object.GetComponent<Marker>(), &marker);
        EXPECT_EQ(object.GetComponent<Behaviour>(), &sleeper);
        EXPECT_EQ(object.GetComponent<Component>(), &sleeper);
        EXPECT_EQ(object.GetComponents<Walker>().size(), 1u);
        EXPECT_EQ(object.GetComponents<Behaviour>().size(), 2u);
        EXPECT_EQ(object.GetComponents<Component>().size(), 3u);
        EXPECT_EQ(walker.gameObject().GetComponent<Runner>(), nullptr);
        EXPECT_EQ(walker.gameObject().GetComponent<Walker>(), &walker);
        EXPECT_EQ(walker.gameObject().GetComponent<Sleeper>(), nullptr);
    }
}

template <int... N>
void addNumbered(GameObject& object, std::integer_sequence<int, N...>) {
    (object.AddComponent<Numbered<N>>(), ...);
}

template <int N>
bool foundAsItself(const GameObject& object) {
    const Component* found = object.GetComponent<Numbered<N>>();
    return found != nullptr && typeid(*found) == typeid(Numbered<N>);
}

template <int... N>
int countFoundUnderTheirOwnClass(const GameObject& object, std::integer_sequence<int, N...>) {
    return ((foundAsItself<N>(object) ? 1 : 0) + ...);
}

TEST_F(EngineComponentLookup, StaysRightWithMoreClassesThanItRemembers) {
    constexpr auto numbers = std::make_integer_sequence<int, 150>{};
    auto& object = GameObject::Create("Crowded");
    addNumbered(object, numbers);
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(object.GetComponent<Walker>(), nullptr);
        EXPECT_EQ(object.GetComponents<Behaviour>().size(), 150u);
        EXPECT_EQ(countFoundUnderTheirOwnClass(object, numbers), 150);
    }
    auto& walker = object.AddComponent<Runner>();
    EXPECT_EQ(object.GetComponent<Walker>(), &walker);
}

}  // namespace
