#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdTestSupport.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsCall.h"
#include "core/DataController.h"
#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"

namespace stampede::test {
namespace {

using S = AdsLoadingStatus;
using sdk::PeloraShowCompletionState;
using sdk::UnitBehaviour;

constexpr double kNever = 1e6;
constexpr int kStartCoins = 100;  // a fresh save

std::string sent(AdmobEvents event) { return analyticsName(event).value_or("?"); }

class RewardedAdsTest : public AdsFixture {
public:
    using AdsFixture::ids;
    using AdsFixture::runUntil;
    using AdsFixture::script;
    using AdsFixture::scriptPelora;
    using AdsFixture::step;

    // The started manager with the save data and the facade next to it, as
    // in the running game.
    AdmobAdsManager& startWithStore(bool withFacade = true) {
        return startedManager([withFacade](AdmobAdsManager& manager) {
            manager.gameObject().AddComponent<DataController>();
            if (withFacade) manager.gameObject().AddComponent<AdsCall>();
        });
    }
    void settle(double seconds = 2.0) {
        runUntil([] { return false; }, seconds);
    }
    int coins() { return DataController::instance()->coins(); }
    static std::string source() {
        if (RewardedAds::admob() && RewardedAds::pelora()) return "both";
        if (RewardedAds::admob()) return "AdMob";
        if (RewardedAds::pelora()) return "Pelora";
        return "none";
    }
    int admobVideoLoads() { return admobCalls("rewarded.load", ids.RewardedVideo); }
    int peloraVideoLoads() { return peloraCalls("load", ids.Pelora_RewardedVideo); }
    int rewardedInterstitialLoads() { return admobCalls("rewardedinterstitial.load", ids.RewardedInt); }
    std::string shown() { return sdk::Networks::shownAd().value_or("nothing"); }
    // A started manager whose rewarded video comes from Pelora (AdMob had none
    // and its next request stays unanswered).
    AdmobAdsManager& peloraServing() {
        script(ids.RewardedVideo, UnitBehaviour::noFill());
        AdmobAdsManager& manager = startWithStore();
        settle();
        script(ids.RewardedVideo, UnitBehaviour::fill(kNever));
        return manager;
    }
    // Shows a rewarded ad and lets the network put it on screen.
    void show(AdmobAdsManager& manager) {
        manager.ShowRewardedVideo();
        step(2);
    }
};

// ---------------------------------------------------------------- transitions

struct Row {
    const char* happening;
    UnitBehaviour admob, pelora, rewardedInt;
    std::function<void(RewardedAdsTest&, AdmobAdsManager&)> drive;
    const char* source;
    S status;
    int admobLoads, peloraLoads;
};

TEST_F(RewardedAdsTest, EveryHappeningMovesSourceAndStatusAsTheTableSays) {
    auto wait = [](RewardedAdsTest& t, AdmobAdsManager&) { t.settle(); };
    auto showThen = [](std::function<void()> act) {
        return [act](RewardedAdsTest& t, AdmobAdsManager& m) {
            t.settle();
            t.show(m);
            act();
            t.settle();
        };
    };
    const Row rows[] = {
        {"AdMob request made", UnitBehaviour::fill(kNever), UnitBehaviour::fill(), UnitBehaviour::fill(),
         [](RewardedAdsTest& t, AdmobAdsManager&) { t.step(); }, "AdMob", S::Loading, 1, 0},
        {"AdMob load succeeds", UnitBehaviour::fill(), UnitBehaviour::fill(), UnitBehaviour::fill(), wait,
         "AdMob", S::Loading, 1, 0},
        {"AdMob load fails", UnitBehaviour::noFill(), UnitBehaviour::fill(kNever), UnitBehaviour::fill(),
         wait, "Pelora", S::NoInventory, 1, 1},
        {"AdMob ad opens", UnitBehaviour::fill(), UnitBehaviour::fill(), UnitBehaviour::fill(),
         [](RewardedAdsTest& t, AdmobAdsManager& m) {
             t.settle();
             t.show(m);
         },
         "AdMob", S::Loading, 2, 0},
        {"AdMob ad closes", UnitBehaviour::fill(), UnitBehaviour::fill(), UnitBehaviour::fill(),
         showThen([] { sdk::Networks::closeShownAd(); }), "AdMob", S::NotLoaded, 2, 0},
        {"Pelora ad loaded", UnitBehaviour::noFill(), UnitBehaviour::fill(), UnitBehaviour::fill(), wait,
         "Pelora", S::Loaded, 1, 1},
        {"Pelora load fails", UnitBehaviour::noFill(), UnitBehaviour::noFill(), UnitBehaviour::fill(), wait,
         "none", S::Loaded, 1, 1},
        {"Pelora show fails", UnitBehaviour::noFill(), UnitBehaviour::showFail(), UnitBehaviour::fill(),
         showThen([] {}), "AdMob", S::Loaded, 1, 1},
        {"Pelora show completes", UnitBehaviour::noFill(), UnitBehaviour::fill(), UnitBehaviour::fill(kNever),
         [](RewardedAdsTest& t, AdmobAdsManager& m) {
             t.settle();
             t.script(t.ids.RewardedVideo, UnitBehaviour::fill(kNever));
             t.show(m);
             sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
             t.settle();
         },
         "AdMob", S::Loading, 2, 1},
        {"rewarded interstitial opens", UnitBehaviour::noFill(), UnitBehaviour::noFill(),
         UnitBehaviour::fill(),
         [](RewardedAdsTest& t, AdmobAdsManager& m) {
             t.settle();
             t.script(t.ids.RewardedVideo, UnitBehaviour::fill(kNever));
             t.show(m);
         },
         "AdMob", S::Loading, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.happening);
        TearDown();
        SetUp();
        script(ids.RewardedVideo, row.admob);
        scriptPelora(ids.Pelora_RewardedVideo, row.pelora);
        script(ids.RewardedInt, row.rewardedInt);
        AdmobAdsManager& manager = startWithStore();
        row.drive(*this, manager);
        EXPECT_EQ(source(), row.source);
        EXPECT_EQ(Handler::rAdStatus, row.status);
        EXPECT_EQ(admobVideoLoads(), row.admobLoads);
        EXPECT_EQ(peloraVideoLoads(), row.peloraLoads);
    }
}

TEST_F(RewardedAdsTest, TheFallbackIsAnnouncedBeforePeloraAnswers) {
    script(ids.RewardedVideo, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_RewardedVideo, UnitBehaviour::fill(kNever));
    startWithStore();
    settle();
    EXPECT_EQ(peloraVideoLoads(), 1);
    EXPECT_EQ(sdk::Networks::callbacks("pelora", "loaded"), 0);
    int announced = 0;
    for (const auto& line : debugLines()) announced += line == "Pelora rewarded loaded bcz admob failed";
    EXPECT_EQ(announced, 1);
    int failures = 0;
    for (const auto& line : errorLines())
        failures += line.rfind("Rewarded ad failed to load an ad with error : ", 0) == 0;
    EXPECT_EQ(failures, 1);
}

TEST_F(RewardedAdsTest, NoRequestBeforeAdmobIsReadyOrWhileOffline) {
    setOnline(false);
    AdmobAdsManager& manager = startWithStore();
    settle();
    EXPECT_EQ(admobVideoLoads(), 0);
    EXPECT_EQ(rewardedInterstitialLoads(), 0);
    setOnline(true);
    manager.LoadRewardedVideo();
    manager.LoadRewardedInterstitial();
    EXPECT_EQ(admobVideoLoads(), 1);
    EXPECT_EQ(rewardedInterstitialLoads(), 1);
    // A second load while the first is out, or while an ad waits, asks nothing.
    manager.LoadRewardedVideo();
    settle();
    manager.LoadRewardedVideo();
    manager.LoadRewardedInterstitial();
    EXPECT_EQ(admobVideoLoads(), 1);
    EXPECT_EQ(rewardedInterstitialLoads(), 1);
}

// ---------------------------------------------------------------- paying

TEST_F(RewardedAdsTest, AWatchedAdmobVideoPaysOneHundredCoinsOnce) {
    AdmobAdsManager& manager = startWithStore();
    settle();
    show(manager);
    ASSERT_EQ(shown(), "admob:rewarded:" + ids.RewardedVideo);
    // The next request went out when the ad opened; the ad on screen stays.
    EXPECT_EQ(admobVideoLoads(), 2);
    EXPECT_EQ(admobCalls("rewarded.destroy", ids.RewardedVideo), 0);
    sdk::Networks::rewardShownAd();
    sdk::Networks::closeShownAd();
    settle();
    EXPECT_EQ(coins(), kStartCoins + 100);
    EXPECT_EQ(engine::Preferences::GetInt(prefkeys::kCoins, 0), kStartCoins + 100);
}

TEST_F(RewardedAdsTest, ClosingWithoutTheRewardPaysNothing) {
    AdmobAdsManager& manager = startWithStore();
    settle();
    show(manager);
    sdk::Networks::closeShownAd();
    settle();
    EXPECT_EQ(coins(), kStartCoins);
}

TEST_F(RewardedAdsTest, CoinsAreStoredBeforeTheGameHearsOfThem) {
    AdmobAdsManager& manager = startWithStore();
    settle();
    struct Listener : engine::Behaviour {
        int storedWhenTold = -1;
        void onCoins() { storedWhenTold = engine::Preferences::GetInt(prefkeys::kCoins, -1); }
    };
    auto& listener = manager.gameObject().AddComponent<Listener>();
    DataController::coinsChanged.subscribe(&listener, &Listener::onCoins);
    show(manager);
    sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
    settle();
    EXPECT_EQ(listener.storedWhenTold, kStartCoins + 100);
    DataController::coinsChanged.unsubscribe(&listener, &Listener::onCoins);
}

TEST_F(RewardedAdsTest, AWatchedRewardedInterstitialPaysAndItsPaidEventAloneDoesNot) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "reward earned" : "closed before the reward");
        TearDown();
        SetUp();
        script(ids.RewardedVideo, UnitBehaviour::noFill());
        scriptPelora(ids.Pelora_RewardedVideo, UnitBehaviour::noFill());
        AdmobAdsManager& manager = startWithStore();
        settle();
        ASSERT_EQ(source(), "none");
        ASSERT_TRUE(manager.IsRewardedInterstitialAdReady());
        show(manager);
        ASSERT_EQ(shown(), "admob:rewardedinterstitial:" + ids.RewardedInt);
        if (earned) sdk::Networks::rewardShownAd();
        sdk::Networks::closeShownAd();
        settle();
        EXPECT_EQ(sdk::Networks::callbacks("admob", "rewardedinterstitial.paid"), 1);
        EXPECT_EQ(coins(), kStartCoins + (earned ? 100 : 0));
    }
}

TEST_F(RewardedAdsTest, PeloraPaysOnlyAVideoWatchedToTheEnd) {
    for (auto end : {PeloraShowCompletionState::COMPLETED, PeloraShowCompletionState::SKIPPED}) {
        SCOPED_TRACE(sdk::toString(end));
        TearDown();
        SetUp();
        AdmobAdsManager& manager = peloraServing();
        show(manager);
        ASSERT_EQ(shown(), "pelora:ad:" + ids.Pelora_RewardedVideo);
        sdk::Networks::completeShownAd(end);
        settle();
        EXPECT_EQ(coins(), kStartCoins + (end == PeloraShowCompletionState::COMPLETED ? 100 : 0));
        // Either way the video goes back to AdMob with a new request.
        EXPECT_EQ(source(), "AdMob");
        EXPECT_EQ(admobVideoLoads(), 2);
    }
}

TEST_F(RewardedAdsTest, ARepeatedPeloraCompletionPaysOnce) {
    script(ids.RewardedVideo, UnitBehaviour::noFill());
    AdmobAdsManager& manager = startWithStore();
    settle();
    show(manager);
    sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
    settle();
    manager.OnPeloraAdsShowComplete(ids.Pelora_RewardedVideo, PeloraShowCompletionState::COMPLETED);
    settle();
    EXPECT_EQ(coins(), kStartCoins + 100);
}

// The player taps the free-coins button again while the Pelora video plays
// (or a frame after the first tap): Pelora refuses the second show, and the
// video on screen still pays when it is watched to the end.
TEST_F(RewardedAdsTest, ASecondTapDuringAPeloraVideoDoesNotCostItsReward) {
    for (int framesBetweenTaps : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(framesBetweenTaps) + " frames between the taps");
        TearDown();
        SetUp();
        AdmobAdsManager& manager = peloraServing();
        manager.ShowRewardedVideo();
        step(framesBetweenTaps);
        manager.ShowRewardedVideo();
        step(2);
        ASSERT_EQ(shown(), "pelora:ad:" + ids.Pelora_RewardedVideo);
        sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
        settle();
        // The refusal reaches the game before the completion does.
        EXPECT_EQ(sdk::Networks::callbacks("pelora", "showfailure", ids.Pelora_RewardedVideo), 1);
        EXPECT_EQ(coins(), kStartCoins + 100);
    }
}

// Round after round of "AdMob has no video, the Pelora video is watched":
// each round asks Pelora once, however many rounds came before.
TEST_F(RewardedAdsTest, PeloraRewardedRequestsStayOnePerRound) {
    script(ids.RewardedVideo, UnitBehaviour::noFill());
    AdmobAdsManager& manager = startWithStore();
    settle();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(peloraVideoLoads(), round);
        EXPECT_EQ(admobVideoLoads(), round);
        EXPECT_LE(RewardedAds::fallback().subscriberCount(), 1u);
        show(manager);
        ASSERT_EQ(shown(), "pelora:ad:" + ids.Pelora_RewardedVideo);
        sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
        settle();
        EXPECT_EQ(coins(), kStartCoins + 100 * round);
    }
}

// The video closes before the request made at its opening is answered; that
// request failing still brings in Pelora.
TEST_F(RewardedAdsTest, ARequestOutAtTheCloseKeepsItsFallback) {
    AdmobAdsManager& manager = startWithStore();
    settle();
    script(ids.RewardedVideo, UnitBehaviour::noFill(1.0));
    show(manager);
    ASSERT_EQ(admobVideoLoads(), 2);
    sdk::Networks::closeShownAd();
    settle();
    EXPECT_EQ(source(), "Pelora");
    EXPECT_EQ(peloraVideoLoads(), 1);
    EXPECT_EQ(RewardedAds::fallback().subscriberCount(), 1u);
}

// However often the fallback is raised, one Pelora rewarded load is out.
TEST_F(RewardedAdsTest, OnePeloraRewardedLoadIsOutAtATime) {
    script(ids.RewardedVideo, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_RewardedVideo, UnitBehaviour::fill(kNever));
    AdmobAdsManager& manager = startWithStore();
    settle();
    ASSERT_EQ(source(), "Pelora");
    manager.LoadRewardedVideo();
    RewardedAds::fallback().raise();
    settle();
    EXPECT_EQ(peloraVideoLoads(), 1);
}

TEST_F(RewardedAdsTest, AdmobSourceWithoutAnAdShowsNothingAndTriesNoOtherKind) {
    script(ids.RewardedVideo, UnitBehaviour::fill(kNever));
    AdmobAdsManager& manager = startWithStore();
    settle();
    ASSERT_TRUE(manager.IsRewardedInterstitialAdReady());
    show(manager);
    EXPECT_EQ(shown(), "nothing");
    EXPECT_EQ(Admob_LogHelper::sentCount(sent(AdmobEvents::ShowRewardedVideo_High_Ecpm)), 1);
    EXPECT_EQ(Admob_LogHelper::sentCount(sent(AdmobEvents::RewardedVideo_WillDisplay_High_Ecpm)), 0);
}

TEST_F(RewardedAdsTest, BothSourcesFailedWithoutARewardedInterstitialShowsNothing) {
    script(ids.RewardedVideo, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_RewardedVideo, UnitBehaviour::noFill());
    script(ids.RewardedInt, UnitBehaviour::noFill());
    AdmobAdsManager& manager = startWithStore();
    settle();
    show(manager);
    EXPECT_EQ(shown(), "nothing");
    EXPECT_FALSE(manager.minimizedByAdShow);
}

TEST_F(RewardedAdsTest, ShowRewardedIgnoresItsCallback) {
    AdmobAdsManager& manager = startWithStore();
    settle();
    bool called = false;
    manager.ShowRewarded([&called] { called = true; });
    step(2);
    sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
    settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(coins(), kStartCoins + 100);
}

TEST_F(RewardedAdsTest, WithoutAFacadeARewardPaysNothingAndBreaksNothing) {
    AdmobAdsManager& manager = startWithStore(/*withFacade=*/false);
    settle();
    show(manager);
    sdk::Networks::completeShownAd(PeloraShowCompletionState::COMPLETED);
    settle();
    EXPECT_EQ(coins(), kStartCoins);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(RewardedAdsTest, AFailedRewardedInterstitialLoadLetsALaterRequestOut) {
    script(ids.RewardedInt, UnitBehaviour::noFill());
    AdmobAdsManager& manager = startWithStore();
    settle();
    EXPECT_EQ(rewardedInterstitialLoads(), 1);
    EXPECT_EQ(Handler::riAdStatus, S::NotLoaded);
    script(ids.RewardedInt, UnitBehaviour::fill());
    manager.LoadRewardedInterstitial();
    settle();
    EXPECT_EQ(rewardedInterstitialLoads(), 2);
    EXPECT_TRUE(manager.IsRewardedInterstitialAdReady());
}

TEST_F(RewardedAdsTest, ARewardedInterstitialThatFailsFullScreenResetsItsStatus) {
    script(ids.RewardedVideo, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_RewardedVideo, UnitBehaviour::noFill());
    script(ids.RewardedInt, UnitBehaviour::showFail(0.1));
    AdmobAdsManager& manager = startWithStore();
    settle();
    ASSERT_EQ(Handler::riAdStatus, S::Loading);
    show(manager);
    settle();
    EXPECT_EQ(Handler::riAdStatus, S::NotLoaded);
    EXPECT_EQ(coins(), kStartCoins);
}

}  // namespace
}  // namespace stampede::test
