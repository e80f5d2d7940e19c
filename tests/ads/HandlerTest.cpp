#include <gtest/gtest.h>

#include "ads/AdTestSupport.h"

namespace stampede::test {
namespace {

class HandlerTest : public AdsFixture {};

TEST_F(HandlerTest, ShowIntRaisesTheCurtainAsksForTheInterstitialAndGoesOn) {
    for (bool withCurtain : {true, false}) {
        SCOPED_TRACE(withCurtain ? "with a curtain" : "without a curtain");
        TearDown();
        SetUp();
        engine::GameObject* curtain = nullptr;
        AdmobAdsManager& manager = createManager([&](AdmobAdsManager& m) {
            if (!withCurtain) return;
            curtain = &engine::GameObject::Create("LoadingCurtain");
            curtain->SetActive(false);
            m.Loading = curtain;
        });
        ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
        int followUps = 0;
        Handler& handler = manager;
        handler.ShowInt([&] { ++followUps; }, true);
        EXPECT_EQ(followUps, 1);
        if (curtain != nullptr) {
            EXPECT_TRUE(curtain->activeSelf());
        }
        EXPECT_EQ(sdk::Networks::shownAd(), "admob:interstitial:" + ids.IntersitialHighId);
    }
}

TEST_F(HandlerTest, GiveRewardOnlyWritesItsLine) {
    AdmobAdsManager& manager = createManager();
    manager.GiveReward();
    const auto lines = debugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RewardGiven"), 1);
}

}  // namespace
}  // namespace stampede::test
