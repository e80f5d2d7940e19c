#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataController.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "scenes/RecordingAdManager.h"
#include "support/EngineFixture.h"
#include "ui/MainMenuController.h"
#include "ui/MenuCurtain.h"

namespace stampede {
namespace {

// Nine bare panels named P0..P8 and a stand-in for the preview camera.
class PanelStackTest : public test::EngineFixture {
protected:
    void build(bool withAds = false) {
        loadScene("Menu", [this, withAds](engine::Scene&) {
            auto& root = engine::GameObject::Create("Menu");
            root.AddComponent<DataController>();
            menu = &root.AddComponent<MainMenuController>();
            for (std::size_t k = 0; k < kMenuPanelCount; ++k) {
                std::string name(1, 'P');
                name += std::to_string(k);
                auto& panel = engine::GameObject::Create(name).AddComponent<engine::Canvas>();
                menu->panels.emplace_back(&panel);
            }
            camera = &engine::GameObject::Create("Camera").AddComponent<engine::graphics::Camera>();
            menu->MyCamera = camera;
            if (withAds) ads = &test::addRecordingAdManager();
        });
        step();
    }

    // The names of the enabled panels, and of the stack from the top.
    std::vector<std::string> shown() const {
        std::vector<std::string> names;
        for (const auto& panel : menu->panels) {
            if (panel->enabled()) names.push_back(panel->gameObject().name());
        }
        return names;
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const engine::Canvas* panel : menu->openPanels()) names.push_back(panel->gameObject().name());
        return names;
    }

    MainMenuController* menu = nullptr;
    engine::graphics::Camera* camera = nullptr;
    test::RecordingAdManager* ads = nullptr;
};

TEST_F(PanelStackTest, StartsWithOnlyTheHomePanelOpen) {
    build();
    EXPECT_EQ(shown(), std::vector<std::string>{"P0"});
    EXPECT_EQ(stack(), std::vector<std::string>{"P0"});
    EXPECT_FALSE(camera->enabled());
}

// Each step opens (index) or closes (-1) a panel; the visible panel and the
// camera are checked after it.
struct Step {
    int open;
    const char* visible;
    bool camera;
};

struct Journey {
    const char* name;
    std::vector<Step> steps;
};

class PanelJourneys : public PanelStackTest, public ::testing::WithParamInterface<Journey> {};

TEST_P(PanelJourneys, ShowOnePanelAndRunTheCameraOnlyOverTheInventory) {
    build();
    for (const Step& step : GetParam().steps) {
        if (step.open >= 0) {
            menu->AddPanelToStackAndLoad(step.open);
        } else {
            menu->RemoveLastPanelFormStack();
        }
        SCOPED_TRACE("after " + std::to_string(step.open));
        EXPECT_EQ(shown(), std::vector<std::string>{step.visible});
        EXPECT_EQ(camera->enabled(), step.camera);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stack, PanelJourneys,
    ::testing::Values(
        Journey{"InventoryThenNoticeThenBack",
                {{3, "P3", true}, {8, "P8", false}, {-1, "P3", true}, {-1, "P0", false}}},
        Journey{"ModeLevelInventoryAndAllTheWayBack",
                {{1, "P1", false},
                 {2, "P2", false},
                 {3, "P3", true},
                 {-1, "P2", false},
                 {-1, "P1", false},
                 {-1, "P0", false}}},
        // An open panel pushed again takes two removals to get below it.
        Journey{"ShopTwice", {{6, "P6", false}, {6, "P6", false}, {-1, "P6", false}, {-1, "P0", false}}},
        // Nothing is below the home panel; going back there changes nothing.
        Journey{"BackOnHome", {{-1, "P0", false}, {4, "P4", false}, {-1, "P0", false}, {-1, "P0", false}}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PanelStackTest, AnIndexWithoutAPanelIsReportedAndChangesNothing) {
    build();
    menu->AddPanelToStackAndLoad(9);
    menu->AddPanelToStackAndLoad(-1);
    EXPECT_EQ(stack(), std::vector<std::string>{"P0"});
    EXPECT_EQ(shown(), std::vector<std::string>{"P0"});
    EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(PanelStackTest, SettingUpTheStackTwiceKeepsOneHomePanel) {
    build();
    menu->AddPanelToStackAndLoad(1);
    menu->SetUpStack();
    EXPECT_EQ(stack(), (std::vector<std::string>{"P1", "P0"}));
}

// The curtain is not on the stack: it shows over whatever is open for five
// seconds, and each sequence hides it at its own end.
TEST_F(PanelStackTest, CurtainShowsForFiveSecondsWithoutAnAdManager) {
    build();
    menu->AddPanelToStackAndLoad(1);
    menu->StartCoroutine(curtainSequence(menu, &askForLargeBannerAndInterstitial));
    EXPECT_TRUE(menu->panels[7]->enabled());
    advance(4.9);
    EXPECT_TRUE(menu->panels[7]->enabled());
    advance(0.2);
    EXPECT_FALSE(menu->panels[7]->enabled());
    EXPECT_EQ(stack(), (std::vector<std::string>{"P1", "P0"}));
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(PanelStackTest, CurtainAsksForItsAdsAfterOneSecondAndHidesTheBannerFourLater) {
    build(true);
    const float start = engine::Time::time();
    menu->StartCoroutine(curtainSequence(menu, &askForLargeBannerAndInterstitial));
    advance(0.9);
    EXPECT_TRUE(ads->requests.empty());
    advance(0.2);
    ASSERT_EQ(ads->names(), std::vector<std::string>{"ShowInterstitialAd"});
    EXPECT_NEAR(ads->requests[0].time - start, 1.0f, 0.02f);
    advance(4.0);
    ASSERT_EQ(ads->names(), (std::vector<std::string>{"ShowInterstitialAd", "HideMediumBannerEvent"}));
    EXPECT_NEAR(ads->requests[1].time - start, 5.0f, 0.02f);
    EXPECT_FALSE(menu->panels[7]->enabled());
}

TEST_F(PanelStackTest, TwoCurtainsEachHideAtTheirOwnEnd) {
    build();
    menu->StartCoroutine(curtainSequence(menu, &askForLargeBanner));
    advance(2.0);
    menu->StartCoroutine(curtainSequence(menu, &askForLargeBanner));
    advance(3.1);
    // The first has ended and hidden the curtain, though the second still runs.
    EXPECT_FALSE(menu->panels[7]->enabled());
}

}  // namespace
}  // namespace stampede
