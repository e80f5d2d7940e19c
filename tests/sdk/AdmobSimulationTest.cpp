#include <gtest/gtest.h>

#include <algorithm>

#include "SdkTestSupport.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace stampede::sdk::test {
namespace {

class AdmobSimulationTest : public SdkTest {};

TEST_F(AdmobSimulationTest, EachUnitAnswersItsLoadAsScriptedAfterItsLatency) {
    struct Case {
        const char* name;
        UnitBehaviour behaviour;
        bool fills;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"fill", UnitBehaviour::fill(0.5), true, 0, ""},
        {"nofill", UnitBehaviour::noFill(0.3), false, AdError::kNoFill, "No fill."},
        {"error", UnitBehaviour::error(2, 1.0), false, AdError::kNetworkError, "Network error."},
        {"error with text", UnitBehaviour{Outcome::Error, 9, 0.2, "mediation gave up"}, false, 9,
         "mediation gave up"},
        {"showfail", UnitBehaviour::showFail(0.7), true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string unit = std::string("unit-") + c.name;
        admob().setBehaviour(unit, c.behaviour);
        LoadResult<InterstitialAd> result;
        InterstitialAd::Load(unit, AdRequest{}, result.callback());
        advance(c.behaviour.latency - 0.05);
        EXPECT_FALSE(result.answered) << "answered before its latency";
        advance(0.1);
        ASSERT_TRUE(result.answered);
        EXPECT_EQ(result.ad != nullptr, c.fills);
        EXPECT_EQ(result.error.has_value(), !c.fills);
        if (result.error) {
            EXPECT_EQ(result.error->GetCode(), c.code);
            EXPECT_EQ(result.error->GetMessage(), c.message);
            EXPECT_NE(result.error->ToString().find(c.message), std::string::npos);
        } else {
            EXPECT_TRUE(result.ad->CanShowAd());
            EXPECT_EQ(result.ad->GetAdUnitID(), unit);
        }
    }
}

TEST_F(AdmobSimulationTest, StarScriptsEveryUnitWithoutItsOwnAndUnscriptedUnitsFillAfterHalfASecond) {
    LoadResult<RewardedAd> plain;
    RewardedAd::Load("plain", AdRequest{}, plain.callback());
    advance(0.45);
    EXPECT_FALSE(plain.answered);
    advance(0.1);
    EXPECT_TRUE(plain.ad);

    admob().setBehaviour("*", UnitBehaviour::noFill(0.1));
    admob().setBehaviour("good", UnitBehaviour::fill(0.1));
    LoadResult<RewardedAd> other, good;
    RewardedAd::Load("other", AdRequest{}, other.callback());
    RewardedAd::Load("good", AdRequest{}, good.callback());
    advance(0.2);
    EXPECT_TRUE(other.error);
    EXPECT_TRUE(good.ad);

    admob().clearBehaviour("good");
    EXPECT_EQ(admob().behaviourFor("good").kind, Outcome::NoFill);
}

TEST_F(AdmobSimulationTest, AnEmptyUnitIdFailsAsAnInvalidRequest) {
    admob().setBehaviour("*", UnitBehaviour::fill(0.2));
    LoadResult<AppOpenAd> appOpen;
    AppOpenAd::Load("", ScreenOrientation::Portrait, AdRequest{}, appOpen.callback());
    BannerView banner("", AdSize::Banner, AdPosition::Top);
    std::optional<LoadAdError> bannerError;
    banner.OnBannerAdLoadFailed += [&](LoadAdError e) { bannerError = e; };
    banner.LoadAd(AdRequest{});
    EXPECT_FALSE(appOpen.answered) << "answers come through the main-thread queue, never inside the call";
    // Refused after the usual latency, so a game that retries on failure
    // does not spin once per frame.
    step();
    EXPECT_FALSE(appOpen.answered);

    advance(0.25);
    ASSERT_TRUE(appOpen.error);
    EXPECT_FALSE(appOpen.ad);
    EXPECT_EQ(appOpen.error->GetCode(), AdError::kInvalidRequest);
    ASSERT_TRUE(bannerError);
    EXPECT_EQ(bannerError->GetCode(), AdError::kInvalidRequest);
    EXPECT_EQ(Networks::calls("admob", "appopen.load", ""), 1);
}

TEST_F(AdmobSimulationTest, OfflineLoadsFailWithANetworkError) {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    LoadResult<InterstitialAd> result;
    InterstitialAd::Load("unit", AdRequest{}, result.callback());
    advance(0.6);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->GetCode(), AdError::kNetworkError);
}

TEST_F(AdmobSimulationTest, TheLedgerHoldsEveryCallAndDeliveredCallbackWithItsTime) {
    struct Seen : NetworkObserver {
        std::vector<std::string> lines;
        void networkCall(const LedgerEntry& e) override {
            lines.push_back("call " + e.operation + " " + e.unit);
        }
        void networkCallback(const LedgerEntry& e) override {
            lines.push_back("back " + e.operation + " " + e.unit);
        }
    } observer;
    Networks::addObserver(&observer);

    LoadResult<RewardedAd> result;
    RewardedAd::Load("R", AdRequest{}, result.callback());
    AppOpenAd::Load("A", ScreenOrientation::LandscapeLeft, AdRequest{}, [](auto, auto) {});
    advance(1.0);
    ASSERT_TRUE(result.ad);
    result.ad->Show([](Reward) {});
    step();
    Networks::rewardShownAd();
    Networks::closeShownAd();
    step();
    result.ad->Destroy();

    const auto ledger = Networks::ledger();
    std::vector<std::string> lines;
    for (const auto& e : ledger) {
        lines.push_back((e.type == LedgerEntry::Type::Call ? "call " : "back ") + e.network + " " +
                        e.operation + " " + e.unit);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "call admob rewarded.load R",
                         "call admob appopen.load A",
                         "back admob rewarded.loaded R",
                         "back admob appopen.loaded A",
                         "call admob rewarded.show R",
                         "back admob rewarded.opened R",
                         "back admob rewarded.impression R",
                         "back admob rewarded.paid R",
                         "back admob rewarded.reward R",
                         "back admob rewarded.closed R",
                         "call admob rewarded.destroy R",
                     }));
    EXPECT_DOUBLE_EQ(ledger[0].time, 0.0);
    EXPECT_NEAR(ledger[2].time, 0.5, 0.02);
    EXPECT_EQ(ledger[1].detail, "orientation=LandscapeLeft");
    EXPECT_EQ(observer.lines.size(), ledger.size());
    EXPECT_EQ(observer.lines.front(), "call rewarded.load R");

    EXPECT_EQ(Networks::calls("admob", "rewarded.load"), 1);
    EXPECT_EQ(Networks::calls("admob", "rewarded.load", "R"), 1);
    EXPECT_EQ(Networks::calls("admob", "rewarded.load", "A"), 0);
    EXPECT_EQ(Networks::calls("pelora", "rewarded.load"), 0);
    EXPECT_EQ(admob().calls("appopen.load"), 1);
    EXPECT_EQ(Networks::callbacks("admob", "rewarded.reward", "R"), 1);
    Networks::removeObserver(&observer);
}

TEST_F(AdmobSimulationTest, AnAdShowsOnceAndASecondShowFailsAsReused) {
    auto ad = loadInterstitial("I");
    AdEvents events;
    events.attach(*ad);
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(Networks::shownAd(), "admob:interstitial:I");
    Networks::closeShownAd();
    step();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));

    events.seen.clear();
    ad->Show();
    step();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"failed:" + std::to_string(AdError::kAdReused)}));
    EXPECT_FALSE(Networks::shownAd());
    EXPECT_FALSE(engine::Application::isPaused());
}

TEST_F(AdmobSimulationTest, OnlyOneFullScreenAdIsOnScreenAtATime) {
    auto first = loadInterstitial("I1");
    auto second = loadInterstitial("I2");
    AdEvents events;
    events.attach(*second);
    first->Show();
    second->Show();
    step();
    EXPECT_EQ(Networks::shownAd(), "admob:interstitial:I1");
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"failed:" + std::to_string(AdError::kAppNotInForeground)}));
    EXPECT_TRUE(second->CanShowAd()) << "a refused show does not use the ad up";
}

TEST_F(AdmobSimulationTest, AShowFailUnitLoadsButFailsToShowWithoutPausing) {
    admob().setBehaviour("bad", UnitBehaviour::showFail(0.2));
    auto ad = loadInterstitial("bad");
    ASSERT_TRUE(ad);
    AdEvents events;
    events.attach(*ad);
    ad->Show();
    advance(0.3);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"failed:0"}));
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_FALSE(Networks::shownAd());
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(AdmobSimulationTest, LoadedAdsExpireAfterAnHourAndAppOpenAdsAfterFour) {
    struct Case {
        const char* kind;
        double lifetime;
    };
    for (const Case c : {Case{"interstitial", 3600.0}, Case{"appopen", 4 * 3600.0}}) {
        SCOPED_TRACE(c.kind);
        std::shared_ptr<FullScreenAd> ad;
        if (std::string(c.kind) == "appopen") {
            AppOpenAd::Load("A", ScreenOrientation::Portrait, AdRequest{},
                            [&](auto loaded, auto) { ad = loaded; });
        } else {
            InterstitialAd::Load("I", AdRequest{}, [&](auto loaded, auto) { ad = loaded; });
        }
        advance(0.5);
        ASSERT_TRUE(ad);
        runtime().tick(c.lifetime - 1.0);  // one long tick: the networks' clock is real time
        EXPECT_TRUE(ad->CanShowAd());
        runtime().tick(2.0);
        EXPECT_FALSE(ad->CanShowAd());
    }
}

TEST_F(AdmobSimulationTest, AnExpiredAdFailsToShow) {
    auto ad = loadInterstitial("I");
    AdEvents events;
    events.attach(*ad);
    runtime().tick(3601.0);
    ad->Show();
    step();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"failed:" + std::to_string(AdError::kAdNotReady)}));
    EXPECT_FALSE(engine::Application::isPaused());
}

// Counts frames and hears pauses; runs `onUpdate` once in its next Update.
struct FrameWatcher : engine::Behaviour {
    int updates = 0;
    std::vector<bool> pauses;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        ++updates;
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(AdmobSimulationTest, AShownAdPausesTheGameUntilItIsClosedWhileTheNetworkClockRuns) {
    FrameWatcher* watcher = nullptr;
    loadScene("S", [&](engine::Scene&) {
        watcher = &engine::GameObject::Create("W").AddComponent<FrameWatcher>();
    });
    step();
    auto ad = loadInterstitial("I");
    AdEvents events;
    events.attach(*ad);
    watcher->pauses.clear();

    watcher->onUpdate = [&] { ad->Show(); };  // the game shows from its frame loop
    step();
    EXPECT_TRUE(engine::Application::isPaused());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true}));
    const auto frame = engine::Time::frameCount();
    const int updates = watcher->updates;
    const double networkTime = Networks::now();

    advance(5.0);
    EXPECT_EQ(engine::Time::frameCount(), frame) << "the frame loop stands still behind the ad";
    EXPECT_EQ(watcher->updates, updates);
    EXPECT_NEAR(Networks::now(), networkTime + 5.0, 1e-6);
    EXPECT_TRUE(events.seen.empty()) << "opened waits for the game loop";
    EXPECT_EQ(Networks::shownAd(), "admob:interstitial:I");

    ASSERT_TRUE(Networks::closeShownAd());
    EXPECT_FALSE(Networks::closeShownAd()) << "nothing left to close";
    step();
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
    EXPECT_EQ(engine::Time::frameCount(), frame + 1);
    step();
    EXPECT_EQ(watcher->updates, updates + 2);
}

TEST_F(AdmobSimulationTest, RewardsArePaidOncePerShowAndOnlyByRewardedKinds) {
    LoadResult<RewardedInterstitialAd> rewarded;
    RewardedInterstitialAd::Load("RI", AdRequest{}, rewarded.callback());
    advance(0.6);
    ASSERT_TRUE(rewarded.ad);
    std::vector<Reward> rewards;
    rewarded.ad->Show([&](Reward r) { rewards.push_back(r); });
    EXPECT_TRUE(Networks::rewardShownAd());
    EXPECT_FALSE(Networks::rewardShownAd());
    EXPECT_TRUE(Networks::completeShownAd(PeloraShowCompletionState::COMPLETED))
        << "closes; pays nothing more";
    step();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_GT(rewards[0].amount, 0.0);
    EXPECT_FALSE(Networks::shownAd());

    LoadResult<RewardedAd> skipped;
    RewardedAd::Load("R", AdRequest{}, skipped.callback());
    advance(0.6);
    skipped.ad->Show([&](Reward r) { rewards.push_back(r); });
    Networks::completeShownAd(PeloraShowCompletionState::SKIPPED);
    step();
    EXPECT_EQ(rewards.size(), 1u) << "a skipped ad pays nothing";

    auto interstitial = loadInterstitial("I");
    interstitial->Show();
    EXPECT_FALSE(Networks::rewardShownAd());
}

TEST_F(AdmobSimulationTest, ADestroyedAdDeliversNothingMoreAndDestroyIsSafeTwice) {
    LoadResult<RewardedAd> result;
    RewardedAd::Load("R", AdRequest{}, result.callback());
    advance(0.6);
    AdEvents events;
    events.attach(*result.ad);
    bool rewarded = false;
    result.ad->Show([&](Reward) { rewarded = true; });
    Networks::rewardShownAd();
    result.ad->Destroy();
    result.ad->Destroy();
    Networks::closeShownAd();
    step();
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(engine::Application::isPaused()) << "closing still brings the game back";
    EXPECT_EQ(Networks::callbacks("admob", "rewarded.closed"), 0);
    EXPECT_EQ(Networks::calls("admob", "rewarded.destroy", "R"), 2);

    result.ad->Show([&](Reward) { rewarded = true; });
    step();
    EXPECT_FALSE(Networks::shownAd());
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(result.ad->CanShowAd());
}

TEST_F(AdmobSimulationTest, InitializationCompletesAfterItsLatencyOrNever) {
    int completions = 0;
    MobileAds::Initialize([&](const InitializationStatus& status) {
        ++completions;
        EXPECT_FALSE(status.getAdapterStatusMap().empty());
    });
    advance(0.45);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(admob().initialized());
    advance(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(admob().initialized());
    MobileAds::Initialize([&](const InitializationStatus&) { ++completions; });
    step();
    EXPECT_EQ(completions, 2) << "a later call completes at once";
    EXPECT_EQ(Networks::calls("admob", "initialize"), 2);

    Networks::reset();
    admob().setInitBehaviour({InitOutcome::Never, 0.5});
    MobileAds::Initialize([&](const InitializationStatus&) { ++completions; });
    advance(60.0, 1.0);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(admob().initialized());
}

// ---------------------------------------------------------------- banners

TEST_F(AdmobSimulationTest, BannersLoadHiddenAndAppearOnlyWhileShown) {
    BannerView banner("B", AdSize::Banner, AdPosition::TopLeft);
    int loaded = 0, impressions = 0;
    banner.OnBannerAdLoaded += [&] { ++loaded; };
    banner.OnAdImpressionRecorded += [&] { ++impressions; };
    banner.LoadAd(AdRequest{});
    advance(0.6);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(admob().visibleBanners().empty()) << "a loaded banner stays hidden until shown";

    banner.Show();
    banner.SetPosition(AdPosition::BottomRight);
    EXPECT_EQ(admob().visibleBanners(), (std::vector<std::string>{"B"}));
    step(2);
    EXPECT_EQ(impressions, 1);
    banner.Hide();
    EXPECT_TRUE(admob().visibleBanners().empty());
    banner.Show();
    step(2);
    EXPECT_EQ(impressions, 1) << "one impression per loaded ad";

    const auto all = admob().banners();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].position, AdPosition::BottomRight);
    EXPECT_EQ(all[0].size, AdSize::Banner);
    const auto ledger = Networks::ledger();
    EXPECT_EQ(ledger.front().detail, "320x50 TopLeft");
    EXPECT_EQ(Networks::calls("admob", "banner.position", "B"), 1);
    EXPECT_EQ(Networks::calls("admob", "banner.show", "B"), 2);
    EXPECT_EQ(Networks::calls("admob", "banner.hide", "B"), 1);
}

TEST_F(AdmobSimulationTest, ABannerShownBeforeItsAdArrivesAppearsWhenItFills) {
    BannerView banner("B", AdSize::MediumRectangle, AdPosition::Center);
    banner.LoadAd(AdRequest{});
    banner.Show();
    EXPECT_TRUE(admob().visibleBanners().empty());
    advance(0.6);
    EXPECT_EQ(admob().visibleBanners(), (std::vector<std::string>{"B"}));
}

TEST_F(AdmobSimulationTest, ARefreshedBannerAnswersAgainWithTheUnitsCurrentBehaviour) {
    BannerView banner("B", AdSize::Banner, AdPosition::Top);
    std::vector<std::string> seen;
    banner.OnBannerAdLoaded += [&] { seen.push_back("loaded"); };
    banner.OnBannerAdLoadFailed +=
        [&](LoadAdError e) { seen.push_back("failed:" + std::to_string(e.GetCode())); };
    banner.LoadAd(AdRequest{});
    banner.Show();
    advance(0.6);
    admob().setBehaviour("B", UnitBehaviour::noFill(0.2));
    admob().refreshBanners("B");
    advance(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "failed:3"}));
    EXPECT_EQ(admob().visibleBanners(), (std::vector<std::string>{"B"})) << "it keeps the ad it has";
}

TEST_F(AdmobSimulationTest, ADestroyedOrDeletedBannerLeavesTheScreenAndDeliversNothing) {
    auto kept = std::make_unique<BannerView>("K", AdSize::Banner, AdPosition::Top);
    auto dropped = std::make_unique<BannerView>("D", AdSize::Banner, AdPosition::Bottom);
    int callbacks = 0;
    kept->OnBannerAdLoaded += [&] { ++callbacks; };
    dropped->OnBannerAdLoaded += [&] { ++callbacks; };
    kept->LoadAd(AdRequest{});
    dropped->LoadAd(AdRequest{});
    kept->Show();
    kept->Destroy();
    kept->Destroy();
    dropped.reset();  // deleted while its load is out
    advance(0.6);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(admob().banners().empty());
    kept->Show();
    EXPECT_TRUE(admob().visibleBanners().empty());
    EXPECT_EQ(Networks::calls("admob", "banner.destroy", "K"), 2);
}

TEST_F(AdmobSimulationTest, TappingABannerOpensItsPageFullScreenUntilClosed) {
    BannerView banner("B", AdSize::Banner, AdPosition::Top);
    std::vector<std::string> seen;
    banner.OnAdClicked += [&] { seen.push_back("clicked"); };
    banner.OnAdFullScreenContentOpened += [&] { seen.push_back("opened"); };
    banner.OnAdFullScreenContentClosed += [&] { seen.push_back("closed"); };
    banner.LoadAd(AdRequest{});
    advance(0.6);
    EXPECT_FALSE(admob().clickBanner("B")) << "a hidden banner cannot be tapped";
    banner.Show();
    ASSERT_TRUE(admob().clickBanner("B"));
    EXPECT_EQ(Networks::shownAd(), "admob:banner:B");
    step();
    EXPECT_TRUE(engine::Application::isPaused());
    Networks::closeShownAd();
    step();
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened", "closed"}));
}

}  // namespace
}  // namespace stampede::sdk::test
