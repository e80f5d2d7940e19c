#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "ads/AdTestSupport.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsLoadingStatus.h"
#include "sdk/Admob.h"

namespace stampede::test {
namespace {

using S = AdsLoadingStatus;
using sdk::UnitBehaviour;

// Remembers, for every interstitial request the game makes, the unit and
// the interstitial status at that moment.
class RequestLog : public sdk::NetworkObserver {
public:
    struct Request {
        std::string network;
        std::string unit;
        S statusAtCall;
    };
    RequestLog() { sdk::Networks::addObserver(this); }
    ~RequestLog() override { sdk::Networks::removeObserver(this); }
    void networkCall(const sdk::LedgerEntry& entry) override {
        if (entry.operation == "interstitial.load" ||
            (entry.network == "pelora" && entry.operation == "load")) {
            requests.push_back({entry.network, entry.unit, Handler::iAdStatus});
        }
    }
    std::vector<Request> requests;
};

class InterstitialWaterfallTest : public AdsFixture {
public:
    using AdsFixture::ids;
    using AdsFixture::runUntil;
    using AdsFixture::script;
    using AdsFixture::step;

    int highLoads() { return admobCalls("interstitial.load", ids.IntersitialHighId); }
    int lowLoads() { return admobCalls("interstitial.load", ids.IntersitialLowId); }
    int peloraLoads() { return peloraCalls("load", ids.Pelora_Interstitial_ID); }
    std::string shown() { return sdk::Networks::shownAd().value_or("nothing"); }
    // Shows what the manager holds and has the player close it again.
    void showAndClose(AdmobAdsManager& manager) {
        manager.ShowInterstitialAd();
        step();
        sdk::Networks::closeShownAd();
        step();
    }
};

class WaterfallRows : public InterstitialWaterfallTest {};

// One row per happening of the interstitial table: how to get there, and the
// source, status and requests afterwards.
struct Row {
    const char* happening;
    UnitBehaviour high, low, pelora;
    std::function<void(InterstitialWaterfallTest&, AdmobAdsManager&)> drive;
    const char* source;
    S status;
    int high_, low_, pelora_;  // requests made in all
    // Status when the last request was made, for the "X, then Loading" rows.
    std::optional<S> statusAtLastRequest;
};

constexpr double kNever = 1e6;

TEST_F(WaterfallRows, EveryHappeningMovesSourceAndStatusAsTheTableSays) {
    auto settle = [](InterstitialWaterfallTest& t, AdmobAdsManager&) {
        t.runUntil([] { return false; }, 3.0);
    };
    const Row rows[] = {
        {"AdMob ready", UnitBehaviour::fill(kNever), UnitBehaviour::fill(), UnitBehaviour::fill(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager& m) {
             t.runUntil([&] { return m.isAdmobInitialized(); });
         },
         "High", S::Loading, 1, 0, 0, S::NotLoaded},
        {"high-tier load succeeds",
         UnitBehaviour::fill(),
         UnitBehaviour::fill(),
         UnitBehaviour::fill(),
         settle,
         "High",
         S::Loading,
         1,
         0,
         0,
         {}},
        {"high-tier load fails", UnitBehaviour::noFill(), UnitBehaviour::fill(kNever), UnitBehaviour::fill(),
         settle, "Low", S::Loading, 1, 1, 0, S::NoInventory},
        {"low-tier load succeeds",
         UnitBehaviour::noFill(),
         UnitBehaviour::fill(),
         UnitBehaviour::fill(),
         settle,
         "Low",
         S::Loading,
         1,
         1,
         0,
         {}},
        {"low-tier load fails", UnitBehaviour::noFill(), UnitBehaviour::noFill(), UnitBehaviour::fill(kNever),
         settle, "Pelora", S::NoInventory, 1, 1, 1, S::NoInventory},
        {"high-tier ad opens while current", UnitBehaviour::fill(), UnitBehaviour::fill(),
         UnitBehaviour::fill(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager& m) {
             t.runUntil([&] { return m.IsInterstitialAdReady(); });
             t.script(t.ids.IntersitialHighId, UnitBehaviour::fill(kNever));
             t.showAndClose(m);
         },
         "High", S::Loading, 2, 0, 0, S::NotLoaded},
        {"low-tier ad opens while current", UnitBehaviour::noFill(), UnitBehaviour::fill(),
         UnitBehaviour::fill(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager& m) {
             t.runUntil([&] { return m.Interstitial_Low_Ecpm != nullptr; });
             t.script(t.ids.IntersitialHighId, UnitBehaviour::fill(kNever));
             t.showAndClose(m);
         },
         "High", S::Loading, 2, 1, 0, S::NotLoaded},
        {"AdMob ad opens while its tier is not current",
         UnitBehaviour::noFill(),
         UnitBehaviour::fill(),
         UnitBehaviour::fill(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager& m) {
             t.runUntil([&] { return m.Interstitial_Low_Ecpm != nullptr; });
             // A Pelora show failure puts the source back on the high tier
             // without a request; then the low-tier ad reports it opened.
             m.OnPeloraAdsShowFailure(t.ids.Pelora_Interstitial_ID, sdk::PeloraShowError::NOT_READY, "");
             m.Interstitial_Low_Ecpm->OnAdFullScreenContentOpened.invoke();
         },
         "High",
         S::NotLoaded,
         1,
         1,
         0,
         {}},
        {"Pelora ad loaded",
         UnitBehaviour::noFill(),
         UnitBehaviour::noFill(),
         UnitBehaviour::fill(),
         settle,
         "Pelora",
         S::Loaded,
         1,
         1,
         1,
         {}},
        {"Pelora load fails", UnitBehaviour::noFill(), UnitBehaviour::noFill(), UnitBehaviour::noFill(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager&) {
             t.runUntil([&] { return t.peloraLoads() == 1; });
             t.script(t.ids.IntersitialHighId, UnitBehaviour::fill(kNever));
             t.runUntil([&] { return t.highLoads() == 2; });
             t.step();
         },
         "High", S::Loading, 2, 1, 1, S::Loaded},
        {"Pelora show fails",
         UnitBehaviour::noFill(),
         UnitBehaviour::noFill(),
         UnitBehaviour::showFail(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager& m) {
             t.runUntil([&] { return InterstitialWaterfall::pelora() && Handler::iAdStatus == S::Loaded; });
             m.ShowInterstitialAd();
             t.runUntil([] { return InterstitialWaterfall::highEcpm(); });
             t.runUntil([] { return false; }, 1.0);
         },
         "High",
         S::Loaded,
         1,
         1,
         1,
         {}},
        {"Pelora show completes", UnitBehaviour::noFill(), UnitBehaviour::noFill(), UnitBehaviour::fill(),
         [](InterstitialWaterfallTest& t, AdmobAdsManager& m) {
             t.runUntil([&] { return InterstitialWaterfall::pelora() && Handler::iAdStatus == S::Loaded; });
             t.script(t.ids.IntersitialHighId, UnitBehaviour::fill(kNever));
             m.ShowInterstitialAd();
             t.step();
             sdk::Networks::completeShownAd(sdk::PeloraShowCompletionState::COMPLETED);
             t.step(2);
         },
         "High", S::Loading, 2, 1, 1, S::NotLoaded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.happening);
        TearDown();
        SetUp();
        script(ids.IntersitialHighId, row.high);
        script(ids.IntersitialLowId, row.low);
        scriptPelora(ids.Pelora_Interstitial_ID, row.pelora);
        RequestLog requests;
        AdmobAdsManager& manager = createManager();
        row.drive(*this, manager);

        EXPECT_EQ(source(), row.source);
        EXPECT_EQ(Handler::iAdStatus, row.status);
        EXPECT_EQ(highLoads(), row.high_);
        EXPECT_EQ(lowLoads(), row.low_);
        EXPECT_EQ(peloraLoads(), row.pelora_);
        if (row.statusAtLastRequest) {
            ASSERT_FALSE(requests.requests.empty());
            EXPECT_EQ(requests.requests.back().statusAtCall, *row.statusAtLastRequest);
        }
    }
}

TEST_F(InterstitialWaterfallTest, LoadResultsAreWrittenWithTheirFixedTexts) {
    struct Case {
        UnitBehaviour high, low;
        std::vector<std::string> debug;   // lines that must be in the debug console
        std::vector<std::string> errors;  // the error log, exactly
    };
    UnitBehaviour highFill = UnitBehaviour::fill();
    highFill.responseInfo = "high-response";
    UnitBehaviour lowFill = UnitBehaviour::fill();
    lowFill.responseInfo = "low-response";
    UnitBehaviour emptyResponse = UnitBehaviour::fill();
    emptyResponse.responseInfo = "";
    const std::string noFill = sdk::LoadAdError(sdk::AdError::kNoFill, "No fill.").ToString();
    const Case cases[] = {
        {highFill, lowFill, {"Interstitial High ad loaded with response : high-response"}, {}},
        {emptyResponse, lowFill, {"Interstitial High ad loaded with response : "}, {}},
        {UnitBehaviour::noFill(),
         lowFill,
         {"Interstitial Low ad loaded with response : low-response"},
         {"interstitial ad failed to load an ad with error : " + noFill}},
        {UnitBehaviour::noFill(),
         UnitBehaviour::error(0),
         {},
         {"interstitial ad failed to load an ad with error : " + noFill,
          "interstitial ad failed to load an ad with error : " +
              sdk::LoadAdError(sdk::AdError::kInternalError, "Internal error.").ToString()}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        script(ids.IntersitialHighId, c.high);
        script(ids.IntersitialLowId, c.low);
        scriptPelora(ids.Pelora_Interstitial_ID, UnitBehaviour::fill(kNever));
        createManager();
        advance(3);
        const auto debug = debugLines();
        for (const std::string& line : c.debug) {
            EXPECT_NE(std::find(debug.begin(), debug.end(), line), debug.end()) << line;
        }
        EXPECT_EQ(errorLines(), c.errors);
    }
}

TEST_F(InterstitialWaterfallTest, ACompletionForATierNoLongerCurrentIsLoggedAndOtherwiseIgnored) {
    script(ids.IntersitialLowId, UnitBehaviour::fill(kNever));
    AdmobAdsManager& manager = startedManager();
    // The source is the high tier: a failed low-tier completion changes nothing.
    log().clear();
    manager.RegisterInterstitialHandlers_Low(nullptr, sdk::LoadAdError(3, "No fill."));
    EXPECT_EQ(source(), "High");
    EXPECT_EQ(Handler::iAdStatus, S::Loading);
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(lowLoads(), 0);
    // After the high tier fails the source is Low: a late high failure is only logged.
    manager.RegisterInterstitialHandlers_High(nullptr, sdk::LoadAdError(3, "No fill."));
    ASSERT_EQ(source(), "Low");
    ASSERT_EQ(lowLoads(), 1);
    manager.RegisterInterstitialHandlers_High(nullptr, sdk::LoadAdError(3, "No fill."));
    EXPECT_EQ(source(), "Low");
    EXPECT_EQ(Handler::iAdStatus, S::Loading);
    EXPECT_EQ(errorLines().size(), 3u);
    EXPECT_EQ(lowLoads(), 1);
}

TEST_F(InterstitialWaterfallTest, HighFailsLowShowsAndItsOpeningBringsBackTheHighTier) {
    script(ids.IntersitialHighId, UnitBehaviour::noFill());
    AdmobAdsManager& manager = createManager();
    ASSERT_TRUE(runUntil([&] { return manager.Interstitial_Low_Ecpm != nullptr; }));
    // A loaded low-tier ad is not "ready", yet the pending status holds loads back.
    EXPECT_FALSE(manager.IsInterstitialAdReady());
    manager.LoadInterstitialAd();
    EXPECT_EQ(lowLoads(), 1);

    script(ids.IntersitialHighId, UnitBehaviour::fill());
    manager.ShowInterstitialAd();
    EXPECT_EQ(shown(), "admob:interstitial:" + ids.IntersitialLowId);
    EXPECT_TRUE(manager.minimizedByAdShow);
    EXPECT_EQ(Admob_LogHelper::sentCount("Admob_iAd_WillDisplay_H_Ecpm"), 1);
    step();
    sdk::Networks::closeShownAd();
    step();
    EXPECT_EQ(source(), "High");
    EXPECT_EQ(highLoads(), 2);
    EXPECT_EQ(manager.Interstitial_Low_Ecpm, nullptr);
    // Only a high-tier opening is announced as displayed.
    EXPECT_EQ(Admob_LogHelper::sentCount("Admob_iAd_Displayed_H_Ecpm"), 0);
    ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
    showAndClose(manager);
    EXPECT_EQ(Admob_LogHelper::sentCount("Admob_iAd_Displayed_H_Ecpm"), 1);
    EXPECT_EQ(Admob_LogHelper::sentCount("Admob_iAd_WillDisplay_H_Ecpm"), 2);
}

TEST_F(InterstitialWaterfallTest, ShowSetsTheMinimizedFlagBeforeTheAdTakesTheScreen) {
    struct Watch : sdk::NetworkObserver {
        AdmobAdsManager* manager = nullptr;
        std::vector<bool> flagAtShow;
        void networkCall(const sdk::LedgerEntry& e) override {
            if (e.operation == "interstitial.show" || (e.network == "pelora" && e.operation == "show")) {
                flagAtShow.push_back(manager->minimizedByAdShow);
            }
        }
    } watch;
    sdk::Networks::addObserver(&watch);
    AdmobAdsManager& manager = createManager();
    watch.manager = &manager;
    ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
    showAndClose(manager);
    // Coming back from the game's own ad clears it without an app-open request.
    EXPECT_FALSE(manager.minimizedByAdShow);
    InterstitialWaterfall::setPelora(true);
    manager.ShowInterstitialAd();
    EXPECT_EQ(watch.flagAtShow, (std::vector<bool>{true, true}));
    sdk::Networks::removeObserver(&watch);
}

TEST_F(InterstitialWaterfallTest, AShowWithNothingReadyShowsAndStartsNothing) {
    struct Case {
        const char* what;
        UnitBehaviour high;
    };
    const Case cases[] = {
        {"high request still out", UnitBehaviour::fill(kNever)},
        {"high ad expired", UnitBehaviour::fill()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        script(ids.IntersitialHighId, c.high);
        AdmobAdsManager& manager = startedManager();
        if (c.high.latency < kNever) {
            ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
            advance(3610.0, 10.0);  // an hour later the ad has expired
            ASSERT_FALSE(manager.IsInterstitialAdReady());
        }
        const auto ledgerBefore = sdk::Networks::ledger().size();
        manager.ShowInterstitialAd();
        step();
        EXPECT_EQ(shown(), "nothing");
        EXPECT_EQ(sdk::Networks::ledger().size(), ledgerBefore);
        EXPECT_FALSE(manager.minimizedByAdShow);
        EXPECT_EQ(source(), "High");
    }
}

TEST_F(InterstitialWaterfallTest, APeloraShowFailureLeavesTheWaterfallIdleForTheRestOfTheRun) {
    script(ids.IntersitialHighId, UnitBehaviour::noFill());
    script(ids.IntersitialLowId, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_Interstitial_ID, UnitBehaviour::showFail());
    AdmobAdsManager& manager = createManager();
    ASSERT_TRUE(runUntil([] { return Handler::iAdStatus == S::Loaded; }));
    manager.ShowInterstitialAd();
    ASSERT_TRUE(runUntil([] { return InterstitialWaterfall::highEcpm(); }));
    const int requests = highLoads() + lowLoads() + peloraLoads();
    for (int i = 0; i < 5; ++i) {
        manager.ShowInterstitialAd();
        advance(2);
    }
    EXPECT_EQ(highLoads() + lowLoads() + peloraLoads(), requests);
    EXPECT_EQ(shown(), "nothing");
}

TEST_F(InterstitialWaterfallTest, OfflineRequestsAreRefusedButALoadedAdStillShows) {
    AdmobAdsManager& manager = createManager();
    ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
    setOnline(false);
    script(ids.IntersitialHighId, UnitBehaviour::fill(kNever));
    manager.ShowInterstitialAd();
    EXPECT_EQ(shown(), "admob:interstitial:" + ids.IntersitialHighId);
    step();
    sdk::Networks::closeShownAd();
    step();
    // The opening asked for the next ad, but the device was offline.
    EXPECT_EQ(highLoads(), 1);
    EXPECT_EQ(Handler::iAdStatus, S::NotLoaded);
    manager.LoadInterstitialAd();
    EXPECT_EQ(highLoads(), 1);
    setOnline(true);
    manager.LoadInterstitialAd();
    EXPECT_EQ(highLoads(), 2);
}

// When both AdMob tiers fail, Pelora is asked once, and the fallback event
// holds one subscription of the manager however long the waterfall runs.
TEST_F(InterstitialWaterfallTest, BothAdmobTiersFailingAskPeloraOnce) {
    script(ids.IntersitialHighId, UnitBehaviour::noFill());
    script(ids.IntersitialLowId, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_Interstitial_ID, UnitBehaviour::fill(kNever));
    createManager();
    ASSERT_TRUE(runUntil([&] { return peloraLoads() >= 1; }));
    advance(5);
    EXPECT_EQ(peloraLoads(), 1);
    EXPECT_EQ(InterstitialWaterfall::fallback().subscriberCount(), 1u);
}

// Every source failing at once for ten minutes of play: each round of the
// waterfall (high, low, Pelora, back to high) makes the same three requests.
TEST_F(InterstitialWaterfallTest, WithEverySourceFailingRequestsPerRoundStayFlat) {
    script(ids.IntersitialHighId, UnitBehaviour::noFill());
    script(ids.IntersitialLowId, UnitBehaviour::noFill());
    scriptPelora(ids.Pelora_Interstitial_ID, UnitBehaviour::noFill());
    RequestLog log;
    AdmobAdsManager& manager = createManager();
    // A round takes 1.5 s (three answers of 0.5 s); stop at once if the
    // requests run ahead of that.
    for (int second = 1; second <= 600; ++second) {
        advance(1.0, 0.05);
        ASSERT_LE(log.requests.size(), static_cast<std::size_t>(3 * (second / 1.5 + 2)))
            << "at " << second << " s";
    }
    ASSERT_TRUE(manager.isAlive());

    // Split the requests into rounds, each starting at a high-tier request.
    std::vector<std::map<std::string, int>> rounds;
    for (const auto& request : log.requests) {
        if (request.unit == ids.IntersitialHighId) rounds.emplace_back();
        ASSERT_FALSE(rounds.empty()) << "the first request went to " << request.unit;
        ++rounds.back()[request.unit];
    }
    ASSERT_GT(rounds.size(), 300u);  // 1.5 s a round
    rounds.pop_back();               // the last one may be cut short
    const std::map<std::string, int> oneEach{
        {ids.IntersitialHighId, 1}, {ids.IntersitialLowId, 1}, {ids.Pelora_Interstitial_ID, 1}};
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        ASSERT_EQ(rounds[i], oneEach) << "round " << i;
    }
    EXPECT_LE(InterstitialWaterfall::fallback().subscriberCount(), 1u);
}

}  // namespace
}  // namespace stampede::test
