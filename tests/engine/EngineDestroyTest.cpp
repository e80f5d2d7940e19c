#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace stampede::destroy_test {
// A game-side class, to see the error name it without its namespaces (its
// own namespace keeps it apart from the game's real one in this binary).
struct BullController : engine::Behaviour {
    int speed = 3;
};
struct Marker : engine::Component {};
}  // namespace stampede::destroy_test

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using stampede::test::CallLog;
using stampede::test::EngineFixture;
using stampede::test::Probe;
using ::testing::HasSubstr;
using Log = std::vector<std::string>;

class EngineDestroy : public EngineFixture {
protected:
    CallLog calls;
};

TEST_F(EngineDestroy, DestroyTakesEffectAtTheEndOfTheFrameWithComponentsAndChildren) {
    auto& root = GameObject::Create("Root");
    auto& rootProbe = root.AddComponent<Probe>(calls, "Root");
    auto& childObject = GameObject::Create("Child", &root);
    auto& child = childObject.AddComponent<Probe>(calls, "Child");
    auto& killer = GameObject::Create("Killer").AddComponent<Probe>(calls, "Killer");
    Ref<GameObject> rootRef(&root), childObjectRef(&childObject);
    Ref<Probe> rootProbeRef(&rootProbe), childRef(&child);
    step(1, 0.0);
    killer.on("Update", [&] {
        Object::Destroy(&root);
        calls.add(rootRef && childRef ? "alive until the end of the frame" : "gone early");
    });
    calls.clear();
    step(1, 0.0);
    EXPECT_EQ(calls.take(),
              (Log{"Root.Update", "Child.Update", "Killer.Update", "alive until the end of the frame",
                   "Root.LateUpdate", "Child.LateUpdate", "Killer.LateUpdate", "Root.OnDisable",
                   "Child.OnDisable", "Root.OnDestroy", "Child.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childObjectRef);
    EXPECT_FALSE(rootProbeRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine::SceneManager::findObject("Root"), nullptr);
    EXPECT_TRUE(killer.isAlive());
}

// Freed with its object, a component's destructor may still name the object
// it was on; its siblings and the children go after it.
struct SaysWhereOnFree : engine::Component {
    std::vector<std::string>* said = nullptr;
    ~SaysWhereOnFree() override {
        if (said != nullptr)
            said->push_back(gameObject().name() + " (" + std::to_string(gameObject().children().size()) +
                            " children)");
    }
};

TEST_F(EngineDestroy, AComponentFreedWithItsObjectStillSeesItsNameAndChildren) {
    std::vector<std::string> said;
    // Longer than a string keeps inside itself, so a freed name would show.
    auto& root = GameObject::Create("The root of a tree being freed");
    GameObject::Create("A child of the root that goes after it", &root).AddComponent<SaysWhereOnFree>().said =
        &said;
    root.AddComponent<SaysWhereOnFree>().said = &said;
    step(1, 0.0);
    Object::Destroy(&root);
    step(1, 0.0);
    EXPECT_EQ(said, (Log{"The root of a tree being freed (1 children)",
                         "A child of the root that goes after it (0 children)"}));
}

TEST_F(EngineDestroy, DestroyingAComponentLeavesItsObjectAndSiblings) {
    auto& object = GameObject::Create("Obj");
    auto& first = object.AddComponent<Probe>(calls, "First");
    auto& second = object.AddComponent<Probe>(calls, "Second");
    Ref<Probe> firstRef(&first);
    Object::Destroy(&first);
    EXPECT_EQ(object.GetComponent<Probe>(), &first);  // still there this frame
    step();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(object.GetComponent<Probe>(), &second);
    EXPECT_EQ(object.components().size(), 1u);
    EXPECT_EQ(second.count("Update"), 1);
}

TEST_F(EngineDestroy, DelayedDestroyWaitsForScaledTime) {
    auto& object = GameObject::Create("Obj");
    Ref<GameObject> ref(&object);
    Object::Destroy(&object, 0.5f);
    engine::Time::setTimeScale(0.5f);
    step(9, 0.1);  // 0.45 s of game time
    EXPECT_TRUE(ref);
    step(1, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(EngineDestroy, DestroyingTwiceOrSomethingAlreadyGoneIsHarmless) {
    auto& object = GameObject::Create("Obj");
    auto& probe = object.AddComponent<Probe>(calls, "P");
    Object::Destroy(&probe);
    Object::Destroy(&object);
    Object::Destroy(&object);
    Object::Destroy(&object, 1.0f);
    Object::Destroy(nullptr);
    step();
    EXPECT_EQ(calls.count("P.OnDestroy"), 1);
    step(100);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(EngineDestroy, RefReadsEmptyAfterDestroyAndThrowsNamingTheType) {
    auto& bull = GameObject::Create("Bull").AddComponent<stampede::destroy_test::BullController>();
    Ref<stampede::destroy_test::BullController> ref(&bull);
    Ref<stampede::destroy_test::BullController> copy = ref;
    Ref<engine::Behaviour> widened = ref;
    EXPECT_EQ(ref->speed, 3);
    EXPECT_TRUE(ref == &bull);
    Object::Destroy(&bull.gameObject());
    step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(widened);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.get(), nullptr);
    try {
        (void)ref->speed;
        FAIL() << "no error";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_EQ(std::string(error.what()), "missing reference: the BullController has been destroyed");
    }
    Ref<stampede::destroy_test::BullController> never;
    EXPECT_THROW(*never, engine::MissingReferenceError);
    try {
        (void)never->speed;
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_THAT(error.what(), HasSubstr("BullController was never set"));
    }
}

// A handle is made only when asked for; one first asked for while a scene
// unloads, of an object already gone but not yet freed, must read empty too.
TEST_F(EngineDestroy, AHandleFirstTakenToAnObjectAlreadyGoneReadsEmpty) {
    registerScene("Next", [](engine::Scene&) {});
    GameObject* first = nullptr;
    stampede::destroy_test::Marker* marker = nullptr;
    bool firstSeenAlive = true;
    bool markerSeenAlive = true;
    bool secondSeenAlive = false;
    loadScene("Old", [&](engine::Scene&) {
        first = &GameObject::Create("First");
        marker = &first->AddComponent<stampede::destroy_test::Marker>();
        auto& second = GameObject::Create("Second").AddComponent<Probe>(calls, "Second");
        second.on("OnDestroy", [&, self = &second] {
            firstSeenAlive = static_cast<bool>(Ref<GameObject>(first));
            markerSeenAlive = static_cast<bool>(Ref<stampede::destroy_test::Marker>(marker));
            secondSeenAlive = static_cast<bool>(Ref<Probe>(self));
        });
    });
    step();
    engine::SceneManager::LoadScene("Next");
    step();
    EXPECT_FALSE(firstSeenAlive);
    EXPECT_FALSE(markerSeenAlive);
    EXPECT_TRUE(secondSeenAlive);  // in its own OnDestroy it is still there
}

TEST_F(EngineDestroy, MissingReferenceInACallbackIsLoggedWithTheCallbackAndType) {
    auto& bull = GameObject::Create("Bull").AddComponent<stampede::destroy_test::BullController>();
    Ref<stampede::destroy_test::BullController> ref(&bull);
    auto& user = GameObject::Create("User").AddComponent<Probe>(calls, "U");
    user.on("Update", [&] { calls.add(std::to_string(ref->speed)); });
    step();
    Object::Destroy(&bull);
    step(3);  // gone at the end of the first of these frames
    EXPECT_EQ(user.count("Update"), 4);
    EXPECT_EQ(user.count("LateUpdate"), 4);
    ASSERT_EQ(errorLines().size(), 2u);
    EXPECT_EQ(errorLines()[0], "Probe.Update: missing reference: the BullController has been destroyed");
}

TEST_F(EngineDestroy, TypeNamesInErrorsDropEveryNamespace) {
    EXPECT_EQ(engine::typeName<stampede::destroy_test::BullController>(), "BullController");
    EXPECT_EQ(engine::typeName<std::vector<stampede::destroy_test::BullController*>>(),
              "vector<BullController*, allocator<BullController*> >");
    EXPECT_EQ(engine::typeName<int>(), "int");
}

// ---------------------------------------------------------------- FindObjectOfType

TEST_F(EngineDestroy, FindObjectOfTypeReturnsTheFirstOnAnActiveObjectEnabledOrNot) {
    GameObject* hidden = nullptr;
    Probe* disabledOne = nullptr;
    loadScene("S", [&](engine::Scene&) {
        hidden = &GameObject::Create("Hidden");
        hidden->AddComponent<Probe>(calls, "OnInactive");
        hidden->SetActive(false);
        auto& parent = GameObject::Create("Parent");
        auto& child = GameObject::Create("Child", &parent);
        disabledOne = &child.AddComponent<Probe>(calls, "Disabled");
        disabledOne->setEnabled(false);
        GameObject::Create("Later").AddComponent<Probe>(calls, "Later");
    });
    EXPECT_EQ(engine::FindObjectOfType<stampede::destroy_test::BullController>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), disabledOne);
    disabledOne->gameObject().parent()->SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Probe>()->name(), "Later");
    hidden->SetActive(true);
    EXPECT_EQ(engine::FindObjectOfType<Probe>()->name(), "OnInactive");
    // Base types match too.
    EXPECT_EQ(engine::FindObjectOfType<engine::Behaviour>(), engine::FindObjectOfType<Probe>());
}

TEST_F(EngineDestroy, FindObjectOfTypeLooksInTheSurvivorsAndIgnoresDestroyedComponents) {
    registerScene("Next", [](engine::Scene&) {});
    auto& kept = GameObject::Create("Kept").AddComponent<stampede::destroy_test::BullController>();
    engine::DontDestroyOnLoad(kept.gameObject());
    engine::SceneManager::LoadScene("Next");
    step();
    EXPECT_EQ(engine::FindObjectOfType<stampede::destroy_test::BullController>(), &kept);
    Object::Destroy(&kept);
    EXPECT_EQ(engine::FindObjectOfType<stampede::destroy_test::BullController>(),
              &kept);  // until the end of the frame
    step();
    EXPECT_EQ(engine::FindObjectOfType<stampede::destroy_test::BullController>(), nullptr);
}

}  // namespace
