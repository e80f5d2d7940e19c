#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "engine/Application.h"
#include "engine/StaticState.h"

namespace stampede::sdk::test {
namespace {

class SimulationLifecycleTest : public SdkTest {};

TEST_F(SimulationLifecycleTest, ANewRuntimeStartsWithCleanNetworksAndOneClock) {
    admob().setBehaviour("*", UnitBehaviour::noFill(0.1));
    bool answered = false;
    InterstitialAd::Load("I", AdRequest{}, [&](auto, auto) { answered = true; });
    step();
    shutDownRuntime();

    engine::Runtime next;
    EXPECT_EQ(Networks::calls("admob", "interstitial.load"), 0);
    EXPECT_EQ(admob().behaviourFor("I").kind, Outcome::Fill);
    next.tick(1.0);
    EXPECT_FALSE(answered) << "the old run's answer is gone";
    EXPECT_NEAR(Networks::now(), 1.0, 1e-9) << "the clock advances once per tick";
}

TEST_F(SimulationLifecycleTest, AResetDropsWhatIsPendingAndLetsTheGameRunAgain) {
    auto ad = loadInterstitial("I");
    bool answered = false;
    InterstitialAd::Load("J", AdRequest{}, [&](auto, auto) { answered = true; });
    ad->Show();
    step();
    ASSERT_TRUE(engine::Application::isPaused());

    engine::StaticState::resetAll();
    step(2);
    EXPECT_FALSE(engine::Application::isPaused()) << "no ad holds the game in the background any more";
    advance(1.0);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(Networks::shownAd());
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(Networks::ledger().empty());
    const double before = Networks::now();
    runtime().tick(1.0);
    EXPECT_NEAR(Networks::now(), before + 1.0, 1e-9) << "still one tick hook after the reset";
}

TEST_F(SimulationLifecycleTest, ScriptWordsReadIntoBehaviours) {
    struct Case {
        const char* words;
        bool ok;
        Outcome kind;
        int code;
        double latency;
    };
    const Case cases[] = {
        {"fill", true, Outcome::Fill, UnitBehaviour::kUsualCode, 0.5},
        {"nofill latency 2", true, Outcome::NoFill, UnitBehaviour::kUsualCode, 2.0},
        {"error 3", true, Outcome::Error, 3, 0.5},
        {"  showfail   latency 0 ", true, Outcome::ShowFail, UnitBehaviour::kUsualCode, 0.0},
        {"", false, Outcome::Fill, 0, 0},
        {"boom", false, Outcome::Fill, 0, 0},
        {"error", false, Outcome::Fill, 0, 0},
        {"error x", false, Outcome::Fill, 0, 0},
        {"error -2", false, Outcome::Fill, 0, 0},
        {"fill latency", false, Outcome::Fill, 0, 0},
        {"fill latency -1", false, Outcome::Fill, 0, 0},
        {"fill latency nan", false, Outcome::Fill, 0, 0},
        {"fill soon", false, Outcome::Fill, 0, 0},
        {"fill latency 1 more", false, Outcome::Fill, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const BehaviourParse parsed = parseBehaviour(c.words);
        ASSERT_EQ(parsed.behaviour.has_value(), c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.empty());
            continue;
        }
        EXPECT_EQ(parsed.behaviour->kind, c.kind);
        EXPECT_EQ(parsed.behaviour->errorCode, c.code);
        EXPECT_DOUBLE_EQ(parsed.behaviour->latency, c.latency);
    }

    EXPECT_EQ(parseInitBehaviour("never").behaviour.value().kind, InitOutcome::Never);
    const auto failing = parseInitBehaviour("fail latency 1.5");
    ASSERT_TRUE(failing.behaviour);
    EXPECT_EQ(failing.behaviour->kind, InitOutcome::Fail);
    EXPECT_DOUBLE_EQ(failing.behaviour->latency, 1.5);
    EXPECT_FALSE(parseInitBehaviour("maybe").behaviour);
    EXPECT_FALSE(parseInitBehaviour("ok latency").behaviour);
}

}  // namespace
}  // namespace stampede::sdk::test
