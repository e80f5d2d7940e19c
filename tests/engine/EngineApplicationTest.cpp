#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"
#include "support/WebSkips.h"

namespace {

using engine::Application;
using engine::GameObject;
using engine::MainThreadQueue;
using stampede::test::CallLog;
using stampede::test::EngineFixture;
using stampede::test::Probe;
using ::testing::ElementsAre;
using Log = std::vector<std::string>;

class EngineApplication : public EngineFixture {
protected:
    CallLog calls;
};

std::vector<std::string> only(const std::vector<std::string>& log, const std::string& part) {
    std::vector<std::string> result;
    for (const auto& entry : log) {
        if (entry.find(part) != std::string::npos) result.push_back(entry);
    }
    return result;
}

// ---------------------------------------------------------------- start-up notice

TEST_F(EngineApplication, EveryComponentAtStartHearsPauseFalseOnceAfterAwakeBeforeItsFirstUpdate) {
    Probe* disabled = nullptr;
    loadScene("S", [&](engine::Scene&) {
        GameObject::Create("A").AddComponent<Probe>(calls, "A");
        disabled = &GameObject::Create("B").AddComponent<Probe>(calls, "B");
        disabled->setEnabled(false);
        auto& hidden = GameObject::Create("Hidden");
        hidden.AddComponent<Probe>(calls, "H");
        hidden.SetActive(false);
    });
    step(5);
    EXPECT_EQ(calls.count("A.OnApplicationPause(false)"), 1);
    EXPECT_EQ(calls.count("B.OnApplicationPause(false)"), 1);  // disabled components hear it too
    EXPECT_EQ(calls.count("H.OnApplicationPause(false)"), 0);  // never active: never awake
    const auto& log = calls.entries();
    auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_LT(at("A.Awake"), at("A.OnApplicationPause(false)"));
    EXPECT_LT(at("A.OnApplicationPause(false)"), at("A.Update"));
}

TEST_F(EngineApplication, ComponentsOfLaterScenesGetNoStartUpNotice) {
    registerScene("Next", [&](engine::Scene&) { GameObject::Create("N").AddComponent<Probe>(calls, "N"); });
    loadScene("S", [&](engine::Scene&) { GameObject::Create("A").AddComponent<Probe>(calls, "A"); });
    step();
    GameObject::Create("Late").AddComponent<Probe>(calls, "Late");
    engine::SceneManager::LoadScene("Next");
    step(3);
    EXPECT_THAT(only(calls.entries(), "OnApplicationPause"), ElementsAre("A.OnApplicationPause(false)"));
}

// ---------------------------------------------------------------- pause and resume

class Paused : public engine::Behaviour {
public:
    int updates = 0, delayed = 0, resumes = 0;
    void Tick() { ++delayed; }
    engine::Coroutine everyFrame() {
        for (;;) {
            co_await engine::NextFrame{};
            ++resumes;
        }
    }

protected:
    void Update() override { ++updates; }
};

ENGINE_REGISTER_AS(Paused, "Paused") { cls.operation("Tick", &Paused::Tick); }

TEST_F(EngineApplication, WhilePausedNoGameCallbackRunsAndGameTimeStandsStill) {
    registerPaused();
    GameObject::Create("P").AddComponent<Probe>(calls, "P");
    auto& paused = GameObject::Create("Q").AddComponent<Paused>();
    std::vector<double> hookTicks;
    runtime().addTickHook([&](double dt) { hookTicks.push_back(dt); });
    step(2, 0.1);
    paused.StartCoroutine(paused.everyFrame());
    paused.Invoke("Tick", 0.05f);
    engine::Time::setTimeScale(1.0f);

    Application::requestPause(true);  // noticed during this frame's tick hooks or earlier
    EXPECT_FALSE(Application::isPaused());
    calls.clear();
    step(1, 0.1);  // the frame in which it is noticed still runs, then tells everyone
    EXPECT_EQ(calls.entries().back(), "P.OnApplicationPause(true)");
    EXPECT_TRUE(Application::isPaused());
    const double gameTime = engine::Time::timeAsDouble();
    const auto frames = engine::Time::frameCount();
    const int updates = paused.updates, delayed = paused.delayed, resumes = paused.resumes;
    calls.clear();
    hookTicks.clear();

    step(30, 0.1);  // three seconds in the background
    EXPECT_TRUE(calls.entries().empty());
    EXPECT_EQ(paused.updates, updates);
    EXPECT_EQ(paused.resumes, resumes);
    EXPECT_EQ(paused.delayed, delayed);
    EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
    EXPECT_EQ(engine::Time::frameCount(), frames);
    EXPECT_EQ(hookTicks.size(), 30u);  // the simulated networks keep their clock
    EXPECT_NEAR(engine::Time::realtimeAsDouble(), 0.3 + 3.0, 1e-9);

    Application::requestPause(false);
    step(1, 0.1);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(calls.entries().back(), "P.OnApplicationPause(false)");
    EXPECT_EQ(calls.count("P.Update"), 1u);  // that frame ran in full
    EXPECT_EQ(calls.count("P.LateUpdate"), 1u);
    EXPECT_NEAR(engine::Time::timeAsDouble(), gameTime + 0.1, 1e-9);  // no jump in game time
    EXPECT_EQ(paused.updates, updates + 1);
}

TEST_F(EngineApplication, PauseAskedFromATickHookIsToldAtTheEndOfThatFrame) {
    auto& probe = GameObject::Create("P").AddComponent<Probe>(calls, "P");
    step();
    bool pauseNow = false;
    runtime().addTickHook([&](double) {
        if (pauseNow) Application::requestPause(true);
    });
    pauseNow = true;
    calls.clear();
    step(1, 0.0);
    EXPECT_EQ(calls.take(), (Log{"P.Update", "P.LateUpdate", "P.OnApplicationPause(true)"}));
    step(3);
    EXPECT_TRUE(calls.entries().empty());
    EXPECT_EQ(probe.count("OnApplicationPause(true)"), 1);
}

// An ad shown and closed before the frame ends still went to the front: the
// game must hear both, or it would take the next real return for its own ad.
TEST_F(EngineApplication, PauseAndResumeWithinOneFrameAreBothToldInOrder) {
    GameObject::Create("P").AddComponent<Probe>(calls, "P");
    step();
    calls.clear();
    Application::requestPause(true);
    Application::requestPause(false);
    step(2);
    EXPECT_THAT(only(calls.entries(), "OnApplicationPause"),
                ElementsAre("P.OnApplicationPause(true)", "P.OnApplicationPause(false)"));
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(calls.count("P.Update"), 2u);  // the game never stood still
}

TEST_F(EngineApplication, ServicesRecordWhatTheGameAsked) {
    EXPECT_EQ(Application::identifier(), "com.stampede.game");
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::NotReachable);
    Application::OpenURL("market://details?id=com.stampede.game");
    EXPECT_THAT(Application::openedUrls(), ElementsAre("market://details?id=com.stampede.game"));
    Application::setKeepScreenAwake(true);
    EXPECT_TRUE(Application::keepScreenAwake());
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

// ---------------------------------------------------------------- main-thread queue

TEST_F(EngineApplication, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrameOnTheMainThread) {
    STAMPEDE_NEEDS_THREADS();
    auto& probe = GameObject::Create("P").AddComponent<Probe>(calls, "P");
    step();
    calls.clear();
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> posterWasMain{true};
    std::thread sdk([&] {
        posterWasMain = MainThreadQueue::isMainThread();
        MainThreadQueue::post([&] {
            ranOnMain = MainThreadQueue::isMainThread();
            calls.add("ad loaded");
        });
    });
    sdk.join();
    EXPECT_FALSE(posterWasMain);
    EXPECT_TRUE(calls.entries().empty());  // nothing runs before the next frame
    EXPECT_EQ(runtime().queue().pending(), 1u);
    step(1, 0.0);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(calls.take(), (Log{"ad loaded", "P.Update", "P.LateUpdate"}));
    EXPECT_EQ(probe.count("Update"), 2);
}

TEST_F(EngineApplication, WorkFromManyThreadsIsNeverLostAndKeepsEachThreadsOrder) {
    STAMPEDE_NEEDS_THREADS();
    constexpr std::size_t kThreads = 8;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) MainThreadQueue::post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // Frames run while the threads post.
    for (int frame = 0; frame < 20; ++frame) step();
    for (auto& thread : threads) thread.join();
    step();
    for (std::size_t t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << "thread " << t;
    }
}

TEST_F(EngineApplication, WorkPostedWhileTheQueueRunsWaitsForTheNextFrameAndErrorsAreLogged) {
    std::vector<int> ran;
    MainThreadQueue::post([&] {
        ran.push_back(1);
        MainThreadQueue::post([&] { ran.push_back(3); });
        throw std::runtime_error("callback failed");
    });
    MainThreadQueue::post([&] { ran.push_back(2); });
    step();
    EXPECT_THAT(ran, ElementsAre(1, 2));
    EXPECT_THAT(errorLines(), ElementsAre(::testing::HasSubstr("callback failed")));
    step();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(EngineApplication, QueuedWorkWaitsWhilePausedAndRunsOnResume) {
    int ran = 0;
    step();
    Application::requestPause(true);
    step();
    ASSERT_TRUE(Application::isPaused());
    MainThreadQueue::post([&] { ++ran; });
    step(5);
    EXPECT_EQ(ran, 0);
    Application::requestPause(false);
    step();
    EXPECT_EQ(ran, 1);
}

// An SDK thread may answer after the game has shut down; that is no crash.
TEST_F(EngineApplication, WorkPostedFromAnotherThreadAfterShutdownIsDropped) {
    STAMPEDE_NEEDS_THREADS();
    shutDownRuntime();
    bool ran = false;
    std::thread late([&] { MainThreadQueue::post([&] { ran = true; }); });
    late.join();
    EXPECT_FALSE(ran);
}

}  // namespace
