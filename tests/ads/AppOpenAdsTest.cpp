/*
 * These tests drive the ads manager through scripted network behaviour, simulated time, and
 * leaving and returning to the game, then check what the app open unit did. Results are read in
 * two ways: counts of load, show and destroy calls made for that unit, and the ad currently on
 * screen. Most tests first script the unit or the AdMob start-up and only then create the manager,
 * because the first request goes out at start-up. The flag minimizedByAdShow links the cases:
 * showing an ad raises it, and the next return clears it instead of requesting another ad.
 */
#include <gtest/gtest.h>

#include "ads/AdTestSupport.h"
#include "engine/Time.h"
#include "sdk/Admob.h"

namespace stampede::test {
namespace {

using sdk::UnitBehaviour;

class AppOpenAdsTest : public AdsFixture {
protected:
    // Counts are filtered by the app open unit id, so loads of other units, such as the
    // interstitial, do not disturb them.
    int requests() { return admobCalls("appopen.load", ids.appOpenId); }
    int destroys() { return admobCalls("appopen.destroy", ids.appOpenId); }
    int shows() { return admobCalls("appopen.show", ids.appOpenId); }
    // With nothing on screen the optional is empty, which compares unequal to any string, so this
    // is false.
    bool appOpenOnScreen() { return sdk::Networks::shownAd() == "admob:appopen:" + ids.appOpenId; }
};

TEST_F(AppOpenAdsTest, AReturnRequestsAnAdUnlessTheGamesOwnAdCausedIt) {
    struct Case {
        const char* what;
        bool minimizedByAdShow;
        bool online;
        int newRequests;
    };
    const Case cases[] = {
        {"player comes back", false, true, 1},
        {"back from the game's own ad", true, true, 0},
        {"player comes back offline", false, false, 0},
        {"back from the game's own ad offline", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and will run TearDown at the end, so this order
        // keeps the calls paired and gives each case counts that start from zero.
        TearDown();
        SetUp();
        AdmobAdsManager& manager = createManager();
        step();
        ASSERT_EQ(requests(), 1);  // the resume heard at start-up
        // Setting the flag by hand stands in for a real ad show, so the table can combine it
        // freely with connectivity.
        manager.minimizedByAdShow = c.minimizedByAdShow;
        setOnline(c.online);
        leaveAndReturn();
        EXPECT_EQ(requests() - 1, c.newRequests);
        // The flag is used up by one return even when offline, otherwise a later genuine return
        // would be ignored.
        EXPECT_FALSE(manager.minimizedByAdShow);
        // The next return from outside the game asks again.
        setOnline(true);
        leaveAndReturn();
        // For the first case the total is now 3, giving 2 after the start-up request is
        // subtracted; for the other three it is 2, giving 1.
        EXPECT_EQ(requests() - 1, c.newRequests + 1);
    }
}

TEST_F(AppOpenAdsTest, TheStartUpAdShowsHalfASecondAfterItLoadsAndItsReturnAsksForNothing) {
    UnitBehaviour fill = UnitBehaviour::fill();
    fill.responseInfo = "app-open-response";
    script(ids.appOpenId, fill);
    AdmobAdsManager& manager = createManager();
    step();
    // A local copy keeps both iterators in the same container and valid for the checks below.
    const auto ledger = sdk::Networks::ledger();
    const auto load = std::find_if(ledger.begin(), ledger.end(),
                                   [](const sdk::LedgerEntry& e) { return e.operation == "appopen.load"; });
    ASSERT_NE(load, ledger.end());
    EXPECT_EQ(load->detail, "orientation=Portrait");

    ASSERT_TRUE(runUntil([&] { return manager.appOpenAd() != nullptr; }));
    EXPECT_TRUE(log().contains("App open ad loaded with response : app-open-response"));
    const double loadedAt = engine::Time::time();
    ASSERT_TRUE(runUntil([&] { return appOpenOnScreen(); }, 2.0));
    // Time is observed once per frame, so the show may be noticed up to one frame late; 1e-6
    // absorbs rounding.
    EXPECT_NEAR(engine::Time::time() - loadedAt, 0.5, kFrame + 1e-6);
    EXPECT_TRUE(manager.minimizedByAdShow);

    sdk::Networks::closeShownAd();
    step(2);
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(manager.minimizedByAdShow);
    // The shown ad stays until the next request replaces it.
    EXPECT_NE(manager.appOpenAd(), nullptr);
    EXPECT_EQ(destroys(), 0);
    leaveAndReturn();
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(destroys(), 1);
}

TEST_F(AppOpenAdsTest, ReturningFromAnInterstitialRequestsNoAppOpenAd) {
    AdmobAdsManager& manager = createManager();
    ASSERT_TRUE(runUntil([&] { return manager.IsInterstitialAdReady(); }));
    manager.ShowInterstitialAd();
    step();
    // Without this check the test could pass with no interstitial ever pausing the game.
    ASSERT_TRUE(engine::Application::isPaused());
    sdk::Networks::closeShownAd();
    step(2);
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(manager.minimizedByAdShow);
}

TEST_F(AppOpenAdsTest, ASecondRequestDestroysTheAdOfTheFirstLoadedOrNot) {
    struct Case {
        const char* what;
        double latency;
        bool firstLoadedBeforeReturn;
    };
    const Case cases[] = {
        {"first still loading", 2.0, false},
        {"first loaded", 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        script(ids.appOpenId, UnitBehaviour::fill(c.latency));
        // AdMob starts late, so the loaded ads wait instead of showing.
        sdk::Networks::admob().setInitBehaviour({sdk::InitOutcome::Ok, 10.0});
        AdmobAdsManager& manager = createManager();
        step();
        // At 1.0 the 0.5 second load is done; at 0.3 the 2.0 second load is still pending.
        advance(c.firstLoadedBeforeReturn ? 1.0 : 0.3);
        EXPECT_EQ(manager.appOpenAd() != nullptr, c.firstLoadedBeforeReturn);
        leaveAndReturn();
        EXPECT_EQ(manager.appOpenAd(), nullptr);
        ASSERT_TRUE(runUntil([&] { return manager.appOpenAd() != nullptr; }, 5.0));
        const auto held = manager.appOpenAd();
        // Long enough for both loads to finish. If the abandoned first load still delivered its
        // ad, that ad would be held first and then replaced in this span, failing the comparison
        // with held.
        advance(3.0);
        EXPECT_EQ(requests(), 2);
        EXPECT_EQ(destroys(), 1);
        // What is held is the second request's ad, still showable.
        EXPECT_EQ(manager.appOpenAd(), held);
        EXPECT_TRUE(held->CanShowAd());
        ASSERT_TRUE(runUntil([&] { return manager.isAdmobInitialized(); }, 10.0));
        manager.ShowAppOpenAdAdmob();
        EXPECT_TRUE(appOpenOnScreen());
        EXPECT_EQ(shows(), 1);
    }
}

TEST_F(AppOpenAdsTest, AnAdLoadedBeforeAdmobIsReadyWaitsForTheSplashScreensCall) {
    script(ids.appOpenId, UnitBehaviour::fill());
    sdk::Networks::admob().setInitBehaviour({sdk::InitOutcome::Ok, 4.0});
    AdmobAdsManager& manager = createManager();
    advance(2.0);
    EXPECT_NE(manager.appOpenAd(), nullptr);
    EXPECT_FALSE(appOpenOnScreen());
    EXPECT_EQ(shows(), 0);
    ASSERT_TRUE(runUntil([&] { return manager.isAdmobInitialized(); }));
    // AdMob becoming ready does not show the waiting ad by itself; an explicit call is needed.
    EXPECT_FALSE(appOpenOnScreen());
    manager.ShowAppOpenAdAdmob();
    EXPECT_TRUE(appOpenOnScreen());
    EXPECT_TRUE(manager.minimizedByAdShow);
}

TEST_F(AppOpenAdsTest, OfflineAtTheDelayedShowKeepsTheAdForLater) {
    script(ids.appOpenId, UnitBehaviour::fill());
    AdmobAdsManager& manager = createManager();
    ASSERT_TRUE(runUntil([&] { return manager.appOpenAd() != nullptr; }));
    // This falls inside the half second between load and show, and the following advance carries
    // past it.
    setOnline(false);
    advance(1.0);
    EXPECT_FALSE(appOpenOnScreen());
    EXPECT_FALSE(manager.minimizedByAdShow);
    setOnline(true);
    manager.ShowAppOpenAdAdmob();
    EXPECT_TRUE(appOpenOnScreen());
}

TEST_F(AppOpenAdsTest, AFailedLoadIsLoggedAndNotRetried) {
    script(ids.appOpenId, UnitBehaviour::noFill());
    AdmobAdsManager& manager = createManager();
    advance(5.0);
    // Comparing the whole list also rejects a repeated or additional error line.
    EXPECT_EQ(errorLines(),
              std::vector<std::string>{"app open ad failed to load an ad with error : " +
                                       sdk::LoadAdError(sdk::AdError::kNoFill, "No fill.").ToString()});
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(manager.appOpenAd(), nullptr);
    // With no ad held, the call must leave the screen empty.
    manager.ShowAppOpenAdAdmob();
    EXPECT_EQ(sdk::Networks::shownAd(), std::nullopt);
}

}  // namespace
}  // namespace stampede::test
