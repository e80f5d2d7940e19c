/*
 * Scripts how the simulated Pelora network should behave, makes the game-side calls and compares
 * the callbacks that arrive with an exact ordered list of strings. The order of steps matters: a
 * test sets the behaviour first, then calls Initialize, Load or Show, then moves simulated time
 * with advance or step so that the answers can come. The network state and the ledger of calls and
 * callbacks sit behind Networks, apart from the recorders, so a test can clear a recorder and
 * still count what happened earlier.
 */
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace stampede::sdk::test {
namespace {

class PeloraSimulationTest : public SdkTest {};

TEST_F(PeloraSimulationTest, InitializationSucceedsFailsOrRefusesAnEmptyGameId) {
    struct Case {
        const char* name;
        InitBehaviour behaviour;
        std::string gameId;
        // Callbacks in the order they must arrive; an empty list means the listener must hear
        // nothing.
        std::vector<std::string> expected;
        bool initialized;
    };
    const Case cases[] = {
        {"ok", {InitOutcome::Ok, 0.5}, "game", {"init"}, true},
        {"fail", {InitOutcome::Fail, 0.3}, "game", {"initfailed:INTERNAL_ERROR"}, false},
        {"empty id", {InitOutcome::Ok, 0.5}, "", {"initfailed:INVALID_ARGUMENT"}, false},
        {"never", {InitOutcome::Never, 0.5}, "game", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so without this the network initialised by the first case
        // would still be initialised in the ones that expect false.
        Networks::reset();
        pelora().setInitBehaviour(c.behaviour);
        PeloraRecorder recorder;
        Pelora::Initialize(c.gameId, true, &recorder);
        // The extra 0.05 carries the clock past the answer: a latency of 0.5 is waited on for
        // 0.55. For the Never case the same wait shows that nothing comes.
        advance(c.behaviour.latency + 0.05);
        EXPECT_EQ(recorder.seen, c.expected);
        EXPECT_EQ(Pelora::IsInitialized(), c.initialized);
        // The id and the test mode are kept whatever the outcome, even when initialisation fails
        // or never answers.
        EXPECT_EQ(pelora().gameId(), c.gameId);
        EXPECT_TRUE(pelora().testMode());
    }
}

TEST_F(PeloraSimulationTest, EachUnitLoadsAsScriptedAfterItsLatency) {
    PeloraRecorder recorder;
    initPelora(recorder);
    pelora().setBehaviour("fill", UnitBehaviour::fill(0.2));
    pelora().setBehaviour("nofill", UnitBehaviour::noFill(0.2));
    pelora().setBehaviour("timeout", UnitBehaviour::error(static_cast<int>(PeloraLoadError::TIMEOUT), 0.2));
    // Code 77 is reported to the listener as INTERNAL_ERROR, while the TIMEOUT code above keeps
    // its own name.
    pelora().setBehaviour("odd", UnitBehaviour::error(77, 0.2));
    for (const char* unit : {"fill", "nofill", "timeout", "odd"}) Pelora::Load(unit, &recorder);
    pelora().setBehaviour("", UnitBehaviour::fill(0.2));
    Pelora::Load("", &recorder);
    // The clock stands at 0.15 here, short of the 0.2 latency; the next advance takes it to 0.25,
    // past it.
    advance(0.15);
    EXPECT_TRUE(recorder.seen.empty()) << "nothing before the latency";
    advance(0.1);
    // The latencies are equal, so the answers must come in the order of the Load calls.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{
                                 "loaded:fill", "failedtoload:nofill:NO_FILL", "failedtoload:timeout:TIMEOUT",
                                 "failedtoload:odd:INTERNAL_ERROR", "failedtoload::INVALID_ARGUMENT"}));
    EXPECT_TRUE(pelora().isLoaded("fill"));
    EXPECT_FALSE(pelora().isLoaded("nofill"));
    // Loads that fail are counted as well: five calls, of which one fills.
    EXPECT_EQ(Networks::calls("pelora", "load"), 5);
}

TEST_F(PeloraSimulationTest, LoadsFailWhileTheNetworkIsNotInitialized) {
    PeloraRecorder recorder;
    Pelora::Load("video", &recorder);
    advance(0.6);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"failedtoload:video:INITIALIZE_FAILED"}));

    // A load made during a failing initialisation fails with it.
    recorder.seen.clear();
    pelora().setInitBehaviour({InitOutcome::Fail, 1.0});
    Pelora::Initialize("game", false, &recorder);
    Pelora::Load("video", &recorder);
    // Initialisation fails at 1.0, so 1.1 covers it. The listener must hear of that failure before
    // the load's own.
    advance(1.1);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"initfailed:INTERNAL_ERROR",
                                                       "failedtoload:video:INITIALIZE_FAILED"}));
}

TEST_F(PeloraSimulationTest, ALoadMadeDuringInitializationAnswersOnceItIsDone) {
    pelora().setInitBehaviour({InitOutcome::Ok, 2.0});
    PeloraRecorder recorder;
    Pelora::Initialize("game", false, &recorder);
    Pelora::Load("video", &recorder);
    // Halfway through the 2.0 initialisation the load must still be silent. At 2.05 both answers
    // are in, with init first.
    advance(1.0);
    EXPECT_TRUE(recorder.seen.empty());
    advance(1.05);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"init", "loaded:video"}));
}

TEST_F(PeloraSimulationTest, ALoadedAdShowsOncePausingTheGameUntilWatchedOrSkipped) {
    struct Case {
        const char* name;
        // Chooses how the ad ends: closeShownAd when true, which must be reported as SKIPPED,
        // otherwise completeShownAd with the given state.
        bool viaClose;
        PeloraShowCompletionState state;
        const char* expected;
    };
    const Case cases[] = {
        {"watched", false, PeloraShowCompletionState::COMPLETED, "showcomplete:video:COMPLETED"},
        {"skipped", false, PeloraShowCompletionState::SKIPPED, "showcomplete:video:SKIPPED"},
        {"closed early", true, PeloraShowCompletionState::SKIPPED, "showcomplete:video:SKIPPED"},
    };
    PeloraRecorder recorder;
    initPelora(recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.seen.clear();
        Pelora::Load("video", &recorder);
        advance(0.6);
        Pelora::Show("video", &recorder);
        // The ad is up as soon as Show returns, while the pause is checked after a frame has run.
        EXPECT_EQ(Networks::shownAd(), "pelora:ad:video");
        step();
        EXPECT_TRUE(engine::Application::isPaused());
        EXPECT_TRUE(Networks::clickShownAd());
        // An ad that did not end would still be up in the next case, so a failure here stops the
        // whole test.
        ASSERT_TRUE(c.viaClose ? Networks::closeShownAd() : Networks::completeShownAd(c.state));
        step();
        EXPECT_FALSE(engine::Application::isPaused());
        EXPECT_FALSE(Networks::shownAd());
        EXPECT_EQ(recorder.seen, (std::vector<std::string>{"loaded:video", "showstart:video",
                                                           "showclick:video", c.expected}));
        // Each show needs a load of its own, which is why the loop loads again for every case.
        recorder.seen.clear();
        Pelora::Show("video", &recorder);
        step();
        EXPECT_EQ(recorder.seen, (std::vector<std::string>{"showfailure:video:NOT_READY"}))
            << "the ad was used up";
    }
}

TEST_F(PeloraSimulationTest, ShowFailuresComeWithoutPausing) {
    PeloraRecorder recorder;
    Pelora::Show("video", &recorder);  // before initialisation
    step();
    initPelora(recorder);
    pelora().setBehaviour("broken", UnitBehaviour::showFail(0.2));
    Pelora::Load("broken", &recorder);
    advance(0.3);
    // Drops the first show failure and the load's answer from the recorder. The ledger keeps them,
    // so the count below is 2 although the recorder holds one failure.
    recorder.seen.clear();
    Pelora::Show("broken", &recorder);
    advance(0.3);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"showfailure:broken:VIDEO_PLAYER_ERROR"}));
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(Networks::callbacks("pelora", "showfailure"), 2);
    // Entry 1 is the failure of the Show made before initialisation. Searching backwards from
    // position 0 can match at the start alone, so this is a prefix test and more text may follow.
    EXPECT_EQ(Networks::ledger()[1].detail.rfind("NOT_INITIALIZED", 0), 0u);
}

TEST_F(PeloraSimulationTest, APeloraAdCannotShowOverAnAdmobAd) {
    PeloraRecorder recorder;
    initPelora(recorder);
    Pelora::Load("video", &recorder);
    auto ad = loadInterstitial("I");
    recorder.seen.clear();
    ad->Show();
    Pelora::Show("video", &recorder);
    step();
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"showfailure:video:ALREADY_SHOWING"}));
    // A refused show leaves the ad loaded, unlike one that ran to its end.
    EXPECT_TRUE(pelora().isLoaded("video"));
}

// A listener that lives in a scene, as the ad manager does.
struct SceneListener : engine::Behaviour, PeloraRecorder {};

TEST_F(PeloraSimulationTest, CallbacksToADestroyedSceneListenerAreDropped) {
    SceneListener* listener = nullptr;
    loadScene("S", [&](engine::Scene&) {
        listener = &engine::GameObject::Create("L").AddComponent<SceneListener>();
    });
    // Outlives the scene object and loads the same unit, so its answer proves that enough time
    // passed for the other callback to have come too.
    PeloraRecorder keeper;
    initPelora(keeper);
    Pelora::Load("video", listener);
    Pelora::Load("video", &keeper);
    // The load is still pending at this point. Once the step below has run, listener points to a
    // destroyed component and must not be used.
    engine::Object::Destroy(&listener->gameObject());
    step();  // destroyed at the end of this frame
    advance(0.6);
    EXPECT_EQ(keeper.seen, (std::vector<std::string>{"loaded:video"}));
    EXPECT_EQ(Networks::callbacks("pelora", "loaded", "video"), 1)
        << "a dropped callback is not in the ledger";
    EXPECT_TRUE(pelora().isLoaded("video")) << "the network still loaded the ad";
}

}  // namespace
}  // namespace stampede::sdk::test
