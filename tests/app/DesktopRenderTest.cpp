// The desktop frame as a player sees it, drawn under SDL's offscreen driver
// (Mesa's software renderer) and read back: sampled pixels and coarse
// counts, never golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "app/DesktopFrame.h"
#include "app/GameSession.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "platform/TempDirectory.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/Window.h"
#include "sdk/simulated/Simulation.h"
#include "ui/MainMenuController.h"

namespace {

using platform::sdl::Pixels;
using platform::sdl::UiElement;

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60.0;

struct Rgb {
    int r, g, b;
};

Rgb rgbAt(const Pixels& pixels, float x, float y) {
    const std::uint32_t p = pixels.at(static_cast<int>(x), static_cast<int>(y));
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff)};
}

bool near(Rgb a, glm::vec4 expected, int tolerance = 4) {
    auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    return std::abs(a.r - channel(expected.r)) <= tolerance &&
           std::abs(a.g - channel(expected.g)) <= tolerance &&
           std::abs(a.b - channel(expected.b)) <= tolerance;
}

double brightShare(const Pixels& pixels, const platform::sdl::UiRect& rect) {
    int bright = 0, all = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            const Rgb c = rgbAt(pixels, static_cast<float>(x), static_cast<float>(y));
            bright += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(bright) / all;
}

double differingShare(const Pixels& a, const Pixels& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        differing +=
            a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

class DesktopRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened =
            platform::sdl::Window::open(platform::sdl::WindowOptions::offscreenOf(kSize.x, kSize.y));
        if (!opened.window) GTEST_SKIP() << "no OpenGL ES 3 context can be made here: " << opened.error;
        window_ = std::move(opened.window);
        stampede::scenario::SessionOptions sessionOptions;
        sessionOptions.dataDirectory = data_.path();
        session_ = std::make_unique<stampede::scenario::GameSession>(std::move(sessionOptions));
        frame_ = std::make_unique<stampede::app::DesktopFrame>(errors_);
        session_->start();
    }

    // Plays on the fixed clock; a player closes each full-screen ad at once
    // unless the test wants to see it.
    void playUntil(double seconds, bool closeAds = true) {
        while (session_->runtime().time().realtimeSinceStartup + kFrame / 2 < seconds) {
            session_->tick(kFrame);
            if (closeAds) stampede::sdk::Networks::closeShownAd();
        }
        frame_->ads().update();
    }

    Pixels draw(const platform::sdl::UiPointer& pointer = {}) {
        frame_->collect(kSize);
        frame_->draw(kSize, pointer);
        return platform::sdl::readFrame(kSize.x, kSize.y);
    }

    const UiElement* textElement(const std::string& text) const {
        for (const UiElement& element : frame_->ui()) {
            if (element.text != nullptr && element.text->text == text) return &element;
        }
        return nullptr;
    }

    // The element drawn for `object` this frame, if any.
    const UiElement* elementOf(const engine::GameObject* object) const {
        for (const UiElement& element : frame_->ui()) {
            if (element.object == object) return &element;
        }
        return nullptr;
    }

    std::vector<const UiElement*> buttons() const {
        std::vector<const UiElement*> found;
        for (const UiElement& element : frame_->ui()) {
            if (dynamic_cast<engine::Button*>(element.control) != nullptr && element.image != nullptr &&
                element.object == &element.control->gameObject() && !element.control->whyNotUsable()) {
                found.push_back(&element);
            }
        }
        return found;
    }

    stampede_test::TempDirectory data_;
    std::ostringstream errors_;
    std::unique_ptr<platform::sdl::Window> window_;
    std::unique_ptr<stampede::scenario::GameSession> session_;
    std::unique_ptr<stampede::app::DesktopFrame> frame_;
};

TEST_F(DesktopRenderTest, TheSplashTitleIsDrawnWhereItsLayoutPutsIt) {
    playUntil(1.0);
    const Pixels splash = draw();
    EXPECT_EQ(errors_.str(), "");
    const UiElement* title = textElement("Stampede");
    ASSERT_NE(title, nullptr);
    // White letters fill part of the title's rectangle and nothing above it.
    EXPECT_GT(brightShare(splash, title->rect), 0.05);
    EXPECT_EQ(brightShare(splash, {0.0f, 0.0f, 1280.0f, title->rect.y - 2.0f}), 0.0);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kSize.y; y += 7) {
        for (int x = 0; x < kSize.x; x += 7) colours.insert(splash.at(x, y));
    }
    EXPECT_GT(colours.size(), 10u);  // a background, letters and their smoothed edges
}

TEST_F(DesktopRenderTest, TheMainMenuDiffersFromTheSplashAndItsButtonsShowTheirColours) {
    playUntil(1.0);
    const Pixels splash = draw();
    playUntil(12.0);
    ASSERT_FALSE(stampede::sdk::Networks::shownAd());
    const Pixels menu = draw();
    EXPECT_GT(differingShare(splash, menu), 0.01);
    const auto shown = buttons();
    ASSERT_FALSE(shown.empty());
    const auto banners = stampede::app::TestAdScreen::placedBanners(frame_->scale());
    for (const UiElement* button : shown) {
        // Halfway down its left edge a button is its own colour (lit from above,
        // darker below, so about its colour there), clear of its icon and
        // label, unless a test banner covers it.
        const float x = button->rect.x + 4, y = button->rect.y + button->rect.height / 2;
        if (std::any_of(banners.begin(), banners.end(), [&](const auto& b) { return b.rect.contains(x, y); }))
            continue;
        const Rgb edge = rgbAt(menu, x, y);
        EXPECT_TRUE(near(edge, button->image->color, 16)) << button->object->path();
    }
}

// Rectangles and text share one texture; each sprite image can only add the
// switch to its picture and back.
TEST_F(DesktopRenderTest, AShownScreenIsDrawnAgainWithoutTextureUploadsInFewDrawCalls) {
    playUntil(12.0);
    draw();
    EXPECT_GT(platform::sdl::renderStats().textureUploads, 0);
    draw();
    draw();
    EXPECT_EQ(platform::sdl::renderStats().textureUploads, 0);
    int pictures = 0;
    for (const UiElement& element : frame_->ui())
        pictures +=
            element.image != nullptr && !element.image->sprite.empty() && element.image->color.a > 0.0f;
    ASSERT_GT(pictures, 0);
    EXPECT_GE(platform::sdl::renderStats().drawCalls, 2);
    EXPECT_LE(platform::sdl::renderStats().drawCalls, 2 * pictures + 1);
}

// The coin beside the coin count is its picture, a round coin: gold in the
// middle, the bar's background in the corners of its square.
TEST_F(DesktopRenderTest, ASpriteImageShowsItsPictureNotAPlainRectangle) {
    playUntil(12.0);
    const Pixels menu = draw();
    const UiElement* coin = nullptr;
    for (const UiElement& element : frame_->ui()) {
        if (element.image != nullptr && element.image->sprite == "coin") coin = &element;
    }
    ASSERT_NE(coin, nullptr);
    const platform::sdl::UiRect& r = coin->rect;
    const Rgb middle = rgbAt(menu, r.x + r.width / 2, r.y + r.height / 2);
    const Rgb corner = rgbAt(menu, r.x + 2, r.y + 2);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 140);
    EXPECT_LT(middle.b, 90);
    EXPECT_LT(corner.r, 100) << "the corner of the square is not painted";
}

TEST_F(DesktopRenderTest, AButtonLooksDifferentHoveredPressedAndDisabled) {
    playUntil(12.0);
    draw();
    const auto shown = buttons();
    ASSERT_FALSE(shown.empty());
    const UiElement target = *shown.front();
    const float x = target.rect.x + 4, y = target.rect.y + target.rect.height / 2;
    const Rgb normal = rgbAt(draw(), x, y);
    platform::sdl::UiPointer pointer;
    pointer.move(frame_->ui(), x, y);
    const Rgb hovered = rgbAt(draw(pointer), x, y);
    pointer.press(frame_->ui(), x, y);
    const Rgb pressed = rgbAt(draw(pointer), x, y);
    pointer.release(frame_->ui(), 0, 0);  // released elsewhere: no click
    target.control->interactable = false;
    const Rgb disabled = rgbAt(draw(), x, y);
    EXPECT_GT(hovered.r + hovered.g + hovered.b, normal.r + normal.g + normal.b);
    EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b);
    EXPECT_LT(disabled.r + disabled.g + disabled.b, pressed.r + pressed.g + pressed.b);
}

// The selected button is outlined, and an overlay drawn after it (the
// loading screen) covers the outline too.
TEST_F(DesktopRenderTest, TheSelectionOutlineIsCoveredByWhatIsDrawnOverItsButton) {
    playUntil(12.0);
    ASSERT_FALSE(stampede::sdk::Networks::shownAd());
    engine::GameObject* play = engine::SceneManager::findObject("HomePanel/PlayButton");
    ASSERT_NE(play, nullptr);
    auto* button = play->GetComponent<engine::Button>();
    button->Select();
    draw();
    const UiElement* element = elementOf(play);
    ASSERT_NE(element, nullptr);
    const float x = element->rect.x - 2, y = element->rect.y + element->rect.height / 2;
    const glm::vec4 selection{1.0f, 0.85f, 0.2f, 1.0f};
    EXPECT_TRUE(near(rgbAt(draw(), x, y), selection, 12)) << "outlined while its screen shows";

    // Play selects the next screen's first control under the loading screen.
    ASSERT_EQ(button->Press(), std::nullopt);
    playUntil(12.2);
    const engine::Selectable* next = engine::Selectable::currentSelection();
    ASSERT_NE(next, nullptr);
    const Pixels loading = draw();
    const UiElement* covered = elementOf(&next->gameObject());
    ASSERT_NE(covered, nullptr);
    EXPECT_FALSE(
        near(rgbAt(loading, covered->rect.x - 2, covered->rect.y + covered->rect.height / 2), selection, 60))
        << "the loading screen covers the outline of " << next->gameObject().path();
}

// The side banners cover the top corners of a level too; the counter, the
// level's name and the pause button sit clear of them.
TEST_F(DesktopRenderTest, TheLevelsHeadsUpDisplayIsClearOfTheBanners) {
    playUntil(12.0);
    engine::SceneManager::LoadScene("Gameplay");
    playUntil(16.0);
    draw();
    const auto banners = stampede::app::TestAdScreen::placedBanners(frame_->scale());
    ASSERT_FALSE(banners.empty());
    int checked = 0;
    for (const UiElement& element : frame_->ui()) {
        if (element.object->path().rfind("GameplayCanvas/Hud/", 0) != 0) continue;
        ++checked;
        for (const auto& banner : banners) {
            const auto& a = element.rect;
            const auto& b = banner.rect;
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << element.object->path() << " under " << banner.unit;
        }
    }
    EXPECT_GE(checked, 3);
}

// A volume slider shows its value: filled up to it, its knob on it, the
// track beyond.
TEST_F(DesktopRenderTest, AVolumeSliderDrawsItsFillAndKnobWhereItsValueIs) {
    playUntil(12.0);
    stampede::MainMenuController::instance()->AddPanelToStackAndLoad(
        stampede::panelIndex(stampede::MenuPanel::Settings));
    playUntil(12.2);
    engine::GameObject* object =
        engine::SceneManager::loadedScenes().front()->find("SettingsPanel/SfxScrollbar");
    ASSERT_NE(object, nullptr);
    auto* bar = object->GetComponent<engine::Scrollbar>();
    ASSERT_NE(bar, nullptr);
    const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
    for (const float value : {0.25f, 0.75f}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        const Pixels pixels = draw();
        const UiElement* element = elementOf(object);
        ASSERT_NE(element, nullptr);
        const platform::sdl::UiRect& r = element->rect;
        const float middle = r.y + r.height / 2;
        const auto at = [&](float share) { return rgbAt(pixels, r.x + r.width * share, middle); };
        const Rgb track = at(value + 0.15f);
        const Rgb fill = at(value - 0.15f);
        const Rgb knob = at(value);
        // The fill is warm and bright, the track dark, the knob near white.
        EXPECT_GT(fill.r, 200);
        EXPECT_LT(fill.b, 120);
        EXPECT_LT(brightness(track), 120);
        EXPECT_GT(knob.r, 200);
        EXPECT_GT(knob.b, 200);
        // Beyond the knob on the far side the track shows, whatever the value.
        EXPECT_LT(brightness(at(0.99f)), 120);
        EXPECT_GT(at(0.02f).r, 200);
    }
}

TEST_F(DesktopRenderTest, TheInventoryShowsTheBullThroughItsPreviewWindowOnly) {
    playUntil(12.0);
    ASSERT_FALSE(stampede::sdk::Networks::shownAd());
    engine::GameObject* open = engine::SceneManager::findObject("HomePanel/InventoryButton");
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->GetComponent<engine::Button>()->Press(), std::nullopt);
    playUntil(12.5);
    const Pixels inventory = draw();
    EXPECT_EQ(errors_.str(), "");
    const UiElement* window = nullptr;
    for (const UiElement& element : frame_->ui()) {
        if (element.object->path() == "InventoryPanel/Preview") window = &element;
    }
    ASSERT_NE(window, nullptr);
    const auto* camera = engine::graphics::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto& r = window->rect;
    // Inside the window's corner the camera's sky shows, and the bull fills
    // part of the middle; the panel's background holds everywhere else.
    EXPECT_TRUE(near(rgbAt(inventory, r.x + 8, r.y + 8), camera->backgroundColor));
    int notSky = 0;
    for (float x = r.x + r.width * 0.4f; x < r.x + r.width * 0.6f; x += 4.0f) {
        notSky += near(rgbAt(inventory, x, r.y + r.height * 0.5f), camera->backgroundColor) ? 0 : 1;
    }
    EXPECT_GT(notSky, 5);
    for (const auto& [x, y] :
         {std::pair{r.x - 20, r.y + r.height / 2}, std::pair{r.x + r.width + 20, r.y + 8},
          std::pair{r.x + r.width / 2, r.y + r.height + 20}}) {
        EXPECT_TRUE(near(rgbAt(inventory, x, y), {0.05f, 0.06f, 0.1f, 1.0f})) << x << "," << y;
    }
}

TEST_F(DesktopRenderTest, AFullScreenTestAdCoversTheGameWithItsCloseButton) {
    playUntil(1.0);
    const Pixels splash = draw();
    playUntil(12.0, false);  // the app-open ad comes while the splash shows
    ASSERT_TRUE(stampede::sdk::Networks::shownAd());
    const Pixels ad = draw();
    EXPECT_GT(differingShare(splash, ad), 0.3);
    const auto close = stampede::app::TestAdScreen::closeButton(frame_->scale());
    EXPECT_TRUE(near(rgbAt(ad, close.x + 3, close.y + 3), {0.2f, 0.5f, 0.9f, 1.0f}, 6));
    // The title under the ad is hidden; only the ad's own heading is bright there.
    const auto title = textElement("Stampede")->rect;
    EXPECT_LT(brightShare(ad, title), brightShare(splash, title) / 2);
}

}  // namespace
