// The test ads a player sees on the desktop: where banners sit, and how a
// full-screen ad takes the pointer, counts down and closes.
#include <gtest/gtest.h>

#include "app/TestAdScreen.h"
#include "sdk/BannerPlacement.h"
#include "sdk/BannerView.h"
#include "sdk/SdkTestSupport.h"

namespace stampede::sdk::test {
namespace {

using app::TestAdScreen;

const platform::sdl::UiScale kScale = platform::sdl::uiScaleFor(1280, 720);

class TestAdScreenTest : public SdkTest {
protected:
    // Presses and releases at a point, as the player's click.
    bool click(float x, float y) {
        const bool down = screen.pointer(x, y, true, kScale);
        const bool up = screen.pointer(x, y, false, kScale);
        return down && up;
    }
    void clickClose() {
        const auto close = TestAdScreen::closeButton(kScale);
        ASSERT_TRUE(click(close.x + close.width / 2, close.y + close.height / 2));
    }
    void watch(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            advance(kFrame);
            screen.update();
        }
    }

    TestAdScreen screen;
};

TEST_F(TestAdScreenTest, ARewardedAdCountsDownThenPaysAndOnlyThenCloses) {
    LoadResult<RewardedAd> loaded;
    RewardedAd::Load("reward-unit", AdRequest{}, loaded.callback());
    advance(admob().behaviourFor("reward-unit").latency + 0.05);
    ASSERT_TRUE(loaded.ad);
    int rewards = 0;
    loaded.ad->Show([&](Reward) { ++rewards; });
    advance(kFrame);
    screen.update();
    ASSERT_TRUE(Networks::shownAd());
    EXPECT_FALSE(screen.canClose());
    clickClose();  // nothing there yet: the press is the ad's, and it stays
    EXPECT_TRUE(Networks::shownAd());

    watch(TestAdScreen::kRewardSeconds - 1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_GT(screen.countdownLeft(), 0.0);
    watch(1.2);
    ASSERT_TRUE(screen.canClose());
    clickClose();
    // The game hears of the reward once it runs again, as on a phone.
    advance(kFrame);
    EXPECT_FALSE(Networks::shownAd());
    EXPECT_EQ(rewards, 1);
}

TEST_F(TestAdScreenTest, AnInterstitialClosesAtOnceAndATapOnItIsAClick) {
    auto ad = loadInterstitial("plain-unit");
    ASSERT_TRUE(ad);
    AdEvents events;
    events.attach(*ad);
    ad->Show();
    advance(kFrame);
    screen.update();
    ASSERT_TRUE(screen.canClose());
    EXPECT_TRUE(click(640, 400));  // the ad's body
    advance(kFrame);
    clickClose();
    advance(kFrame);
    EXPECT_FALSE(Networks::shownAd());
    EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "clicked"), 1);
    EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "closed"), 1);
}

TEST_F(TestAdScreenTest, APeloraVideoSkippedEarlyIsSkippedAndWatchedToTheEndCompletes) {
    PeloraRecorder recorder;
    initPelora(recorder);
    for (const char* expected : {"SKIPPED", "COMPLETED"}) {
        Pelora::Load("video", &recorder);
        advance(pelora().behaviourFor("video").latency + 0.05);
        Pelora::Show("video", &recorder);
        advance(kFrame);
        screen.update();
        ASSERT_TRUE(Networks::shownAd());
        if (std::string(expected) == "COMPLETED") watch(TestAdScreen::kRewardSeconds + 0.1);
        clickClose();
        advance(kFrame);
        EXPECT_EQ(recorder.seen.back(), std::string("showcomplete:video:") + expected);
    }
}

TEST_F(TestAdScreenTest, BannersSitAtTheirPositionAndOnlyTheyTakePresses) {
    BannerView top("top-unit", AdSize::Banner, AdPosition::Top);
    BannerView corner("corner-unit", AdSize::MediumRectangle, AdPosition::BottomRight);
    int clicks = 0;
    corner.OnAdClicked += [&] { ++clicks; };
    top.LoadAd(AdRequest{});
    corner.LoadAd(AdRequest{});
    top.Show();
    corner.Show();
    advance(admob().behaviourFor("top-unit").latency + 0.05);
    // 320 x 50 dp at three reference pixels a dp, on a window two thirds of the reference.
    const float s = kScale.scale * kReferencePixelsPerDp;
    EXPECT_FALSE(screen.pointer(640, 50 * s + 2, true, kScale));  // just below the top banner
    screen.pointer(640, 50 * s + 2, false, kScale);
    EXPECT_TRUE(click(1280 - 150 * s, 720 - 125 * s));  // the middle of the corner rectangle
    advance(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Networks::shownAd());  // its landing page
    screen.update();
    clickClose();
    advance(kFrame);
    EXPECT_FALSE(Networks::shownAd());
}

}  // namespace
}  // namespace stampede::sdk::test
