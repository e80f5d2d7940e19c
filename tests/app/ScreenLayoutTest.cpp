// Every screen at the window shapes players use: no control under or against
// an ad, none over another and none past the window's edge.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BannerClearance.h"
#include "app/GameSession.h"
#include "app/TestAdScreen.h"
#include "core/GameController.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"
#include "gameplay/InSight.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/MyGamePlay.h"
#include "gameplay/PropFade.h"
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

const glm::ivec2 kWindowShapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080},
                                    {600, 700},  {390, 844},   {720, 1280}};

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

const platform::sdl::UiElement* elementAt(const std::vector<platform::sdl::UiElement>& elements,
                                          const std::string& path) {
    for (const auto& element : elements) {
        if (element.object->path() == path) return &element;
    }
    return nullptr;
}

bool overlap(const platform::sdl::UiRect& a, const platform::sdl::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// docs/decisions.md, "The pause button stays under the overlays, clear of their titles".
// Nothing of an overlay (title, stars, summary, buttons) lies over the HUD's
// dimmed pause button, at any window shape.
TEST(OverlayLayout, NothingOfAnOverlayLiesOverThePauseButton) {
    const std::pair<const char*, std::function<void()>> overlays[] = {
        {"PauseOverlay", [] { GameController::instance()->GamePaused(); }},
        {"LevelCompleteOverlay", [] { GameController::instance()->displayGameWin(); }},
        {"GameOverOverlay", [] { GameController::instance()->displayGameOver(); }},
    };
    for (const auto& [name, show] : overlays) {
        SCOPED_TRACE(name);
        Game game;
        game.play(7.5);
        game.toLevel();
        show();
        game.play(0.5);
        for (const glm::ivec2 size : kWindowShapes) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
            const auto elements = platform::sdl::collectUi(platform::sdl::uiScaleFor(size.x, size.y));
            const auto* pause = elementAt(elements, "GameplayCanvas/Hud/PauseButton");
            ASSERT_NE(pause, nullptr);
            for (const auto& element : elements) {
                const std::string path = element.object->path();
                if (path.rfind(std::string(name) + "/", 0) != 0 || path == std::string(name) + "/Background")
                    continue;
                EXPECT_FALSE(overlap(element.rect, pause->rect)) << path << " lies over the pause button";
            }
        }
    }
}

// The level's name and the first play's hints are the HUD's widest lines:
// they shrink with a narrow window instead of running past its edges.
TEST(HudLayout, TheWideLinesStayInsideTheWindowAtEveryShape) {
    Game game;
    game.play(7.5);
    game.toLevel();
    for (const glm::ivec2 size : kWindowShapes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const auto elements = platform::sdl::collectUi(platform::sdl::uiScaleFor(size.x, size.y));
        for (const char* path : {"GameplayCanvas/Hud/LevelName", "GameplayCanvas/Hud/Hint"}) {
            const auto* line = elementAt(elements, path);
            ASSERT_NE(line, nullptr) << path;
            EXPECT_GE(line->rect.x, 0.0f) << path;
            EXPECT_LE(line->rect.x + line->rect.width, static_cast<float>(size.x)) << path;
        }
    }
}

// Every vertex of the meshes at and under `object`, in the world.
std::vector<glm::vec3> worldVertices(const engine::GameObject& object) {
    std::vector<glm::vec3> found;
    if (const auto* filter = object.GetComponent<engine::graphics::MeshFilter>(); filter && filter->mesh) {
        const glm::mat4 toWorld = object.transform().localToWorld();
        for (const glm::vec3& vertex : filter->mesh->vertices)
            found.emplace_back(toWorld * glm::vec4(vertex, 1.0f));
    }
    for (const auto& child : object.children()) {
        const auto below = worldVertices(*child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// The inventory's bull, every part of it, shows inside the window its 3D
// preview is seen through, at every window shape.
TEST(InventoryLayout, TheBullStaysInsideItsWindowAtEveryShape) {
    Game game;
    game.play(7.5);
    openPanel(game, MenuPanel::Inventory);
    auto* scene = engine::SceneManager::loadedScenes().front();
    auto* bull = scene->find("PreviewStage/Bull");
    auto* window = scene->find("InventoryPanel/Preview");
    ASSERT_NE(bull, nullptr);
    ASSERT_NE(window, nullptr);
    for (const glm::ivec2 size : kWindowShapes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::Screen::setSize(size);
        game.play(0.1);
        const auto* camera = engine::graphics::Camera::main();
        ASSERT_NE(camera, nullptr);
        const auto hole =
            window->GetComponent<engine::RectLayout>()->screenRectIn(engine::Screen::referenceRect());
        const auto screen = engine::Screen::referenceRect();
        const glm::mat4 viewProjection =
            camera->projectionMatrix(engine::Screen::aspect()) * camera->viewMatrix();
        const auto vertices = worldVertices(*bull);
        ASSERT_FALSE(vertices.empty());
        std::size_t outside = 0;
        for (const glm::vec3& vertex : vertices) {
            const glm::vec4 clip = viewProjection * glm::vec4(vertex, 1.0f);
            const float x = (0.5f + 0.5f * clip.x / clip.w) * screen.width;
            const float y = (0.5f - 0.5f * clip.y / clip.w) * screen.height;
            if (!(x > hole.x && x < hole.x + hole.width && y > hole.y && y < hole.y + hole.height)) ++outside;
        }
        EXPECT_EQ(outside, 0u) << "of " << vertices.size() << " points of the bull";
    }
}

// docs/decisions.md, "A person's marker shows only while the person can be seen".
// A person's own marker goes when a wall comes between the camera and the
// person, and comes back with the person in sight.
TEST(PersonMarkers, AMarkerShowsOnlyWhileThePersonCanBeSeen) {
    Game game;
    game.play(7.5);
    game.toLevel();
    auto* level = MyGamePlay::playedLevel();
    ASSERT_NE(level, nullptr);
    auto* obstacles = level->GetComponentInChildren<LevelObstacles>();
    auto* people = level->GetComponentInChildren<EnemyCounter>();
    ASSERT_TRUE(obstacles != nullptr && people != nullptr);
    const auto markerShows = [](const engine::GameObject& person) {
        const auto& arrow = person.GetComponent<HitReaction>()->Arrow;
        return arrow->GetComponent<engine::graphics::MeshRenderer>()->enabled();
    };
    engine::GameObject* seen = nullptr;
    for (const auto& person : people->gameObject().children()) {
        if (markerShows(*person)) seen = person.get();
    }
    ASSERT_NE(seen, nullptr) << "someone is in sight at the level's start";
    // A tall block half-way between the camera and the person.
    const glm::vec3 from = engine::graphics::Camera::main()->transform().position();
    const glm::vec3 to = seen->transform().position();
    obstacles->blocks.push_back({{(from.x + to.x) / 2, (from.z + to.z) / 2}, {1.5f, 1.5f}, 60.0f});
    game.play(0.1);
    EXPECT_FALSE(markerShows(*seen)) << "the block hides the person";
    obstacles->blocks.pop_back();
    game.play(0.1);
    EXPECT_TRUE(markerShows(*seen));
}

// A block the camera has faded for the bull shows what is behind it, so it
// takes no marker away: the bull's own body, behind such a block, is in sight.
TEST(PersonMarkers, ABlockFadedForTheBullHidesNothing) {
    Game game;
    game.play(7.5);
    game.toLevel();
    auto* obstacles = LevelObstacles::ofPlayedLevel();
    const auto* camera = engine::graphics::Camera::main();
    ASSERT_TRUE(obstacles != nullptr && camera != nullptr);
    const auto* fade = camera->GetComponent<PropFade>();
    ASSERT_TRUE(fade != nullptr && fade->Bull);
    const auto body = [&] { return fade->Bull->transform().position() + glm::vec3(0.0f, 1.2f, 0.0f); };
    ASSERT_TRUE(SightFromCamera().sees(body()));
    const glm::vec3 from = camera->transform().position();
    const glm::vec3 to = body();
    obstacles->blocks.push_back({{(from.x + to.x) / 2, (from.z + to.z) / 2}, {1.0f, 1.0f}, 60.0f});
    const std::size_t block = obstacles->blocks.size() - 1;
    game.play(0.02);
    ASSERT_GT(fade->opacityOf(block), 0.5f);
    EXPECT_FALSE(SightFromCamera().sees(body())) << "a block not yet faded hides the bull";
    game.play(0.6);
    ASSERT_LT(fade->opacityOf(block), 0.5f);
    EXPECT_TRUE(SightFromCamera().sees(body())) << "the faded block shows the bull through it";
    obstacles->blocks.pop_back();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayoutTest, ::testing::ValuesIn(kScreens), [](const auto& param) {
    std::string name;
    for (char c : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
}  // namespace stampede::test
