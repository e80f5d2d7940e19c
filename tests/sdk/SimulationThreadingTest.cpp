#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SdkTestSupport.h"
#include "engine/Application.h"
#include "engine/MainThreadQueue.h"
#include "support/WebSkips.h"

namespace stampede::sdk::test {
namespace {

class SimulationThreadingTest : public SdkTest {};

TEST_F(SimulationThreadingTest, AnswersToCallsFromAWorkerThreadArriveOnTheMainThread) {
    STAMPEDE_NEEDS_THREADS();
    admob().setBehaviour("*", UnitBehaviour::fill(0.0));  // answered from the calling thread at once
    PeloraRecorder recorder;
    initPelora(recorder);
    pelora().setBehaviour("*", UnitBehaviour::fill(0.0));

    const auto mainThread = std::this_thread::get_id();
    std::thread::id answeredOn;
    bool onMainQueue = false;
    std::shared_ptr<InterstitialAd> ad;
    std::thread worker([&] {
        InterstitialAd::Load("I", AdRequest{},
                             [&](std::shared_ptr<InterstitialAd> loaded, std::optional<LoadAdError>) {
                                 answeredOn = std::this_thread::get_id();
                                 onMainQueue = engine::MainThreadQueue::isMainThread();
                                 ad = std::move(loaded);
                             });
        Pelora::Load("video", &recorder);
    });
    worker.join();
    EXPECT_FALSE(ad) << "nothing runs on the worker";
    EXPECT_TRUE(recorder.seen.empty());

    step();
    ASSERT_TRUE(ad);
    EXPECT_EQ(answeredOn, mainThread);
    EXPECT_TRUE(onMainQueue);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"loaded:video"}));

    // A show from a worker pauses the game through the main thread too.
    AdEvents events;
    events.attach(*ad);
    std::thread shower([&] { ad->Show(); });
    shower.join();
    EXPECT_FALSE(engine::Application::isPaused());
    step();
    EXPECT_TRUE(engine::Application::isPaused());
    std::thread closer([] { Networks::closeShownAd(); });
    closer.join();
    step(2);
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
}

// Meant for the ThreadSanitizer build as much as for this one: workers load,
// script and query while the main thread ticks and receives the answers.
TEST_F(SimulationThreadingTest, WorkersAndTheMainThreadShareTheNetworksSafely) {
    STAMPEDE_NEEDS_THREADS();
    constexpr int kWorkers = 4;
    constexpr int kLoadsEach = 50;
    std::atomic<int> answers{0};
    std::atomic<bool> offMain{false};
    std::atomic<int> started{0};

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            ++started;
            for (int i = 0; i < kLoadsEach; ++i) {
                const std::string unit = "u" + std::to_string(w) + "-" + std::to_string(i % 5);
                admob().setBehaviour(
                    unit, i % 2 == 0 ? UnitBehaviour::fill(0.01 * (i % 3)) : UnitBehaviour::noFill(0.0));
                RewardedAd::Load(unit, AdRequest{},
                                 [&](std::shared_ptr<RewardedAd>, std::optional<LoadAdError>) {
                                     if (!engine::MainThreadQueue::isMainThread()) offMain = true;
                                     ++answers;
                                 });
                (void)Networks::calls("admob", "rewarded.load", unit);
                (void)Networks::shownAd();
            }
        });
    }
    while (started.load() < kWorkers) std::this_thread::yield();
    for (int frame = 0; frame < 200 && answers.load() < kWorkers * kLoadsEach; ++frame) step();
    for (auto& worker : workers) worker.join();
    advance(0.2);

    EXPECT_EQ(answers.load(), kWorkers * kLoadsEach);
    EXPECT_EQ(Networks::callbacks("admob", "rewarded.loaded") +
                  Networks::callbacks("admob", "rewarded.failedtoload"),
              kWorkers * kLoadsEach);
    EXPECT_FALSE(offMain.load());
    EXPECT_EQ(Networks::calls("admob", "rewarded.load"), kWorkers * kLoadsEach);
}

}  // namespace
}  // namespace stampede::sdk::test
