#include <gtest/gtest.h>

#include "ads/AdTestSupport.h"
#include "scenes/AdCurtain.h"

namespace stampede::test {
namespace {

class HandlerTest : public AdsFixture {};

TEST_F(HandlerTest, ShowIntShowsTheInterstitialBehindTheCurtainAndGoesOnAfterIt) {
    AdmobAdsManager& manager = createManager();
    engine::GameObject* curtain = nullptr;
    ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
    loadScene("Mainmenu", [&](engine::Scene&) { curtain = &buildAdCurtain(); });
    int followUps = 0;
    Handler& handler = manager;
    handler.ShowInt([&] { ++followUps; }, true);
    EXPECT_TRUE(curtain->activeSelf());
    ASSERT_TRUE(runUntil([] { return sdk::Networks::shownAd().has_value(); }, 1.0));
    EXPECT_EQ(sdk::Networks::shownAd(), "admob:interstitial:" + ids.IntersitialHighId);
    // The game stands still behind the ad: the curtain waits with it.
    advance(2.0);
    EXPECT_EQ(followUps, 0);
    EXPECT_TRUE(curtain->activeSelf());
    sdk::Networks::closeShownAd();
    advance(0.2);
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(curtain->activeSelf());
}

TEST_F(HandlerTest, ShowIntWithoutACurtainAsksForNothing) {
    AdmobAdsManager& manager = createManager();
    ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
    int followUps = 0;
    manager.ShowInt([&] { ++followUps; }, false);
    advance(1.0);
    EXPECT_EQ(followUps, 0);
    EXPECT_FALSE(sdk::Networks::shownAd().has_value());
}

TEST_F(HandlerTest, GiveRewardOnlyWritesItsLine) {
    AdmobAdsManager& manager = createManager();
    manager.GiveReward();
    const auto lines = debugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RewardGiven"), 1);
}

}  // namespace
}  // namespace stampede::test
