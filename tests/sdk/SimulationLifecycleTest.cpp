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

}  // namespace
}  // namespace stampede::sdk::test
