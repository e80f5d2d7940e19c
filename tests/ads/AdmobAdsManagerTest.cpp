#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdTestSupport.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsLoadingStatus.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"

namespace stampede::test {
namespace {

using engine::NetworkReachability;
using S = AdsLoadingStatus;

class AdManagerStartTest : public AdsFixture {};

TEST_F(AdManagerStartTest, CreationMakesTheManagerReachableAwakeAndLastingAcrossScenes) {
    AdmobAdsManager& manager = createManager();
    EXPECT_EQ(AdmobAdsManager::_instance.get(), &manager);
    EXPECT_TRUE(engine::Application::keepScreenAwake());
    registerScene("Mainmenu", [](engine::Scene&) { engine::GameObject::Create("Menu"); });
    engine::SceneManager::LoadScene("Mainmenu");
    step(2);
    ASSERT_TRUE(manager.isAlive());
    EXPECT_EQ(AdmobAdsManager::instance(), &manager);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "Mainmenu");
}

TEST_F(AdManagerStartTest, TestModeChoosesTheAssetAndPeloraModeAndTheLogFlagIsCopied) {
    struct Case {
        bool testMode;
        bool disableDebugLogs;
        const char* peloraInit;  // what Pelora was started with
    };
    const Case cases[] = {
        {true, true, "gameId=test-pelora-game testMode=true"},
        {false, false, "gameId=studio-game testMode=false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testMode ? "test mode" : "production");
        TearDown();
        SetUp();
        AdmobAdsManager& manager = createManager([&](AdmobAdsManager& m) {
            m.EnableTestModeAds = c.testMode;
            m.DisableDebugLogs = c.disableDebugLogs;
            // A production asset with its ids filled in, as a release build has.
            m.AndroidAdmob_ID = m.TestAdmob_ID;
            m.AndroidAdmob_ID.PeloraId = "studio-game";
        });
        EXPECT_EQ(manager.ADMOB_ID, c.testMode ? manager.TestAdmob_ID : manager.AndroidAdmob_ID);
        EXPECT_EQ(AdmobAdsManager::logs(), c.disableDebugLogs);
        step();
        const auto ledger = sdk::Networks::ledger();
        const auto init = std::find_if(ledger.begin(), ledger.end(), [](const sdk::LedgerEntry& e) {
            return e.network == "pelora" && e.operation == "initialize";
        });
        ASSERT_NE(init, ledger.end());
        EXPECT_EQ(init->detail, c.peloraInit);
    }
}

TEST_F(AdManagerStartTest, UnconfiguredProductionAdsAreReportedOnceAndNothingIsRequested) {
    AdmobAdsManager& manager = createManager([](AdmobAdsManager& m) {
        m.EnableTestModeAds = false;
        m.AndroidAdmob_ID.AdmobAPPID = "ca-app-pub-studio";  // one id filled in, the rest empty
    });
    step();
    for (int i = 0; i < 3; ++i) leaveAndReturn();
    manager.ShowLeftRightBanners();
    manager.ShowLargeBanner();
    manager.ShowInterstitialAd();
    manager.ShowRewardedVideo();
    advance(5.0);
    for (const auto& entry : sdk::Networks::ledger())
        ADD_FAILURE() << entry.network << " " << entry.operation;
    EXPECT_FALSE(manager.adsConfigured());
    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0].rfind("Production ads are not configured: AndroidAdmob_ID.json has empty ids (PeloraId, "
                        "Pelora_Interstitial_ID, Pelora_RewardedVideo, IntersitialHighId, ",
                        0),
        0u)
        << errors[0];
    EXPECT_NE(errors[0].find("RewardedInt); no ad is requested"), std::string::npos);
    EXPECT_EQ(errors[0].find("AdmobAPPID"), std::string::npos);
}

TEST_F(AdManagerStartTest, StartAnnouncesInitializingAndStartsBothNetworksInTheSameFrame) {
    AdmobAdsManager& manager = createManager();
    EXPECT_EQ(sdk::Networks::calls("admob", "initialize"), 0);
    step();
    EXPECT_EQ(Admob_LogHelper::sentCount("AdmobInitializing"), 1);
    EXPECT_EQ(sdk::Networks::calls("admob", "initialize"), 1);
    EXPECT_EQ(sdk::Networks::calls("pelora", "initialize"), 1);
    EXPECT_FALSE(manager.isAdmobInitialized());
    // Nothing full-screen is requested from AdMob before it is ready, except
    // the app-open ad of the start-up resume.
    EXPECT_EQ(admobCalls("interstitial.load", ids.IntersitialHighId), 0);
    EXPECT_EQ(admobCalls("appopen.load", ids.appOpenId), 1);
}

TEST_F(AdManagerStartTest, AdmobReadinessRequestsTheInterstitialWhenOnline) {
    struct Case {
        NetworkReachability reachability;
        int requests;
        S status;
    };
    const Case cases[] = {
        {NetworkReachability::ReachableViaLocalAreaNetwork, 1, S::Loading},
        {NetworkReachability::ReachableViaCarrierDataNetwork, 1, S::Loading},
        {NetworkReachability::NotReachable, 0, S::NotLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reachability));
        TearDown();
        SetUp();
        script(ids.IntersitialHighId, sdk::UnitBehaviour::fill(100));
        AdmobAdsManager& manager = createManager();
        step();
        engine::Application::setInternetReachability(c.reachability);
        ASSERT_TRUE(runUntil([&] { return manager.isAdmobInitialized(); }));
        EXPECT_EQ(admobCalls("interstitial.load", ids.IntersitialHighId), c.requests);
        EXPECT_EQ(Handler::iAdStatus, c.status);
        // Nothing asks again later.
        advance(5);
        EXPECT_EQ(admobCalls("interstitial.load", ids.IntersitialHighId), c.requests);
    }
}

// Records which of its start-up loads the manager asks for, in order, and
// still runs each one.
class LoadOrderManager : public AdmobAdsManager {
public:
    std::vector<std::string> loads;

    void Load_Left_SmallBanner() override {
        loads.emplace_back("Load_Left_SmallBanner");
        AdmobAdsManager::Load_Left_SmallBanner();
    }
    void Load_Right_SmallBanner() override {
        loads.emplace_back("Load_Right_SmallBanner");
        AdmobAdsManager::Load_Right_SmallBanner();
    }
    void Load_Left_LoadingBanner() override {
        loads.emplace_back("Load_Left_LoadingBanner");
        AdmobAdsManager::Load_Left_LoadingBanner();
    }
    void Load_Right_LoadingBanner() override {
        loads.emplace_back("Load_Right_LoadingBanner");
        AdmobAdsManager::Load_Right_LoadingBanner();
    }
    void LoadMediumBanner() override {
        loads.emplace_back("LoadMediumBanner");
        AdmobAdsManager::LoadMediumBanner();
    }
    void LoadMediumBanner2() override {
        loads.emplace_back("LoadMediumBanner2");
        AdmobAdsManager::LoadMediumBanner2();
    }
    void LoadRewardedInterstitial() override {
        loads.emplace_back("LoadRewardedInterstitial");
        AdmobAdsManager::LoadRewardedInterstitial();
    }
    void LoadRewardedVideo() override {
        loads.emplace_back("LoadRewardedVideo");
        AdmobAdsManager::LoadRewardedVideo();
    }
    void LoadInterstitialAd() override {
        loads.emplace_back("LoadInterstitialAd");
        AdmobAdsManager::LoadInterstitialAd();
    }
};

TEST_F(AdManagerStartTest, AdmobReadinessAsksForTheEightFirstAdsInOrder) {
    LoadOrderManager* manager = nullptr;
    loadScene("Splash", [&](engine::Scene&) {
        manager = &engine::GameObject::Create("AdsManager").AddComponent<LoadOrderManager>();
        ads::configureAdManager(*manager);
    });
    step();
    EXPECT_TRUE(manager->loads.empty());  // nothing before AdMob is ready
    ASSERT_TRUE(runUntil([&] { return manager->isAdmobInitialized(); }));
    // The interstitial's own follow-ups may come later; the first eight are the hand-off.
    ASSERT_GE(manager->loads.size(), 8u);
    const std::vector<std::string> firstEight(manager->loads.begin(), manager->loads.begin() + 8);
    EXPECT_EQ(firstEight, (std::vector<std::string>{"Load_Left_SmallBanner", "Load_Right_SmallBanner",
                                                    "Load_Left_LoadingBanner", "Load_Right_LoadingBanner",
                                                    "LoadMediumBanner", "LoadRewardedInterstitial",
                                                    "LoadRewardedVideo", "LoadInterstitialAd"}));
}

TEST_F(AdManagerStartTest, WithoutAdmobNothingFullScreenIsRequestedOrShownButAppOpenStillLoads) {
    sdk::Networks::admob().setInitBehaviour({sdk::InitOutcome::Never, 0});
    script(ids.appOpenId, sdk::UnitBehaviour::fill());
    AdmobAdsManager& manager = createManager();
    advance(3);
    EXPECT_FALSE(manager.isAdmobInitialized());
    EXPECT_EQ(admobCalls("interstitial.load", ids.IntersitialHighId), 0);
    EXPECT_EQ(peloraCalls("load", ids.Pelora_Interstitial_ID), 0);
    manager.LoadInterstitialAd();
    manager.ShowInterstitialAd();
    manager.ShowAppOpenAdAdmob();
    EXPECT_EQ(admobCalls("interstitial.load", ids.IntersitialHighId), 0);
    EXPECT_EQ(sdk::Networks::shownAd(), std::nullopt);
    EXPECT_EQ(admobCalls("appopen.load", ids.appOpenId), 1);
    EXPECT_NE(manager.appOpenAd(), nullptr);
}

TEST_F(AdManagerStartTest, PeloraCallbacksMoveSourcesAndStatusesByUnit) {
    enum class Call { Loaded, FailedToLoad, ShowFailure, ShowComplete, ShowSkipped, ShowStart, ShowClick };
    struct Case {
        const char* what;
        Call call;
        bool interstitialUnit;  // else the rewarded-video unit
        // Expected afterwards.
        S iAd;
        const char* source;
        int newHighRequests;
        S rAd;
        bool rewardHigh;
        bool peloraRewarded;
        bool adFailedLine;
    };
    // Every case starts with the interstitial waterfall exhausted (source
    // Pelora, a Pelora load out) and the rewarded source cleared.
    const Case cases[] = {
        {"interstitial loaded", Call::Loaded, true, S::Loaded, "Pelora", 0, S::NotLoaded, false, false,
         false},
        {"interstitial failed to load", Call::FailedToLoad, true, S::Loading, "High", 1, S::NotLoaded, false,
         false, false},
        {"interstitial show failure", Call::ShowFailure, true, S::Loaded, "High", 0, S::NotLoaded, false,
         false, false},
        {"interstitial show complete", Call::ShowComplete, true, S::Loading, "High", 1, S::NotLoaded, false,
         false, false},
        {"interstitial show start", Call::ShowStart, true, S::NoInventory, "Pelora", 0, S::NotLoaded, false,
         false, false},
        {"interstitial show click", Call::ShowClick, true, S::NoInventory, "Pelora", 0, S::NotLoaded, false,
         false, false},
        {"rewarded loaded", Call::Loaded, false, S::NoInventory, "Pelora", 0, S::Loaded, false, true, false},
        {"rewarded failed to load", Call::FailedToLoad, false, S::NoInventory, "Pelora", 0, S::Loaded, false,
         false, true},
        {"rewarded show failure", Call::ShowFailure, false, S::NoInventory, "Pelora", 0, S::Loaded, true,
         false, false},
        // Back on AdMob with a video already loaded: no new request.
        {"rewarded watched", Call::ShowComplete, false, S::NoInventory, "Pelora", 0, S::NotLoaded, true,
         false, false},
        {"rewarded skipped", Call::ShowSkipped, false, S::NoInventory, "Pelora", 0, S::NotLoaded, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        script(ids.IntersitialHighId, sdk::UnitBehaviour::noFill());
        script(ids.IntersitialLowId, sdk::UnitBehaviour::noFill());
        scriptPelora(ids.Pelora_Interstitial_ID, sdk::UnitBehaviour::fill(1e6));
        AdmobAdsManager& manager = createManager();
        ASSERT_TRUE(runUntil([&] { return peloraCalls("load", ids.Pelora_Interstitial_ID) == 1; }));
        ASSERT_EQ(source(), "Pelora");
        ASSERT_EQ(Handler::iAdStatus, S::NoInventory);
        RewardedAds::setAdmob(false);
        Handler::rAdStatus = S::NotLoaded;
        script(ids.IntersitialHighId, sdk::UnitBehaviour::fill(1e6));
        const int highBefore = admobCalls("interstitial.load", ids.IntersitialHighId);
        log().clear();

        const std::string unit = c.interstitialUnit ? ids.Pelora_Interstitial_ID : ids.Pelora_RewardedVideo;
        switch (c.call) {
            case Call::Loaded:
                manager.OnPeloraAdsAdLoaded(unit);
                break;
            case Call::FailedToLoad:
                manager.OnPeloraAdsFailedToLoad(unit, sdk::PeloraLoadError::NO_FILL, "x");
                break;
            case Call::ShowFailure:
                manager.OnPeloraAdsShowFailure(unit, sdk::PeloraShowError::NOT_READY, "x");
                break;
            case Call::ShowComplete:
                manager.OnPeloraAdsShowComplete(unit, sdk::PeloraShowCompletionState::COMPLETED);
                break;
            case Call::ShowSkipped:
                manager.OnPeloraAdsShowComplete(unit, sdk::PeloraShowCompletionState::SKIPPED);
                break;
            case Call::ShowStart:
                manager.OnPeloraAdsShowStart(unit);
                break;
            case Call::ShowClick:
                manager.OnPeloraAdsShowClick(unit);
                break;
        }
        EXPECT_EQ(Handler::iAdStatus, c.iAd);
        EXPECT_EQ(source(), c.source);
        EXPECT_EQ(admobCalls("interstitial.load", ids.IntersitialHighId) - highBefore, c.newHighRequests);
        EXPECT_EQ(Handler::rAdStatus, c.rAd);
        EXPECT_EQ(RewardedAds::admob(), c.rewardHigh);
        EXPECT_EQ(RewardedAds::pelora(), c.peloraRewarded);
        const auto debug = debugLines();
        EXPECT_EQ(std::count(debug.begin(), debug.end(), "Ad_Failed"), c.adFailedLine ? 1 : 0);
    }
}

TEST_F(AdManagerStartTest, PeloraCallbackForAnUnknownUnitChangesNothing) {
    AdmobAdsManager& manager = startedManager();
    const std::string before = source();
    const S iBefore = Handler::iAdStatus;
    const S rBefore = Handler::rAdStatus;
    const int requests = static_cast<int>(sdk::Networks::ledger().size());
    manager.OnPeloraAdsAdLoaded("someone-elses-unit");
    manager.OnPeloraAdsFailedToLoad("someone-elses-unit", sdk::PeloraLoadError::NO_FILL, "");
    manager.OnPeloraAdsShowFailure("someone-elses-unit", sdk::PeloraShowError::NOT_READY, "");
    manager.OnPeloraAdsShowComplete("someone-elses-unit", sdk::PeloraShowCompletionState::COMPLETED);
    EXPECT_EQ(source(), before);
    EXPECT_EQ(Handler::iAdStatus, iBefore);
    EXPECT_EQ(Handler::rAdStatus, rBefore);
    EXPECT_TRUE(RewardedAds::admob());
    EXPECT_FALSE(RewardedAds::pelora());
    EXPECT_EQ(static_cast<int>(sdk::Networks::ledger().size()), requests);
}

TEST_F(AdManagerStartTest, ALaterManagerBecomesTheInstanceAndTheEarlierOneLives) {
    AdmobAdsManager& first = createManager();
    step();
    auto& object = engine::GameObject::Create("SecondAdsManager");
    auto& second = object.AddComponent<AdmobAdsManager>();
    ads::configureAdManager(second);
    step();
    EXPECT_EQ(AdmobAdsManager::_instance.get(), &second);
    EXPECT_TRUE(first.isAlive());
    // Configured after its creation, it still picks the test asset.
    EXPECT_EQ(second.ADMOB_ID, second.TestAdmob_ID);
}

TEST_F(AdManagerStartTest, StatusesReadNotLoadedBeforeAnyManagerStarts) {
    for (S status :
         {Handler::rAdStatus, Handler::riAdStatus, Handler::iAdStatus, Handler::smallBannerStatus,
          Handler::small2ndBannerStatus, Handler::loadingLeftBannerStatus, Handler::loadingRightBannerStatus,
          Handler::mediumBannerStatus, Handler::mediumBanner2Status}) {
        EXPECT_EQ(status, S::NotLoaded);
    }
    createManager();
    EXPECT_EQ(Handler::iAdStatus, S::NotLoaded);
}

TEST_F(AdManagerStartTest, RunnerSeesFlagsStatusesAndSubscriptionsByName) {
    AdmobAdsManager& manager = startedManager();
    const auto* cls = engine::Registry::find("AdmobAdsManager");
    ASSERT_NE(cls, nullptr);
    auto read = [&](const char* name) {
        const auto* field = engine::Registry::findField(*cls, name);
        EXPECT_NE(field, nullptr) << name;
        return field ? field->get(&manager) : engine::Value{};
    };
    EXPECT_EQ(read("isAdmobInitialized"), engine::Value{true});
    EXPECT_EQ(read("minimizedByAdShow"), engine::Value{false});
    EXPECT_EQ(read("Interstitial_HighEcpm"), engine::Value{true});
    EXPECT_EQ(read("PeloraAds"), engine::Value{false});
    EXPECT_EQ(read("Int_Pelora_Subscriptions"), engine::Value{1});
    const auto status = std::get<engine::EnumValue>(read("iAdStatus"));
    EXPECT_EQ(status.name, "Loading");
    EXPECT_EQ(engine::Registry::find("Handler") != nullptr, true);
    EXPECT_NE(engine::Registry::find("Admob_LogHelper"), nullptr);
}

// The source flags are one source each underneath: a script that sets one
// moves the source, and the flags still read as the designed bools.
TEST_F(AdManagerStartTest, SettingASourceFlagByNameMovesTheSource) {
    AdmobAdsManager& manager = startedManager();
    const auto* cls = engine::Registry::find("AdmobAdsManager");
    ASSERT_NE(cls, nullptr);
    auto field = [&](const char* name) { return engine::Registry::findField(*cls, name); };
    auto flags = [&](std::initializer_list<const char*> names) {
        std::string text;
        for (const char* name : names)
            text += std::get<bool>(field(name)->get(&manager)) ? std::string(name) + " " : "";
        return text;
    };
    field("PeloraAds")->set(&manager, engine::Value{true});
    EXPECT_EQ(flags({"Interstitial_HighEcpm", "Interstitial_LowEcpm", "PeloraAds"}), "PeloraAds ");
    field("Interstitial_HighEcpm")->set(&manager, engine::Value{false});  // not the source: no change
    EXPECT_EQ(flags({"Interstitial_HighEcpm", "Interstitial_LowEcpm", "PeloraAds"}), "PeloraAds ");
    field("PeloraRewarded")->set(&manager, engine::Value{true});
    EXPECT_EQ(flags({"RewardVideo_High_Ecpm", "PeloraRewarded"}), "PeloraRewarded ");
    field("PeloraRewarded")->set(&manager, engine::Value{false});  // neither: the rewarded interstitial
    EXPECT_EQ(flags({"RewardVideo_High_Ecpm", "PeloraRewarded"}), "");
}

// ---------------------------------------------------------------- set-up

class AdSetupTest : public AdsFixture {
protected:
    std::filesystem::path directory() {
        auto dir =
            std::filesystem::temp_directory_path() /
            ("stampede-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    void TearDown() override {
        std::filesystem::remove_all(directory());
        AdsFixture::TearDown();
    }
};

TEST_F(AdSetupTest, ShippedAssetsConfigureATestModeManager) {
    AdmobAdsManager* made = nullptr;
    ads::AdSetupResult result;
    loadScene("Splash", [&](engine::Scene&) {
        auto& m = engine::GameObject::Create("AdsManager").AddComponent<AdmobAdsManager>();
        result = ads::configureAdManager(m);
        made = &m;
    });
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(made->EnableTestModeAds);
    EXPECT_EQ(made->ADMOB_ID.IntersitialHighId, "test-admob-interstitial-high");
    EXPECT_EQ(made->AndroidAdmob_ID.IntersitialHighId, "");
}

TEST_F(AdSetupTest, ABrokenOrMissingTestAssetIsReportedOnceAndNothingIsRequested) {
    struct Case {
        const char* name;
        const char* testAsset;  // null: no file
        const char* setupError;
    };
    const Case cases[] = {
        {"broken", R"({"PeloraId": 7})", "'PeloraId'"},
        {"missing", nullptr, "cannot be opened (missing or unreadable)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto dir = directory();
        if (c.testAsset != nullptr) std::ofstream(dir / kTestAdAsset) << c.testAsset;
        AdmobAdsManager* made = nullptr;
        ads::AdSetupResult result;
        loadScene("Splash", [&](engine::Scene&) {
            auto& m = engine::GameObject::Create("AdsManager").AddComponent<AdmobAdsManager>();
            result = ads::configureAdManager(m, dir);
            made = &m;
        });
        ASSERT_EQ(result.errors.size(), 2u);
        EXPECT_NE(result.errors[0].find(kProductionAdAsset), std::string::npos) << result.errors[0];
        EXPECT_NE(result.errors[1].find(kTestAdAsset), std::string::npos) << result.errors[1];
        EXPECT_NE(result.errors[1].find(c.setupError), std::string::npos) << result.errors[1];

        // A minute of play with the screens asking for ads: the game runs on,
        // says once that it has no test ads and never asks a network.
        for (int i = 0; i < 6; ++i) {
            advance(10);
            leaveAndReturn();
            made->ShowInterstitialAd();
            made->ShowRewardedVideo();
            made->ShowLeftRightBanners();
            made->ShowLargeBanner();
        }
        EXPECT_TRUE(made->isAlive());
        for (const auto& entry : sdk::Networks::ledger())
            ADD_FAILURE() << entry.network << " " << entry.operation << " " << entry.unit;
        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_EQ(errors[0], result.errors[0]);
        EXPECT_EQ(errors[1], result.errors[1]);
        EXPECT_EQ(
            errors[2].rfind("Test ads are not configured: TestAdmob_ID.json has empty ids (PeloraId, ", 0),
            0u)
            << errors[2];
    }
}

}  // namespace
}  // namespace stampede::test
