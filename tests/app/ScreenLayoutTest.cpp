// Every screen at the window shapes players use: no control under or against
// an ad, none over another and none past the window's edge.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BannerClearance.h"
#include "app/GameSession.h"
#include "app/TestAdScreen.h"
#include "core/GameController.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "platform/TempDirectory.h"
#include "platform/sdl/UiSnapshot.h"
#include "sdk/BannerPlacement.h"
#include "sdk/simulated/Simulation.h"
#include "ui/MainMenuController.h"
#include "ui/MenuController.h"
#include "ui/RateUsController.h"

namespace stampede::test {
namespace {

constexpr double kFrame = 1.0 / 30.0;

const glm::ivec2 kWindowShapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {600, 700}};

class Game {
public:
    Game() {
        scenario::SessionOptions options;
        options.dataDirectory = data_.path();
        session_ = std::make_unique<scenario::GameSession>(std::move(options));
        session_->start();
    }

    // Plays on, closing each full-screen ad as a player would.
    void play(double seconds) {
        const double until = session_->runtime().time().realtimeSinceStartup + seconds;
        while (session_->runtime().time().realtimeSinceStartup + kFrame / 2 < until) {
            session_->tick(kFrame);
            sdk::Networks::closeShownAd();
        }
    }

    void toLevel() {
        engine::SceneManager::LoadScene("Gameplay");
        play(3.0);
    }

private:
    stampede_test::TempDirectory data_;
    std::unique_ptr<scenario::GameSession> session_;
};

struct Screen {
    const char* name;
    // Leads a game from the main menu to the screen.
    std::function<void(Game&)> reach;
    bool showsMediumBanner;
};

void openPanel(Game& game, MenuPanel panel) {
    MainMenuController::instance()->AddPanelToStackAndLoad(panelIndex(panel));
    game.play(0.2);
}

void showRateUs(Game& game) {
    RateUsController::instance()->display();
    game.play(0.2);
}

const Screen kScreens[] = {
    {"home", [](Game& g) { g.play(0.2); }, false},
    {"mode selection", [](Game& g) { openPanel(g, MenuPanel::ModeSelection); }, false},
    {"level selection", [](Game& g) { openPanel(g, MenuPanel::LevelSelection); }, false},
    {"inventory", [](Game& g) { openPanel(g, MenuPanel::Inventory); }, false},
    {"settings", [](Game& g) { openPanel(g, MenuPanel::Settings); }, false},
    {"exit confirmation", [](Game& g) { openPanel(g, MenuPanel::ExitConfirmation); }, false},
    {"shop", [](Game& g) { openPanel(g, MenuPanel::Shop); }, false},
    {"not enough coins", [](Game& g) { openPanel(g, MenuPanel::InsufficientCoins); }, false},
    {"rate us", showRateUs, false},
    // The curtain's banner comes a second after play; the mode panel is below it.
    {"curtain",
     [](Game& g) {
         MenuController::instance()->PlayBtnClick();
         g.play(1.5);
     },
     true},
    {"heads-up display", [](Game& g) { g.toLevel(); }, false},
    {"pause",
     [](Game& g) {
         g.toLevel();
         GameController::instance()->GamePaused();
         g.play(0.5);
     },
     true},
    {"level complete",
     [](Game& g) {
         g.toLevel();
         GameController::instance()->displayGameWin();
         g.play(0.5);
     },
     true},
    {"game over",
     [](Game& g) {
         g.toLevel();
         GameController::instance()->displayGameOver();
         g.play(0.5);
     },
     true},
};

class ScreenLayoutTest : public ::testing::TestWithParam<Screen> {};

// The controls a player can use now, each as drawn.
std::vector<platform::sdl::UiElement> usableControls(const platform::sdl::UiScale& scale) {
    std::vector<platform::sdl::UiElement> found;
    for (const auto& element : platform::sdl::collectUi(scale)) {
        if (element.control != nullptr && &element.control->gameObject() == element.object &&
            !element.control->whyNotUsable())
            found.push_back(element);
    }
    return found;
}

std::string joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& path : paths) text += (text.empty() ? "" : ", ") + path;
    return text.empty() ? "nothing" : text;
}

TEST_P(ScreenLayoutTest, NoControlIsUnderOrAgainstABannerAtAnyWindowShape) {
    const Screen& screen = GetParam();
    Game game;
    game.play(7.5);  // the splash, its app-open ad and the small banners at five seconds
    screen.reach(game);
    for (const glm::ivec2 size : kWindowShapes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const auto scale = platform::sdl::uiScaleFor(size.x, size.y);
        const auto banners = app::TestAdScreen::placedBanners(scale);
        // Every slot the screen may show is filled: both side banners, and the
        // medium rectangle where the screen asks for it.
        ASSERT_EQ(banners.size(), screen.showsMediumBanner ? 3u : 2u);
        EXPECT_EQ(app::elementsNearBanners(size), std::vector<std::string>{})
            << joined(app::elementsNearBanners(size));
        // The curtain takes every press; every other screen has controls to check.
        if (std::string(screen.name) != "curtain") {
            EXPECT_FALSE(usableControls(scale).empty()) << "nothing to check on " << screen.name;
        }
    }
}

TEST_P(ScreenLayoutTest, ControlsNeitherOverlapNorCrossTheWindowsEdge) {
    const Screen& screen = GetParam();
    Game game;
    game.play(7.5);
    screen.reach(game);
    for (const glm::ivec2 size : kWindowShapes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const auto controls = usableControls(platform::sdl::uiScaleFor(size.x, size.y));
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& a = controls[i].rect;
            const std::string name = controls[i].object->path();
            EXPECT_TRUE(a.x >= 0.0f && a.y >= 0.0f && a.x + a.width <= static_cast<float>(size.x) &&
                        a.y + a.height <= static_cast<float>(size.y))
                << name << " is cut by the window's edge";
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const auto& b = controls[j].rect;
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                     b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << name << " overlaps " << controls[j].object->path();
            }
        }
    }
}

// The check itself: a button moved into the medium rectangle's corner is named.
TEST(BannerClearance, AButtonInTheMediumRectanglesCornerIsNamed) {
    Game game;
    game.play(7.5);
    game.toLevel();
    GameController::instance()->GamePaused();
    game.play(0.5);
    ASSERT_EQ(app::elementsNearBanners({1280, 720}), std::vector<std::string>{});
    auto* home = engine::SceneManager::loadedScenes().front()->find("PauseOverlay/HomeButton");
    ASSERT_NE(home, nullptr);
    auto* layout = home->GetComponent<engine::RectLayout>();
    layout->inSafeArea = false;
    layout->anchorMin = layout->anchorMax = {0.1f, 0.9f};
    EXPECT_EQ(app::elementsNearBanners({1280, 720}), std::vector<std::string>{"PauseOverlay/HomeButton"});
    // Within 8 dp of the rectangle's top edge counts too.
    layout->anchorMin = layout->anchorMax = {0.1f, 0.0f};
    layout->offset = {0.0f, 1080.0f - 250.0f * sdk::kReferencePixelsPerDp -
                                6.0f * sdk::kReferencePixelsPerDp - layout->size.y / 2};
    EXPECT_EQ(app::elementsNearBanners({1280, 720}), std::vector<std::string>{"PauseOverlay/HomeButton"});
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayoutTest, ::testing::ValuesIn(kScreens), [](const auto& param) {
    std::string name;
    for (char c : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
}  // namespace stampede::test
