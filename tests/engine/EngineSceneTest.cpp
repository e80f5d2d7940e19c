#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using stampede::test::CallLog;
using stampede::test::EngineFixture;
using stampede::test::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Log = std::vector<std::string>;

class EngineScene : public EngineFixture {
protected:
    CallLog calls;
};

TEST_F(EngineScene, LoadIsDeferredToTheEndOfTheFrame) {
    registerScene("Next", [&](engine::Scene&) { GameObject::Create("N").AddComponent<Probe>(calls, "N"); });
    Probe* a = nullptr;
    Probe* b = nullptr;
    engine::Scene* old = nullptr;
    loadScene("Old", [&](engine::Scene&) {
        a = &GameObject::Create("A").AddComponent<Probe>(calls, "A");
        b = &GameObject::Create("B").AddComponent<Probe>(calls, "B");
    });
    old = SceneManager::activeScene();
    step(1, 0.0);
    a->on("Update", [&] {
        SceneManager::LoadScene("Next");
        // The rest of the frame still sees the old scene.
        calls.add(SceneManager::activeScene() == old ? "still old" : "already new");
        calls.add(SceneManager::findObject("B") != nullptr ? "B found" : "B gone");
    });
    calls.clear();
    step(1, 0.0);
    EXPECT_EQ(calls.take(),
              (Log{"A.Update", "still old", "B found", "B.Update", "A.LateUpdate", "B.LateUpdate",
                   "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "N.Awake", "N.OnEnable"}));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Next");
    EXPECT_EQ(SceneManager::findObject("A"), nullptr);
    EXPECT_NE(SceneManager::findObject("N"), nullptr);
    step(1, 0.0);
    EXPECT_EQ(calls.take(), (Log{"N.Start", "N.Update", "N.LateUpdate"}));
}

TEST_F(EngineScene, EveryOldObjectIsGoneBeforeTheFirstNewAwake) {
    registerScene("Next", [&](engine::Scene&) {
        GameObject::Create("N1").AddComponent<Probe>(calls, "N1");
        GameObject::Create("N2").AddComponent<Probe>(calls, "N2");
    });
    loadScene("Old", [&](engine::Scene&) {
        auto& root = GameObject::Create("Root");
        root.AddComponent<Probe>(calls, "R");
        GameObject::Create("Child", &root).AddComponent<Probe>(calls, "C");
        GameObject::Create("Other").AddComponent<Probe>(calls, "O");
    });
    step();
    calls.clear();
    SceneManager::LoadScene("Next");
    step();
    const auto& log = calls.entries();
    auto firstNew = std::find(log.begin(), log.end(), "N1.Awake");
    ASSERT_NE(firstNew, log.end());
    for (const char* old :
         {"R.OnDisable", "R.OnDestroy", "C.OnDisable", "C.OnDestroy", "O.OnDisable", "O.OnDestroy"}) {
        auto at = std::find(log.begin(), log.end(), old);
        EXPECT_TRUE(at != log.end() && at < firstNew) << old;
    }
}

TEST_F(EngineScene, LoadingAnUnregisteredSceneIsLoggedAndKeepsTheCurrentOne) {
    loadScene("Old", [&](engine::Scene&) { GameObject::Create("A").AddComponent<Probe>(calls, "A"); });
    SceneManager::LoadScene("Nowhere");
    step();
    EXPECT_EQ(SceneManager::activeScene()->name(), "Old");
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("'Nowhere'")));
    EXPECT_THROW(runtime().loadFirstScene("Nowhere"), std::invalid_argument);
}

TEST_F(EngineScene, LastLoadRequestOfAFrameWins) {
    registerScene("One", [&](engine::Scene&) { calls.add("built One"); });
    registerScene("Two", [&](engine::Scene&) { calls.add("built Two"); });
    loadScene("Old", [](engine::Scene&) {});
    SceneManager::LoadScene("One");
    SceneManager::LoadScene("Two");
    step();
    EXPECT_EQ(calls.take(), (Log{"built Two"}));
}

TEST_F(EngineScene, BuilderErrorIsLoggedAndTheSceneKeepsWhatWasBuilt) {
    registerScene("Broken", [&](engine::Scene&) {
        GameObject::Create("Made").AddComponent<Probe>(calls, "M");
        throw std::runtime_error("missing prefab");
    });
    loadScene("Old", [](engine::Scene&) {});
    SceneManager::LoadScene("Broken");
    step();
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("missing prefab")));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Broken");
    EXPECT_EQ(calls.count("M.Awake"), 1);
}

// ---------------------------------------------------------------- survivors

TEST_F(EngineScene, SurvivorKeepsItsChildrenAndGetsNoSecondAwakeEnableOrStart) {
    registerScene("Next", [&](engine::Scene&) { GameObject::Create("N").AddComponent<Probe>(calls, "N"); });
    Probe* keeper = nullptr;
    Probe* child = nullptr;
    loadScene("Old", [&](engine::Scene&) {
        auto& root = GameObject::Create("Keeper");
        keeper = &root.AddComponent<Probe>(calls, "K");
        child = &GameObject::Create("Child", &root).AddComponent<Probe>(calls, "KC");
        GameObject::Create("Other").AddComponent<Probe>(calls, "O");
    });
    engine::DontDestroyOnLoad(keeper->gameObject());
    step();
    SceneManager::LoadScene("Next");
    step();
    SceneManager::LoadScene("Next");  // and once more
    step();
    for (Probe* p : {keeper, child}) {
        EXPECT_EQ(p->count("Awake"), 1) << p->name();
        EXPECT_EQ(p->count("OnEnable"), 1) << p->name();
        EXPECT_EQ(p->count("Start"), 1) << p->name();
        EXPECT_EQ(p->count("OnDisable"), 0) << p->name();
        EXPECT_EQ(p->count("Update"), 3) << p->name();
    }
    EXPECT_EQ(calls.count("O.OnDestroy"), 1);
    EXPECT_EQ(SceneManager::findObject("Keeper/Child"), &child->gameObject());
    EXPECT_EQ(engine::FindObjectOfType<Probe>()->name(), "N");  // the loaded scene comes before the survivors
}

// The usual single-controller pattern: the object keeps itself in its own Awake.
struct KeepsItself : engine::Behaviour {
    int* awakes;
    explicit KeepsItself(int* counter) : awakes(counter) {}
    void Awake() override {
        ++*awakes;
        engine::DontDestroyOnLoad(gameObject());
    }
};

TEST_F(EngineScene, ObjectKeptInItsOwnAwakeDoesNotMakeTheNextRootMissItsAwake) {
    int keeperAwakes = 0;
    Probe* next = nullptr;
    loadScene("Old", [&](engine::Scene&) {
        GameObject::Create("Manager").AddComponent<KeepsItself>(&keeperAwakes);
        next = &GameObject::Create("Next").AddComponent<Probe>(calls, "Next");
        GameObject::Create("Last").AddComponent<Probe>(calls, "Last");
    });
    EXPECT_EQ(keeperAwakes, 1);
    EXPECT_EQ(next->count("Awake"), 1);
    EXPECT_EQ(calls.count("Last.Awake"), 1);
    ASSERT_EQ(SceneManager::loadedScenes().size(), 2u);
    EXPECT_EQ(SceneManager::loadedScenes()[1]->name(), "DontDestroyOnLoad");
}

TEST_F(EngineScene, OnlyRootObjectsCanSurviveALoad) {
    registerScene("Next", [](engine::Scene&) {});
    GameObject* child = nullptr;
    loadScene("Old", [&](engine::Scene&) {
        auto& root = GameObject::Create("Root");
        child = &GameObject::Create("Child", &root);
        child->AddComponent<Probe>(calls, "C");
    });
    engine::DontDestroyOnLoad(*child);
    EXPECT_THAT(log().warnings(), ElementsAre(HasSubstr("Root/Child")));
    SceneManager::LoadScene("Next");
    step();
    EXPECT_EQ(calls.count("C.OnDestroy"), 1);
}

// ---------------------------------------------------------------- objects made while a scene goes away

// Leaves something behind when it goes: a root object, and a child of its own object.
struct LeavesDebris : engine::Behaviour {
    CallLog* calls;
    explicit LeavesDebris(CallLog* log) : calls(log) {}
    void OnDestroy() override {
        GameObject::Create("Debris").AddComponent<Probe>(*calls, "Debris");
        GameObject::Create("Shard", &gameObject()).AddComponent<Probe>(*calls, "Shard");
        gameObject().AddComponent<Probe>(*calls, "Late");
    }
};

TEST_F(EngineScene, ObjectsCreatedInOnDestroyDuringAnUnloadGoWithTheScene) {
    registerScene("Next", [&](engine::Scene&) { GameObject::Create("N").AddComponent<Probe>(calls, "N"); });
    loadScene("Old", [&](engine::Scene&) { GameObject::Create("Crate").AddComponent<LeavesDebris>(&calls); });
    step();
    SceneManager::LoadScene("Next");
    step(3);  // a freed component left in the frame loop would show here (under ASan)
    for (const char* made : {"Debris", "Shard", "Late"}) {
        const std::string name(made);
        EXPECT_EQ(calls.count(name + ".Awake"), calls.count(name + ".OnDestroy")) << made;
        EXPECT_EQ(calls.count(name + ".Update"), 0) << made;
    }
    EXPECT_EQ(SceneManager::findObject("Debris"), nullptr);
    EXPECT_EQ(calls.count("N.Update"), 2);  // loaded at the end of the first frame
}

TEST_F(EngineScene, ObjectsCreatedInOnDestroyOfADestroyedObjectAreNeverLeftDangling) {
    auto& crate = GameObject::Create("Crate");
    crate.AddComponent<LeavesDebris>(&calls);
    step();
    engine::Object::Destroy(&crate);
    step(3);
    // The root debris outlives the crate; the shard and the late component went with it.
    EXPECT_NE(SceneManager::findObject("Debris"), nullptr);
    EXPECT_EQ(calls.count("Debris.Update"), 2);
    EXPECT_EQ(calls.count("Shard.Update"), 0);
    EXPECT_EQ(calls.count("Late.Update"), 0);
}

TEST_F(EngineScene, ShuttingTheRuntimeDownDestroysEverythingLoaded) {
    Probe* kept = nullptr;
    loadScene("Old", [&](engine::Scene&) {
        GameObject::Create("A").AddComponent<Probe>(calls, "A");
        kept = &GameObject::Create("K").AddComponent<Probe>(calls, "K");
        GameObject::Create("Crate").AddComponent<LeavesDebris>(&calls);
    });
    engine::DontDestroyOnLoad(kept->gameObject());
    step();
    calls.clear();
    shutDownRuntime();
    for (const char* name : {"A", "K"}) {
        EXPECT_EQ(calls.count(std::string(name) + ".OnDisable"), 1) << name;
        EXPECT_EQ(calls.count(std::string(name) + ".OnDestroy"), 1) << name;
    }
}

}  // namespace
