#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using stampede::test::EngineFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts the live coroutine frames that hold one.
struct FrameToken {
    int* live;
    explicit FrameToken(int* counter) : live(counter) { ++*live; }
    ~FrameToken() { --*live; }
    FrameToken(const FrameToken&) = delete;
    FrameToken& operator=(const FrameToken&) = delete;
};

int delayedCalls = 0;

// Owns a never-ending sequence that counts its resumptions.
class Ticker : public engine::Behaviour {
public:
    int* live = nullptr;
    int resumes = 0;
    std::vector<std::string>* log = nullptr;

    engine::Coroutine forever() {
        FrameToken token(live);
        for (;;) {
            co_await engine::NextFrame{};
            ++resumes;
        }
    }
    engine::Coroutine waitSeconds(float seconds, std::string label) {
        if (log) log->push_back(label + " started");
        co_await engine::WaitForSeconds{seconds};
        if (log) log->push_back(label + " at " + std::to_string(engine::Time::timeAsDouble()));
    }
    engine::Coroutine waitRealtime(float seconds, std::string label) {
        co_await engine::WaitForSecondsRealtime{seconds};
        if (log) log->push_back(label + " at real " + std::to_string(engine::Time::realtimeAsDouble()));
    }
    engine::Coroutine failing() {
        co_await engine::NextFrame{};
        throw std::runtime_error("sequence broke");
    }
    engine::Coroutine stopsItsObject() {
        FrameToken token(live);
        co_await engine::NextFrame{};
        gameObject().SetActive(false);
        co_await engine::NextFrame{};
        ++resumes;  // never reached: the object went inactive
    }
    void Ping() { ++delayedCalls; }
    void Pong() { ++delayedCalls; }

protected:
    void Update() override {
        if (log) log->push_back("Update");
    }
};

ENGINE_REGISTER_AS(Ticker, "Ticker") {
    cls.operation("Ping", &Ticker::Ping).operation("Pong", &Ticker::Pong);
}

class EngineCoroutine : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerTicker();
        delayedCalls = 0;
    }
    Ticker& makeTicker(const char* name = "Ticker", GameObject* parent = nullptr) {
        auto& ticker = GameObject::Create(name, parent).AddComponent<Ticker>();
        ticker.live = &live;
        return ticker;
    }
    int live = 0;
};

// ---------------------------------------------------------------- when the owner goes away

struct GoneCase {
    const char* name;
    std::function<void(Ticker&)> act;
    bool coroutineKeepsRunning;
    bool delayedCallRuns;
    std::function<void(Ticker&)> afterwards = {};  // e.g. bring the object back
};

class EngineCoroutineOwnerGone : public EngineCoroutine, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(EngineCoroutineOwnerGone, SequencesAndDelayedCallsFollowTheTable) {
    const GoneCase& c = GetParam();
    registerScene("Next", [](engine::Scene&) {});
    Ticker* ticker = nullptr;
    loadScene("Old", [&](engine::Scene&) { ticker = &makeTicker(); });
    step();
    ticker->StartCoroutine(ticker->forever());
    ticker->Invoke("Ping", 0.5f);
    step(2);
    ASSERT_EQ(ticker->resumes, 2);
    ASSERT_EQ(live, 1);

    engine::Ref<Ticker> handle(ticker);
    c.act(*ticker);
    step();
    if (c.afterwards && handle) c.afterwards(*handle);
    step(60);

    if (c.coroutineKeepsRunning) {
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->resumes, 63);
        EXPECT_EQ(live, 1);
    } else {
        if (handle) {
            EXPECT_EQ(handle->resumes, 2);
        }
        EXPECT_EQ(live, 0) << "the sequence's frame was not freed";
    }
    EXPECT_EQ(delayedCalls, c.delayedCallRuns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineCoroutineOwnerGone,
    ::testing::Values(
        GoneCase{"ComponentDestroyed", [](Ticker& ticker) { engine::Object::Destroy(&ticker); }, false,
                 false},
        GoneCase{"ObjectDestroyed", [](Ticker& ticker) { engine::Object::Destroy(&ticker.gameObject()); },
                 false, false},
        GoneCase{"SceneLoaded", [](Ticker&) { engine::SceneManager::LoadScene("Next"); }, false, false},
        GoneCase{"ObjectDeactivated", [](Ticker& ticker) { ticker.gameObject().SetActive(false); }, false,
                 true},
        GoneCase{"ObjectDeactivatedAndReactivated",
                 [](Ticker& ticker) { ticker.gameObject().SetActive(false); }, false, true,
                 [](Ticker& ticker) { ticker.gameObject().SetActive(true); }},
        GoneCase{"ComponentDisabled", [](Ticker& ticker) { ticker.setEnabled(false); }, true, true},
        GoneCase{"ObjectSurvivesLoad",
                 [](Ticker& ticker) {
                     engine::DontDestroyOnLoad(ticker.gameObject());
                     engine::SceneManager::LoadScene("Next");
                 },
                 true, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineCoroutine, ParentDeactivationEndsTheChildsSequences) {
    auto& parent = GameObject::Create("Parent");
    Ticker& child = makeTicker("Child", &parent);
    step();
    child.StartCoroutine(child.forever());
    parent.SetActive(false);
    EXPECT_EQ(live, 0);
    parent.SetActive(true);
    step(3);
    EXPECT_EQ(child.resumes, 0);
}

TEST_F(EngineCoroutine, StopAllCoroutinesFreesEveryFrameOfTheOwnerOnly) {
    Ticker& a = makeTicker("A");
    Ticker& b = makeTicker("B");
    a.StartCoroutine(a.forever());
    a.StartCoroutine(a.forever());
    b.StartCoroutine(b.forever());
    step();
    ASSERT_EQ(live, 3);
    a.StopAllCoroutines();
    EXPECT_EQ(live, 1);
    step(2);
    EXPECT_EQ(a.resumes, 2);  // both resumed once before the stop
    EXPECT_EQ(b.resumes, 3);
}

TEST_F(EngineCoroutine, SequenceThatDeactivatesItsOwnObjectEndsAndIsFreed) {
    Ticker& t = makeTicker();
    t.StartCoroutine(t.stopsItsObject());
    step(3);
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(t.resumes, 0);
}

TEST_F(EngineCoroutine, StartingASequenceOnAnInactiveObjectIsRefusedWithAnError) {
    Ticker& t = makeTicker();
    t.gameObject().SetActive(false);
    t.StartCoroutine(t.forever());
    EXPECT_EQ(live, 0);
    ASSERT_THAT(errorLines(), ElementsAre(HasSubstr("inactive")));
    EXPECT_THAT(errorLines()[0], HasSubstr("Ticker"));
}

TEST_F(EngineCoroutine, ExceptionInASequenceIsLoggedAndEndsOnlyThatSequence) {
    Ticker& t = makeTicker();
    t.StartCoroutine(t.failing());
    t.StartCoroutine(t.forever());
    step(3);
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("sequence broke")));
    EXPECT_EQ(t.resumes, 3);
}

TEST_F(EngineCoroutine, RuntimeShutdownFreesPendingSequences) {
    Ticker& t = makeTicker();
    engine::DontDestroyOnLoad(t.gameObject());
    t.StartCoroutine(t.forever());
    Ticker& other = makeTicker("Other");
    other.StartCoroutine(other.forever());
    step();
    shutDownRuntime();
    EXPECT_EQ(live, 0);
}

// ---------------------------------------------------------------- waits

TEST_F(EngineCoroutine, StartingRunsTheBodyUpToTheFirstWait) {
    std::vector<std::string> log;
    Ticker& t = makeTicker();
    t.log = &log;
    t.StartCoroutine(t.waitSeconds(0.0f, "w"));
    EXPECT_THAT(log, ElementsAre("w started"));
}

TEST_F(EngineCoroutine, NextFrameResumesAfterAllUpdatesOfTheNextFrame) {
    std::vector<std::string> log;
    Ticker& t = makeTicker();
    t.log = &log;
    struct Marker : engine::Behaviour {
        std::vector<std::string>* log;
        explicit Marker(std::vector<std::string>* l) : log(l) {}
        void Update() override { log->push_back("Marker.Update"); }
        void LateUpdate() override { log->push_back("Marker.LateUpdate"); }
    };
    GameObject::Create("Marker").AddComponent<Marker>(&log);
    step(1, 0.0);
    t.StartCoroutine(t.waitSeconds(0.0f, "zero"));
    log.clear();
    step(1, 0.0);  // a zero wait still waits for the next frame, even when no time passes
    EXPECT_THAT(log, ElementsAre("Update", "Marker.Update", "zero at 0.000000", "Marker.LateUpdate"));
}

struct WaitCase {
    double dt;
    float wait;
    int resumeFrame;  // counted from the frame the wait started in (frame 0: before any tick)
};

class EngineCoroutineWaits : public EngineCoroutine, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(EngineCoroutineWaits, WaitForSecondsResumesOnTheFirstFrameThatReachesItsEnd) {
    const WaitCase& c = GetParam();
    std::vector<std::string> log;
    Ticker& t = makeTicker();
    t.StartCoroutine(t.waitSeconds(c.wait, "w"));  // at time 0
    t.log = &log;
    int frame = 0;
    while (frame < c.resumeFrame + 5 && std::find_if(log.begin(), log.end(), [](const std::string& s) {
                                            return s.starts_with("w at");
                                        }) == log.end()) {
        step(1, c.dt);
        ++frame;
    }
    EXPECT_EQ(frame, c.resumeFrame) << "dt " << c.dt << " wait " << c.wait;
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineCoroutineWaits,
                         ::testing::Values(WaitCase{0.125, 0.25f, 2},  // resumes at 0.25, not 0.375
                                           WaitCase{0.125, 0.3f, 3},   // 0.375 is the first frame past 0.3
                                           WaitCase{0.1, 0.1f, 1},     // 0.1f is a hair above 0.1
                                           WaitCase{0.1, 0.8f, 8},     // eight 0.1 steps add up below 0.8
                                           WaitCase{1.0 / 60.0, 0.5f, 30}, WaitCase{0.02, 0.0f, 1}));

TEST_F(EngineCoroutine, WaitForSecondsUsesScaledTimeAndNeverEndsAtTimeScaleZero) {
    std::vector<std::string> log;
    Ticker& t = makeTicker();
    t.log = &log;
    engine::Time::setTimeScale(0.5f);
    t.StartCoroutine(t.waitSeconds(0.5f, "half"));
    t.StartCoroutine(t.waitRealtime(0.5f, "real"));
    step(2, 0.25);
    EXPECT_THAT(log, ::testing::Contains("real at real 0.500000"));
    EXPECT_THAT(log, ::testing::Not(::testing::Contains(HasSubstr("half at"))));
    step(2, 0.25);
    EXPECT_THAT(log, ::testing::Contains("half at 0.500000"));

    engine::Time::setTimeScale(0.0f);
    t.StartCoroutine(t.waitSeconds(0.01f, "frozen"));
    t.StartCoroutine(t.waitRealtime(0.25f, "real2"));
    step(100, 0.1);
    EXPECT_THAT(log, ::testing::Contains("real2 at real 1.300000"));
    EXPECT_THAT(log, ::testing::Not(::testing::Contains(HasSubstr("frozen at"))));
}

// ---------------------------------------------------------------- delayed calls

TEST_F(EngineCoroutine, InvokeUsesScaledTimeAndZeroMeansTheNextFrame) {
    Ticker& t = makeTicker();
    t.Invoke("Ping", 0.0f);
    EXPECT_TRUE(t.IsInvoking("Ping"));
    EXPECT_EQ(delayedCalls, 0);
    step(1, 0.0);
    EXPECT_EQ(delayedCalls, 1);
    EXPECT_FALSE(t.IsInvoking("Ping"));

    engine::Time::setTimeScale(0.5f);
    t.Invoke("Ping", 0.3f);  // 0.6 s of real time at half speed
    step(5, 0.1);
    EXPECT_EQ(delayedCalls, 1);
    step(1, 0.1);
    EXPECT_EQ(delayedCalls, 2);

    engine::Time::setTimeScale(1.0f);
    t.Invoke("Ping", -1.0f);
    step(1, 0.0);
    EXPECT_EQ(delayedCalls, 3);
}

TEST_F(EngineCoroutine, CancelInvokeByNameCancelsOnlyThatNameAndWithoutANameEverything) {
    Ticker& t = makeTicker();
    Ticker& other = makeTicker("Other");
    t.Invoke("Ping", 0.1f);
    t.Invoke("Pong", 0.1f);
    other.Invoke("Ping", 0.1f);
    t.CancelInvoke("Ping");
    EXPECT_FALSE(t.IsInvoking("Ping"));
    EXPECT_TRUE(t.IsInvoking("Pong"));
    EXPECT_TRUE(other.IsInvoking("Ping"));
    step(10, 0.02);
    EXPECT_EQ(delayedCalls, 2);

    t.Invoke("Ping", 0.1f);
    t.Invoke("Pong", 0.1f);
    other.Invoke("Pong", 0.1f);
    t.CancelInvoke();
    step(10, 0.02);
    EXPECT_EQ(delayedCalls, 3);
}

TEST_F(EngineCoroutine, InvokeOfAnUnknownOperationIsLoggedNotCrashed) {
    Ticker& t = makeTicker();
    t.Invoke("NoSuchThing", 0.0f);
    step();
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("Ticker.NoSuchThing")));
    struct Unregistered : engine::Behaviour {};
    auto& u = GameObject::Create("U").AddComponent<Unregistered>();
    u.Invoke("Anything", 0.0f);
    step();
    ASSERT_EQ(errorLines().size(), 2u);
    EXPECT_THAT(errorLines()[1], HasSubstr("Anything"));
}

}  // namespace
