#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "core/LoadingController.h"
#include "core/SceneMngmtController.h"
#include "core/SplashLoadingController.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "scenes/RecordingAdManager.h"
#include "scenes/SceneHarness.h"
#include "sdk/simulated/Simulation.h"

namespace stampede {
namespace {

class SceneFlowTest : public test::GameSceneTest {};

// The splash leaves on its own timer; its ads are due at the fifth second.
struct SplashCase {
    const char* name;
    int timeToLoad;
    std::vector<std::string> expectedRequests;
};

class SplashTiming : public SceneFlowTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTiming, LeavesAfterItsDelayAndAsksForAdsOnlyIfStillShowing) {
    runtime().addCreationHook([](engine::Component& component) {
        if (auto* splash = dynamic_cast<SplashLoadingController*>(&component)) {
            splash->TimeToLoad = GetParam().timeToLoad;
        }
    });
    startAtSplash();
    test::RecordingAdManager& ads = test::addRecordingAdManager();

    const double leaveAt = GetParam().timeToLoad;
    advance(leaveAt - 0.05);
    EXPECT_EQ(activeScene(), "Splash");
    advance(0.1);
    EXPECT_EQ(activeScene(), "Mainmenu");
    advance(10.0 - leaveAt);

    EXPECT_EQ(ads.names(), GetParam().expectedRequests);
    for (const auto& request : ads.requests) EXPECT_NEAR(request.time, 5.0, 0.05) << request.request;
    EXPECT_EQ(loads.names, (std::vector<std::string>{"Splash", "Mainmenu"}));
}

INSTANTIATE_TEST_SUITE_P(
    Delays, SplashTiming,
    ::testing::Values(SplashCase{"MenuBeforeTheAds", 3, {}},
                      SplashCase{"AdsBeforeTheMenu", 7, {"Show_Left_SmallBanner", "Show_Right_SmallBanner"}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(SceneFlowTest, TheSplashAsksForTheAppOpenAdAtTheFifthSecond) {
    // The recording manager cannot see app-open requests, so this asks the
    // simulated network: an app-open ad is loaded and waiting at 5 s when the
    // connection dropped just as the manager meant to show it on its own.
    startAtSplash();
    advance(0.8);
    ASSERT_EQ(sdk::Networks::callbacks("admob", "appopen.loaded"), 1);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    advance(0.7);
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    advance(3.45);
    EXPECT_EQ(sdk::Networks::calls("admob", "appopen.show"), 0);
    advance(0.1);
    EXPECT_EQ(sdk::Networks::calls("admob", "appopen.show"), 1);
}

TEST_F(SceneFlowTest, TheLoaderAndTheAdManagerLiveForTheWholeRun) {
    startAtSplash();
    SceneMngmtController* loader = SceneMngmtController::instance();
    AdmobAdsManager* ads = AdmobAdsManager::_instance.get();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(ads, nullptr);
    // Every component of the splash woke up, not only the kept ones.
    EXPECT_TRUE(object("SplashCanvas").GetComponent<SplashLoadingController>()->isAwake());

    loader->LoadScene(Scenes::Gameplay);
    step(2);
    loader->LoadScene(Scenes::Mainmenu);
    step(2);
    EXPECT_EQ(SceneMngmtController::instance(), loader);
    EXPECT_EQ(AdmobAdsManager::_instance.get(), ads);
    EXPECT_EQ(&object("Services"), &loader->gameObject());
    EXPECT_EQ(engine::SceneManager::findObject("SplashCanvas"), nullptr);
}

TEST_F(SceneFlowTest, AnUnknownSceneNumberLoadsNothing) {
    startAtSplash();
    SceneMngmtController::instance()->LoadScene(static_cast<Scenes>(7));
    step();
    EXPECT_EQ(loads.names, std::vector<std::string>{"Splash"});
    EXPECT_TRUE(log().containsError("no scene is numbered 7"));
}

TEST_F(SceneFlowTest, PrintIndexesWritesLevelModeAndSkinSlot) {
    startInGameplayWithoutAds();
    ApplicationController::SelectedLevel = 2;
    DataController::setLastSelectedGameMode(1);
    DataController::setLastSelectedInventoryItem(3);
    log().clear();
    LoadingController::instance()->PrintIndexes();
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(SceneFlowTest, AliasesReadAndWriteTheSaveDataStore) {
    startInGameplayWithoutAds();
    ApplicationController::setSelectedGameMode(2);
    ApplicationController::setLastSelectedLevel(6);
    ApplicationController::setSelectedInventoryItem(4);
    EXPECT_EQ(engine::Preferences::GetInt("lastSelectedGameMode"), 2);
    EXPECT_EQ(engine::Preferences::GetInt("M2lastSelectedLevel"), 6);
    EXPECT_EQ(engine::Preferences::GetInt("lastSelectedInventoryItem"), 4);
    DataController::setLastSelectedGameMode(0);
    EXPECT_EQ(ApplicationController::LastSelectedLevel(), 0);
    EXPECT_EQ(ApplicationController::SelectedLevel, 0);  // the run's selection is another value
}

TEST_F(SceneFlowTest, RestartShowsTheOverlayAtOnceAndReloadsAfterItsDelay) {
    startInGameplayWithoutAds();
    ApplicationController::SelectedLevel = 6;
    GameController::instance()->GameRestart();
    EXPECT_TRUE(canvasShown("LoadingOverlay"));
    advance(1.95);
    EXPECT_EQ(loads.names, std::vector<std::string>{"Gameplay"});
    advance(0.1);
    EXPECT_EQ(loads.names, (std::vector<std::string>{"Gameplay", "Gameplay"}));
    EXPECT_FALSE(canvasShown("LoadingOverlay"));
    EXPECT_EQ(ApplicationController::SelectedLevel, 6);
    step();
    EXPECT_EQ(text("GameplayCanvas/Hud/LevelTitle"), "Level : 7");
}

// The whole loop a player goes through, headless: splash, menu, a level won,
// next, back to the menu and into the following level.
TEST_F(SceneFlowTest, PlayerWinsALevelAndGoesOnToTheNext) {
    startAtSplash();
    advance(7.1);
    ASSERT_EQ(activeScene(), "Mainmenu");
    // Home, mode and level each open behind the menu's five-second curtain.
    ASSERT_EQ(press("HomePanel/PlayButton"), "");
    advance(5.1);
    ASSERT_EQ(press("ModePanel/PlayButton"), "");
    advance(5.1);
    ASSERT_EQ(press("LevelPanel/PlayButton"), "");
    advance(5.1);
    ASSERT_EQ(press("InventoryPanel/PlayButton"), "");
    EXPECT_TRUE(canvasShown("LoadingOverlay"));
    advance(2.1);
    ASSERT_EQ(activeScene(), "Gameplay");
    EXPECT_EQ(text("GameplayCanvas/Hud/LevelTitle"), "Level : 1");

    GameController::instance()->displayGameWin();
    step();
    EXPECT_TRUE(canvasShown("LevelCompleteOverlay"));
    ASSERT_EQ(press("LevelCompleteOverlay/NextButton"), "");
    advance(2.1);
    ASSERT_EQ(activeScene(), "Mainmenu");
    EXPECT_EQ(DataController::instance()->coins(), 300);
    EXPECT_TRUE(DataController::instance()->GetUnlockLevel(1));

    // The menu comes back on the level selection with the next level chosen.
    advance(5.1);
    ASSERT_EQ(press("LevelPanel/PlayButton"), "");
    advance(5.1);
    ASSERT_EQ(press("InventoryPanel/PlayButton"), "");
    advance(2.1);
    EXPECT_EQ(text("GameplayCanvas/Hud/LevelTitle"), "Level : 2");
    EXPECT_EQ(loads.names,
              (std::vector<std::string>{"Splash", "Mainmenu", "Gameplay", "Mainmenu", "Gameplay"}));
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(SceneFlowTest, RegisteredScenesAndOperationsMatchTheirGameNames) {
    for (const char* name : {"Splash", "Mainmenu", "Gameplay"})
        EXPECT_TRUE(runtime().isRegistered(name)) << name;
    const engine::ClassInfo* loading = engine::Registry::find("LoadingController");
    ASSERT_NE(loading, nullptr);
    const auto& parameters = loading->operations.at("display").parameterTypes;
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0].name(), "Scenes");
    const engine::ClassInfo* app = engine::Registry::find("ApplicationController");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(engine::Registry::findField(*app, "SelectedLevel") != nullptr);
}

}  // namespace
}  // namespace stampede
