#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DataController.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Scrollbar.h"
#include "scenes/SceneHarness.h"
#include "ui/MainMenuController.h"
#include "ui/MenuController.h"
#include "ui/StoreLink.h"

namespace stampede {
namespace {

// The real main menu, reached from the splash as a player reaches it.
class HomePanelTest : public test::GameSceneTest {
protected:
    void startInMenu() {
        startAtSplash();
        advance(7.1);
        ASSERT_EQ(activeScene(), "Mainmenu");
    }
    std::vector<std::string> stack() {
        std::vector<std::string> names;
        for (const engine::Canvas* panel : MainMenuController::instance()->openPanels()) {
            names.push_back(panel->gameObject().name());
        }
        return names;
    }
    std::vector<std::string> shownPanels() {
        std::vector<std::string> names;
        const MainMenuController* menu = MainMenuController::instance();
        if (menu == nullptr) return names;
        for (const auto& panel : menu->panels) {
            if (panel->enabled()) names.push_back(panel->gameObject().name());
        }
        return names;
    }
};

TEST_F(HomePanelTest, AFreshStartOpensOnTheHomePanelAlone) {
    startInMenu();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"HomePanel"});
    EXPECT_EQ(text("CoinBar/Strip/CoinText"), "100");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(HomePanelTest, AfterAWonLevelTheMenuReopensModeAndLevelSelection) {
    MenuController::FromGameplay = true;
    startInMenu();
    EXPECT_EQ(stack(), (std::vector<std::string>{"LevelPanel", "ModePanel", "HomePanel"}));
    EXPECT_EQ(shownPanels(), (std::vector<std::string>{"LevelPanel", "LoadingCurtain"}));
    EXPECT_FALSE(MenuController::FromGameplay);
    advance(5.1);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"LevelPanel"});
}

TEST_F(HomePanelTest, SettingsMoveTheVolumesAtOnceAndSaveReturnsHome) {
    startInMenu();
    ASSERT_EQ(press("HomePanel/SettingsButton"), "");
    auto* music = object("SettingsPanel/MusicScrollbar").GetComponent<engine::Scrollbar>();
    auto* sfx = object("SettingsPanel/SfxScrollbar").GetComponent<engine::Scrollbar>();
    EXPECT_FLOAT_EQ(music->value(), 1.0f);
    EXPECT_FLOAT_EQ(sfx->value(), 1.0f);
    ASSERT_FALSE(music->Drag(0.25f).has_value());
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("music", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(object("MenuSound/Music").GetComponent<engine::AudioSource>()->volume(), 0.25f);
    EXPECT_FLOAT_EQ(DataController::instance()->sfxVolume(), 1.0f);
    ASSERT_EQ(press("SettingsPanel/SaveButton"), "");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"HomePanel"});
}

TEST_F(HomePanelTest, ExitAsksForAnInterstitialAndYesQuits) {
    startInMenu();
    ASSERT_EQ(press("HomePanel/BackButton"), "");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"ExitPanel"});
    ASSERT_EQ(press("ExitPanel/NoButton"), "");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"HomePanel"});
    EXPECT_FALSE(engine::Application::quitRequested());
    ASSERT_EQ(press("HomePanel/BackButton"), "");
    ASSERT_EQ(press("ExitPanel/YesButton"), "");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(HomePanelTest, RateUsOpensTheStorePageOfThisApplication) {
    startInMenu();
    ASSERT_NE(press("RateUsPopup/Box/RateButton"), "");  // hidden until asked for
    ASSERT_EQ(press("HomePanel/RateUsButton"), "");
    ASSERT_EQ(press("RateUsPopup/Box/RateButton"), "");
    EXPECT_EQ(engine::Application::openedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.stampede.game"});
    EXPECT_NE(press("RateUsPopup/Box/LaterButton"), "");
}

TEST_F(HomePanelTest, ARateUsPageThatIsNotHttpsOpensNothing) {
    startInMenu();
    MenuController::instance()->StoreAppDetailsPage = "http://store.example/apps/details";
    MenuController::instance()->rateus();
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    EXPECT_EQ(errorLines().size(), 1u);
}

struct LinkCase {
    const char* page;
    const char* identifier;
    std::optional<std::string> url;
};

class StoreLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinks, OnlyHttpsPagesWithTheIdentifierEncoded) {
    EXPECT_EQ(appDetailsUrl(GetParam().page, GetParam().identifier), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StoreLinks,
    ::testing::Values(
        LinkCase{"https://store.example/store/apps/details", "com.stampede.game",
                 "https://store.example/store/apps/details?id=com.stampede.game"},
        LinkCase{"HTTPS://store.example/d", "a b&c=d#e", "HTTPS://store.example/d?id=a%20b%26c%3Dd%23e"},
        LinkCase{"https://store.example/d", "\xC3\xA9/..", "https://store.example/d?id=%C3%A9%2F.."},
        LinkCase{"http://store.example/d", "x", std::nullopt},
        LinkCase{"javascript:alert(1)", "x", std::nullopt}, LinkCase{"https://", "x", std::nullopt},
        LinkCase{"https://store.example/d?id=other", "x", std::nullopt},
        LinkCase{"https://user@evil.example/d", "x", std::nullopt},
        LinkCase{"https://store.example/d e", "x", std::nullopt},
        LinkCase{"https://store.example/d", "", std::nullopt}));

}  // namespace
}  // namespace stampede
