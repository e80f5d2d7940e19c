#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using engine::GameObject;
using stampede::test::CallLog;
using stampede::test::EngineFixture;
using stampede::test::Probe;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Log = std::vector<std::string>;

class EngineLifecycle : public EngineFixture {
protected:
    CallLog calls;
};

// ---------------------------------------------------------------- Awake / OnEnable / Start counts

struct ActivationCase {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    int awake, onEnable, start;  // after the load and one frame
};

class EngineLifecycleActivation : public EngineLifecycle,
                                  public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(EngineLifecycleActivation, AwakeEnableStartCountsFollowActivityAndEnabledFlag) {
    const ActivationCase& c = GetParam();
    Probe* probe = nullptr;
    GameObject* object = nullptr;
    loadScene("S", [&](engine::Scene&) {
        object = &GameObject::Create("Obj");
        probe = &object->AddComponent<Probe>(calls, "P");
        probe->setEnabled(c.componentEnabled);
        object->SetActive(c.objectActive);
    });
    step();
    EXPECT_EQ(probe->count("Awake"), c.awake);
    EXPECT_EQ(probe->count("OnEnable"), c.onEnable);
    EXPECT_EQ(probe->count("Start"), c.start);

    // Whatever the start, once active and enabled it has run each exactly once.
    object->SetActive(true);
    probe->setEnabled(true);
    step();
    EXPECT_EQ(probe->count("Awake"), 1);
    EXPECT_EQ(probe->count("OnEnable"), 1);
    EXPECT_EQ(probe->count("Start"), 1);

    // Going round again calls OnEnable again but never Awake or Start.
    object->SetActive(false);
    object->SetActive(true);
    probe->setEnabled(false);
    probe->setEnabled(true);
    step();
    EXPECT_EQ(probe->count("Awake"), 1);
    EXPECT_EQ(probe->count("OnEnable"), 3);
    EXPECT_EQ(probe->count("OnDisable"), 2);
    EXPECT_EQ(probe->count("Start"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineLifecycleActivation,
                         ::testing::Values(ActivationCase{"ActiveEnabled", true, true, 1, 1, 1},
                                           ActivationCase{"ActiveDisabled", true, false, 1, 0, 0},
                                           ActivationCase{"InactiveEnabled", false, true, 0, 0, 0},
                                           ActivationCase{"InactiveDisabled", false, false, 0, 0, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineLifecycle, ChildOfAnInactiveParentAwakesWhenTheParentIsActivated) {
    GameObject* parent = nullptr;
    Probe* child = nullptr;
    loadScene("S", [&](engine::Scene&) {
        parent = &GameObject::Create("Parent");
        child = &GameObject::Create("Child", parent).AddComponent<Probe>(calls, "C");
        parent->SetActive(false);
    });
    step(2);
    EXPECT_EQ(child->count("Awake"), 0);
    // Activating the child alone is not enough while its parent is inactive.
    child->gameObject().SetActive(false);
    child->gameObject().SetActive(true);
    EXPECT_EQ(child->count("Awake"), 0);
    parent->SetActive(true);
    EXPECT_EQ(calls.take(), (Log{"C.Awake", "C.OnEnable"}));
    step();
    EXPECT_EQ(calls.take(), (Log{"C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(EngineLifecycle, ComponentAddedToAnInactiveObjectWaitsForActivation) {
    auto& object = GameObject::Create("Obj");
    object.SetActive(false);
    auto& probe = object.AddComponent<Probe>(calls, "P");
    EXPECT_FALSE(probe.isAwake());
    EXPECT_TRUE(calls.entries().empty());
    object.SetActive(true);
    EXPECT_EQ(calls.take(), (Log{"P.Awake", "P.OnEnable"}));
}

// ---------------------------------------------------------------- order in a loaded scene

TEST_F(EngineLifecycle, SceneLoadInterleavesAwakeAndEnableThenStartsBeforeAnyUpdate) {
    loadScene("S", [&](engine::Scene&) {
        auto& root = GameObject::Create("Root");
        root.AddComponent<Probe>(calls, "A");
        GameObject::Create("Child", &root).AddComponent<Probe>(calls, "B");
        GameObject::Create("Other").AddComponent<Probe>(calls, "C");
        // Nothing runs while the scene is being built.
        EXPECT_TRUE(calls.entries().empty());
    });
    EXPECT_EQ(calls.take(), (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    step(1, 0.005);  // too short for a fixed step
    EXPECT_EQ(calls.take(), (Log{"A.OnApplicationPause(false)", "B.OnApplicationPause(false)",
                                 "C.OnApplicationPause(false)", "A.Start", "B.Start", "C.Start", "A.Update",
                                 "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(EngineLifecycle, ComponentsOfOneObjectInterleaveAwakeAndEnable) {
    loadScene("S", [&](engine::Scene&) {
        auto& object = GameObject::Create("Obj");
        object.AddComponent<Probe>(calls, "A");
        object.AddComponent<Probe>(calls, "B");
    });
    EXPECT_EQ(calls.take(), (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
}

TEST_F(EngineLifecycle, ObjectCreatedDuringUpdateAwakesAtOnceAndStartsBeforeTheFrameEnds) {
    Probe* made = nullptr;
    loadScene("S", [&](engine::Scene&) {
        auto& spawner = GameObject::Create("Spawner").AddComponent<Probe>(calls, "A");
        GameObject::Create("Other").AddComponent<Probe>(calls, "B");
        spawner.on("Update", [&] {
            if (made == nullptr) made = &GameObject::Create("Made").AddComponent<Probe>(calls, "M");
        });
    });
    step(1, 0.005);
    calls.clear();
    step(1, 0.005);  // Update already ran once, so the spawn happened in the first frame
    EXPECT_EQ(calls.take(),
              (Log{"A.Update", "B.Update", "M.Update", "A.LateUpdate", "B.LateUpdate", "M.LateUpdate"}));
}

TEST_F(EngineLifecycle, ObjectCreatedDuringUpdateLogsAwakeInsideTheCall) {
    bool spawned = false;
    loadScene("S", [&](engine::Scene&) {
        auto& spawner = GameObject::Create("Spawner").AddComponent<Probe>(calls, "A");
        GameObject::Create("Other").AddComponent<Probe>(calls, "B");
        spawner.on("Update", [&] {
            if (spawned) return;
            spawned = true;
            GameObject::Create("Made").AddComponent<Probe>(calls, "M");
            calls.add("created");
        });
    });
    calls.clear();
    step(1, 0.005);
    EXPECT_EQ(calls.take(), (Log{"A.OnApplicationPause(false)", "B.OnApplicationPause(false)", "A.Start",
                                 "B.Start", "A.Update", "M.Awake", "M.OnEnable", "created", "B.Update",
                                 "A.LateUpdate", "B.LateUpdate", "M.Start"}));
}

TEST_F(EngineLifecycle, ComponentEnabledLateStartsOnTheFrameItIsEnabled) {
    Probe* late = nullptr;
    loadScene("S", [&](engine::Scene&) {
        late = &GameObject::Create("Late").AddComponent<Probe>(calls, "L");
        late->setEnabled(false);
        GameObject::Create("Switch").AddComponent<Probe>(calls, "S").on("Update", [&] {
            if (engine::Time::frameCount() == 3) late->setEnabled(true);
        });
    });
    step(2, 0.0);
    EXPECT_EQ(late->count("Start"), 0);
    calls.clear();
    step(1, 0.0);
    EXPECT_EQ(calls.take(), (Log{"S.Update", "L.OnEnable", "S.LateUpdate", "L.Start"}));
    step(1, 0.0);
    EXPECT_EQ(calls.take(), (Log{"L.Update", "S.Update", "L.LateUpdate", "S.LateUpdate"}));
}

// Disabling and enabling never change the order of the per-frame calls: a
// behaviour enabled again takes its place by when it woke, also when it is
// enabled during the frame by one before it.
TEST_F(EngineLifecycle, PerFrameCallsKeepTheWakeOrderThroughDisablingAndEnabling) {
    Probe* probes[3] = {};
    bool swap = false;
    loadScene("S", [&](engine::Scene&) {
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            probes[i] = &GameObject::Create(name).AddComponent<Probe>(calls, name);
        }
        probes[0]->on("Update", [&] {
            if (!swap) return;
            swap = false;
            probes[1]->setEnabled(false);
            probes[2]->setEnabled(true);
        });
    });
    step(1, 0.0);
    probes[1]->setEnabled(false);
    step(1, 0.0);
    probes[1]->setEnabled(true);
    calls.clear();
    step(1, 0.0);
    EXPECT_EQ(calls.take(),
              (Log{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));

    probes[2]->setEnabled(false);
    swap = true;
    calls.clear();
    step(1, 0.0);
    EXPECT_EQ(calls.take(),
              (Log{"A.Update", "B.OnDisable", "C.OnEnable", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
}

TEST_F(EngineLifecycle, ComponentAddedInOnEnableIsEnabledOnlyOnce) {
    GameObject* object = nullptr;
    Probe* added = nullptr;
    loadScene("S", [&](engine::Scene&) {
        object = &GameObject::Create("Obj");
        object->SetActive(false);
        object->AddComponent<Probe>(calls, "A").on("OnEnable", [&] {
            if (added == nullptr) added = &object->AddComponent<Probe>(calls, "B");
        });
    });
    object->SetActive(true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(calls.take(), (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
}

// ---------------------------------------------------------------- the frame

// A probe whose delayed call and timed sequence write to the log too.
class OrderProbe : public Probe {
public:
    using Probe::Probe;
    void Delayed() { logTo->add(name() + ".Invoke"); }
    engine::Coroutine sequence() {
        co_await engine::NextFrame{};
        logTo->add(name() + ".coroutine");
    }
    CallLog* logTo = nullptr;
};

ENGINE_REGISTER_AS(OrderProbe, "OrderProbe") { cls.operation("Delayed", &OrderProbe::Delayed); }

// An object made by an OnDestroy of an unloading scene wakes and waits for
// its Start, then goes with the scene's next round: it must leave the queue
// of Starts, not be started from freed memory on the next frame.
TEST_F(EngineLifecycle, ABehaviourGoneBeforeItsStartNeverStarts) {
    registerScene("Next", [&](engine::Scene&) { GameObject::Create("N").AddComponent<Probe>(calls, "N"); });
    loadScene("Old", [&](engine::Scene&) {
        auto& old = GameObject::Create("Old").AddComponent<Probe>(calls, "O");
        old.on("OnDestroy", [&] { GameObject::Create("Late").AddComponent<Probe>(calls, "L"); });
    });
    step();
    calls.clear();
    engine::SceneManager::LoadScene("Next");
    step(2);
    const auto& log = calls.entries();
    EXPECT_NE(std::find(log.begin(), log.end(), "L.Awake"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "L.Start"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "N.Start"), log.end());
}

TEST_F(EngineLifecycle, FrameRunsQueueStartsFixedStepsUpdateDelayedCallsCoroutinesLateUpdateThenEndOfFrame) {
    registerOrderProbe();
    OrderProbe* a = nullptr;
    Probe* b = nullptr;
    Probe* c = nullptr;
    registerScene("Next", [&](engine::Scene&) { GameObject::Create("N").AddComponent<Probe>(calls, "N"); });
    loadScene("Old", [&](engine::Scene&) {
        auto& root = GameObject::Create("Root");
        a = &GameObject::Create("A", &root).AddComponent<OrderProbe>(calls, "A");
        a->logTo = &calls;
        b = &GameObject::Create("B").AddComponent<Probe>(calls, "B");
        c = &GameObject::Create("C", &root).AddComponent<Probe>(calls, "C");
        c->setEnabled(false);
    });
    step(1, 0.005);  // first frame: no fixed step yet (0.005 carried over)
    a->Invoke("Delayed", 0.0f);
    a->StartCoroutine(a->sequence());
    a->on("Update", [&] {
        engine::Object::Destroy(&b->gameObject());
        engine::SceneManager::LoadScene("Next");
        engine::Application::requestPause(true);
    });
    engine::MainThreadQueue::post([&] {
        calls.add("queue");
        c->setEnabled(true);
    });
    calls.clear();

    step(1, 0.04);  // 0.005 + 0.04: two fixed steps
    EXPECT_EQ(calls.take(), (Log{"queue",
                                 "C.OnEnable",
                                 "C.Start",  //
                                 "A.FixedUpdate",
                                 "C.FixedUpdate",
                                 "B.FixedUpdate",  //
                                 "A.FixedUpdate",
                                 "C.FixedUpdate",
                                 "B.FixedUpdate",  //
                                 "A.Update",
                                 "C.Update",
                                 "B.Update",  //
                                 "A.Invoke",
                                 "A.coroutine",  //
                                 "A.LateUpdate",
                                 "C.LateUpdate",
                                 "B.LateUpdate",  //
                                 "B.OnDisable",
                                 "B.OnDestroy",  // deferred destroy
                                 "A.OnDisable",
                                 "C.OnDisable",
                                 "A.OnDestroy",
                                 "C.OnDestroy",  // scene unload
                                 "N.Awake",
                                 "N.OnEnable",                     // new scene
                                 "N.OnApplicationPause(true)"}));  // pause notice

    step(3);  // paused: nothing runs
    EXPECT_TRUE(calls.entries().empty());
    engine::Application::requestPause(false);
    step(1, 0.005);
    EXPECT_EQ(calls.take(), (Log{"N.Start", "N.Update", "N.LateUpdate", "N.OnApplicationPause(false)"}));
}

// ---------------------------------------------------------------- fixed steps

struct FixedStepCase {
    double dt;
    int steps;
};

class EngineLifecycleFixedSteps : public EngineLifecycle,
                                  public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(EngineLifecycleFixedSteps, FrameOfDtRunsTheRightNumberOfFixedStepsFromAnEmptyAccumulator) {
    auto& probe = GameObject::Create("Obj").AddComponent<Probe>(calls, "P");
    step(1, 0.0);  // starts the probe without any fixed step
    ASSERT_EQ(probe.count("Start"), 1);
    ASSERT_EQ(probe.count("FixedUpdate"), 0);
    step(1, GetParam().dt);
    EXPECT_EQ(probe.count("FixedUpdate"), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineLifecycleFixedSteps,
                         ::testing::Values(FixedStepCase{0.005, 0}, FixedStepCase{0.02, 1},
                                           FixedStepCase{0.05, 2}, FixedStepCase{1.0, 16}));

TEST_F(EngineLifecycle, FixedStepRemainderCarriesOverToTheNextFrames) {
    auto& probe = GameObject::Create("Obj").AddComponent<Probe>(calls, "P");
    std::vector<int> perFrame;
    for (double dt : {0.015, 0.015, 0.015, 0.015, 0.03}) {
        const int before = probe.count("FixedUpdate");
        step(1, dt);
        perFrame.push_back(probe.count("FixedUpdate") - before);
    }
    // 0.015, 0.030, 0.045, 0.060, 0.090 accumulated: steps at 0.02, 0.04, 0.06, 0.08
    EXPECT_THAT(perFrame, ElementsAre(0, 1, 1, 1, 1));
}

TEST_F(EngineLifecycle, SixtyFramesOfASixtiethRunFiftyFixedSteps) {
    auto& probe = GameObject::Create("Obj").AddComponent<Probe>(calls, "P");
    step(60);
    EXPECT_EQ(probe.count("FixedUpdate"), 50);
}

// ---------------------------------------------------------------- going away

struct GoneCase {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    enum Action { Disable, Deactivate, DestroyComponent, DestroyObject, DestroyParent, UnloadScene } action;
    Log expected;  // what the probe logs from the action to the end of the frame
};

class EngineLifecycleGoingAway : public EngineLifecycle, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(EngineLifecycleGoingAway, OnDisableBeforeOnDestroyAndOnDestroyOnlyWhenEverActive) {
    const GoneCase& c = GetParam();
    Probe* probe = nullptr;
    GameObject* parent = nullptr;
    registerScene("Empty", [](engine::Scene&) {});
    loadScene("S", [&](engine::Scene&) {
        parent = &GameObject::Create("Parent");
        auto& object = GameObject::Create("Obj", parent);
        probe = &object.AddComponent<Probe>(calls, "P");
        probe->setEnabled(c.componentEnabled);
        object.SetActive(c.objectActive);
    });
    step();
    engine::Ref<Probe> handle(probe);
    calls.clear();
    switch (c.action) {
        case GoneCase::Disable:
            probe->setEnabled(false);
            break;
        case GoneCase::Deactivate:
            probe->gameObject().SetActive(false);
            break;
        case GoneCase::DestroyComponent:
            engine::Object::Destroy(probe);
            break;
        case GoneCase::DestroyObject:
            engine::Object::Destroy(&probe->gameObject());
            break;
        case GoneCase::DestroyParent:
            engine::Object::Destroy(parent);
            break;
        case GoneCase::UnloadScene:
            engine::SceneManager::LoadScene("Empty");
            break;
    }
    // Nothing is destroyed before the end of the frame.
    EXPECT_EQ(handle.get(), probe);
    runtime().tick(0.0);
    std::vector<std::string> got;
    for (const auto& entry : calls.entries()) {
        if (entry == "P.OnDisable" || entry == "P.OnDestroy") got.push_back(entry);
    }
    EXPECT_EQ(got, c.expected);
    const bool destroyed = c.action != GoneCase::Disable && c.action != GoneCase::Deactivate;
    EXPECT_EQ(handle.get() == nullptr, destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineLifecycleGoingAway,
    ::testing::Values(
        GoneCase{"DisableEnabled", true, true, GoneCase::Disable, {"P.OnDisable"}},
        GoneCase{"DisableDisabled", true, false, GoneCase::Disable, {}},
        GoneCase{"DeactivateEnabled", true, true, GoneCase::Deactivate, {"P.OnDisable"}},
        GoneCase{"DeactivateDisabled", true, false, GoneCase::Deactivate, {}},
        GoneCase{"DestroyEnabledComponent",
                 true,
                 true,
                 GoneCase::DestroyComponent,
                 {"P.OnDisable", "P.OnDestroy"}},
        GoneCase{"DestroyDisabledComponent", true, false, GoneCase::DestroyComponent, {"P.OnDestroy"}},
        GoneCase{"DestroyNeverActiveComponent", false, true, GoneCase::DestroyComponent, {}},
        GoneCase{"DestroyObject", true, true, GoneCase::DestroyObject, {"P.OnDisable", "P.OnDestroy"}},
        GoneCase{"DestroyObjectDisabled", true, false, GoneCase::DestroyObject, {"P.OnDestroy"}},
        GoneCase{"DestroyNeverActiveObject", false, true, GoneCase::DestroyObject, {}},
        GoneCase{"DestroyParent", true, true, GoneCase::DestroyParent, {"P.OnDisable", "P.OnDestroy"}},
        GoneCase{"UnloadScene", true, true, GoneCase::UnloadScene, {"P.OnDisable", "P.OnDestroy"}},
        GoneCase{"UnloadSceneDisabled", true, false, GoneCase::UnloadScene, {"P.OnDestroy"}},
        GoneCase{"UnloadSceneNeverActive", false, true, GoneCase::UnloadScene, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineLifecycle, DeactivatedThenDestroyedObjectGetsOneOnDisableAndItsOnDestroy) {
    auto& probe = GameObject::Create("Obj").AddComponent<Probe>(calls, "P");
    step();
    calls.clear();
    probe.gameObject().SetActive(false);
    engine::Object::Destroy(&probe.gameObject());
    step();
    EXPECT_EQ(calls.take(), (Log{"P.OnDisable", "P.OnDestroy"}));
}

TEST_F(EngineLifecycle, DeactivationTellsChildrenFirstAndActivationParentsFirst) {
    auto& parent = GameObject::Create("Parent");
    parent.AddComponent<Probe>(calls, "Parent");
    GameObject::Create("Child", &parent).AddComponent<Probe>(calls, "Child");
    calls.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(calls.take(),
              (Log{"Child.OnDisable", "Parent.OnDisable", "Parent.OnEnable", "Child.OnEnable"}));
}

// ---------------------------------------------------------------- errors in callbacks

struct Thrower : engine::Behaviour {
    bool throwUnknown = false;
    void Update() override {
        if (throwUnknown) throw 42;
        throw std::runtime_error("bull escaped");
    }
};

TEST_F(EngineLifecycle, ExceptionInOneCallbackIsLoggedAndTheNextCallbackStillRuns) {
    auto& first = GameObject::Create("First").AddComponent<Probe>(calls, "First");
    GameObject::Create("Thrower").AddComponent<Thrower>();
    GameObject::Create("Unknown").AddComponent<Thrower>().throwUnknown = true;
    auto& last = GameObject::Create("Last").AddComponent<Probe>(calls, "Last");
    first.on("Start", [] { throw std::logic_error("no level"); });
    step(2);
    EXPECT_EQ(first.count("Update"), 2);
    EXPECT_EQ(last.count("Update"), 2);
    EXPECT_EQ(last.count("LateUpdate"), 2);
    ASSERT_THAT(errorLines(), ElementsAre(HasSubstr("no level"), "Thrower.Update: bull escaped",
                                          "Thrower.Update: unknown exception", "Thrower.Update: bull escaped",
                                          "Thrower.Update: unknown exception"));
    EXPECT_THAT(errorLines()[0], HasSubstr("Probe.Start"));
}

TEST_F(EngineLifecycle, ExceptionInAwakeStillEnablesAndStartsTheComponent) {
    loadScene("S", [&](engine::Scene&) {
        GameObject::Create("Obj").AddComponent<Probe>(calls, "P").on("Awake", [] {
            throw std::runtime_error("x");
        });
        GameObject::Create("Next").AddComponent<Probe>(calls, "Q");
    });
    step(1, 0.005);
    EXPECT_THAT(calls.entries(), ::testing::IsSupersetOf({"P.OnEnable", "Q.Awake", "P.Start", "P.Update"}));
    EXPECT_THAT(errorLines(), ElementsAre("Probe.Awake: x"));
}

TEST_F(EngineLifecycle, ExceptionInATickHookIsLoggedAndTheFrameStillRuns) {
    auto& probe = GameObject::Create("Obj").AddComponent<Probe>(calls, "P");
    int laterHook = 0;
    runtime().addTickHook([](double) { throw std::runtime_error("network down"); });
    runtime().addTickHook([&](double) { ++laterHook; });
    step(2);
    EXPECT_EQ(laterHook, 2);
    EXPECT_EQ(probe.count("Update"), 2);
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("network down"), HasSubstr("network down")));
}

TEST_F(EngineLifecycle, CreationHooksRunBeforeAwake) {
    runtime().addCreationHook([&](engine::Component& component) {
        if (auto* probe = dynamic_cast<Probe*>(&component)) calls.add("hook:" + probe->name());
    });
    GameObject::Create("Obj").AddComponent<Probe>(calls, "P");
    EXPECT_EQ(calls.take(), (Log{"hook:P", "P.Awake", "P.OnEnable"}));
}

}  // namespace
