#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsCall.h"
#include "ads/Banner.h"
#include "ads/InterstitialCounterAd.h"
#include "ads/LoadingAds.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scenes/AdCurtain.h"
#include "scenes/RecordingAdManager.h"
#include "support/EngineFixture.h"

namespace stampede::test {
namespace {

class AdScreensTest : public EngineFixture {
public:
    // A scene with a recording ad manager and, unless told otherwise, the facade.
    RecordingAdManager& withManager(bool facade = true) {
        RecordingAdManager* made = nullptr;
        loadScene("Screen", [&](engine::Scene&) {
            made = &addRecordingAdManager();
            // Kept across loads with the manager, as on the game's Services object.
            if (facade) made->gameObject().AddComponent<AdsCall>();
        });
        step();
        return *made;
    }
    static int asked(const RecordingAdManager& m, const std::string& request) {
        int n = 0;
        for (const auto& entry : m.requests) n += entry.request == request;
        return n;
    }
};

// ---------------------------------------------------------------- curtain

TEST_F(AdScreensTest, TheCurtainAsksBehindItselfThenRunsTheFollowUpAndCloses) {
    struct Case {
        bool timeScaled;
        double closesAt;
    };
    for (const Case c : {Case{true, 0.3}, Case{false, 0.4}}) {
        SCOPED_TRACE(c.timeScaled ? "time scaled" : "closed by delay");
        TearDown();
        SetUp();
        RecordingAdManager& manager = withManager();
        engine::GameObject* curtain = nullptr;
        loadScene("Menu", [&](engine::Scene&) { curtain = &buildAdCurtain(); });
        ASSERT_EQ(manager.Loading.get(), curtain);
        ASSERT_FALSE(curtain->activeSelf());

        const double raisedAt = engine::Time::time();
        std::optional<double> followedAt, askedAt, closedAt;
        manager.ShowInt([&] { followedAt = engine::Time::time() - raisedAt; }, c.timeScaled);
        EXPECT_TRUE(curtain->activeSelf());
        for (int frame = 0; frame < 60; ++frame) {
            step();
            const double now = engine::Time::time() - raisedAt;
            if (!askedAt && asked(manager, "ShowInterstitialAd") == 1) askedAt = now;
            if (!closedAt && !curtain->activeSelf()) closedAt = now;
        }
        ASSERT_TRUE(askedAt && followedAt && closedAt);
        EXPECT_NEAR(*askedAt, 0.2, 1.5 * kFrame);
        EXPECT_NEAR(*followedAt, 0.3, 1.5 * kFrame);
        EXPECT_NEAR(*closedAt, c.closesAt, 1.5 * kFrame);
        EXPECT_EQ(asked(manager, "ShowInterstitialAd"), 1);
    }
}

TEST_F(AdScreensTest, ACurtainRaisedWithoutShowIntRunsTheLastFollowUp) {
    RecordingAdManager& manager = withManager();
    engine::GameObject* curtain = nullptr;
    loadScene("Menu", [&](engine::Scene&) { curtain = &buildAdCurtain(); });
    int followUps = 0;
    manager.ShowInt([&] { ++followUps; }, true);
    advance(1.0);
    curtain->SetActive(true);
    advance(1.0);
    EXPECT_EQ(followUps, 2);
    EXPECT_EQ(asked(manager, "ShowInterstitialAd"), 2);
}

TEST_F(AdScreensTest, WithoutACurtainShowIntDoesNothing) {
    RecordingAdManager& manager = withManager();
    bool followed = false;
    manager.ShowInt([&] { followed = true; }, true);
    advance(1.0);
    EXPECT_FALSE(followed);
    EXPECT_TRUE(manager.requests.empty());
}

// ---------------------------------------------------------------- count-down

class CounterTest : public AdScreensTest {
public:
    InterstitialCounterAd& counter(float gap, bool enabled) {
        InterstitialCounterAd* made = nullptr;
        loadScene("Timer", [&](engine::Scene&) {
            auto& object = engine::GameObject::Create("CounterCanvas");
            object.AddComponent<engine::Canvas>();
            label = &engine::GameObject::Create("Count", &object).AddComponent<engine::Text>();
            made = &object.AddComponent<InterstitialCounterAd>();
            made->adGapSeconds = gap;
            made->enableInterstitialTimerAd = enabled;
            made->counterText = label;
        });
        return *made;
    }
    bool canvasOn(InterstitialCounterAd& c) {
        return c.gameObject().GetComponent<engine::Canvas>()->enabled();
    }
    engine::Text* label = nullptr;
};

TEST_F(CounterTest, CountsDownShowsTheLastFiveSecondsAndAsksAtZero) {
    RecordingAdManager& manager = withManager();
    InterstitialCounterAd& c = counter(30.0f, true);
    step(2);
    EXPECT_EQ(label->text, "29");
    EXPECT_FALSE(canvasOn(c));
    advance(24.0);
    EXPECT_EQ(label->text, "5");
    EXPECT_FALSE(canvasOn(c));  // 5.9 left
    advance(1.0);
    EXPECT_EQ(label->text, "4");
    EXPECT_TRUE(canvasOn(c));
    EXPECT_EQ(asked(manager, "ShowInterstitialAd"), 0);
    // The frame the period ends the canvas is still on; the next it is off.
    for (int frame = 0; frame < 600 && asked(manager, "ShowInterstitialAd") == 0; ++frame) step();
    ASSERT_EQ(asked(manager, "ShowInterstitialAd"), 1);
    EXPECT_TRUE(canvasOn(c));
    EXPECT_EQ(label->text, "0");
    step();
    EXPECT_FALSE(canvasOn(c));
    EXPECT_EQ(label->text, "29");
    EXPECT_EQ(asked(manager, "ShowInterstitialAd"), 1);
}

TEST_F(CounterTest, SwitchedOffNothingMovesButTheStartLineIsWritten) {
    RecordingAdManager& manager = withManager();
    InterstitialCounterAd& c = counter(30.0f, false);
    label->text = "untouched";
    advance(40.0);
    EXPECT_EQ(label->text, "untouched");
    EXPECT_FLOAT_EQ(c.tempSeconds(), 30.0f);
    EXPECT_TRUE(canvasOn(c));
    EXPECT_TRUE(manager.requests.empty());
    const auto lines = debugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "------------ Counter ad enabled"), 1);
}

TEST_F(CounterTest, AGapOfZeroAsksEveryFrame) {
    RecordingAdManager& manager = withManager();
    counter(0.0f, true);
    step(10);
    EXPECT_EQ(asked(manager, "ShowInterstitialAd"), 10);
}

TEST_F(CounterTest, OfflineOrWithoutAFacadeThePeriodStillRestarts) {
    for (bool facade : {true, false}) {
        TearDown();
        SetUp();
        RecordingAdManager& manager = withManager(facade);
        if (facade) engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
        InterstitialCounterAd& c = counter(1.0f, true);
        advance(1.5);
        EXPECT_TRUE(manager.requests.empty());
        EXPECT_LT(c.tempSeconds(), 1.0f);
        EXPECT_GT(c.tempSeconds(), 0.4f);
    }
}

// ---------------------------------------------------------------- banner

TEST_F(AdScreensTest, ABannerObjectShowsTheLargeBannerWhileEnabled) {
    RecordingAdManager& manager = withManager();
    manager.bannerCounterIntervals = 100;  // so the interval count shows each show
    engine::GameObject* object = nullptr;
    loadScene("Pause", [&](engine::Scene&) {
        object = &engine::GameObject::Create("BannerSpot");
        object->AddComponent<Banner>();
    });
    step();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(manager.counter3(), 2);  // two interval shows
    EXPECT_EQ(asked(manager, "HideMediumBannerEvent"), 1);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(manager.counter3(), 2);
    EXPECT_EQ(asked(manager, "HideMediumBannerEvent"), 1);
}

}  // namespace
}  // namespace stampede::test
