// Pops and markers follow the world on the screen's real shape and stay in
// the part of the HUD the banners leave free.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/SafeArea.h"
#include "gameplay/HudProjection.h"
#include "gameplay/ScreenMarkers.h"
#include "support/EngineFixture.h"

namespace stampede::test {
namespace {

using engine::GameObject;

class HudProjectionTest : public EngineFixture {};

// A point on the edge of the camera's view, to the right, at each window
// shape: it shows on the screen's right edge, and a point at the top of the
// view on its top edge, however wide or tall the window.
TEST_F(HudProjectionTest, APointOnTheViewsEdgeShowsOnTheScreensEdgeAtEveryShape) {
    auto& camera = GameObject::Create("Camera").AddComponent<engine::graphics::Camera>();
    camera.fieldOfView = 60.0f;
    const float halfHeight = std::tan(glm::radians(30.0f));
    for (const glm::ivec2 shape :
         {glm::ivec2{1920, 1080}, {1024, 768}, {2560, 1080}, {390, 844}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        engine::Screen::setSize(shape);
        const float aspect = static_cast<float>(shape.x) / static_cast<float>(shape.y);
        const auto right = hudAnchorOf({10.0f * halfHeight * aspect, 0.0f, 10.0f});
        ASSERT_TRUE(right.has_value());
        EXPECT_NEAR(right->x, 1.0f, 1e-3f);
        EXPECT_NEAR(right->y, 0.5f, 1e-3f);
        const auto top = hudAnchorOf({0.0f, 10.0f * halfHeight, 10.0f});
        ASSERT_TRUE(top.has_value());
        EXPECT_NEAR(top->y, 0.0f, 1e-3f);
    }
    EXPECT_FALSE(hudAnchorOf({0.0f, 0.0f, -5.0f}).has_value()) << "behind the camera";
}

// The box an element may use keeps below a band its canvas keeps clear of,
// and inside the screen by the inset.
TEST_F(HudProjectionTest, TheSafeBoxLeavesOutWhatTheCanvasKeepsClearOf) {
    engine::Screen::setSize({1920, 1080});
    auto& canvas = GameObject::Create("Canvas");
    auto& area = canvas.AddComponent<engine::SafeArea>();
    area.keepOut = [](const engine::RectLayout::Rect&) {
        return std::vector<engine::RectLayout::Rect>{{0.0f, 0.0f, 1920.0f, 216.0f}};
    };
    auto& label = GameObject::Create("Label", &canvas);
    const AnchorBox box = hudSafeBox(label, {96.0f, 54.0f});
    EXPECT_NEAR(box.min.x, 0.05f, 1e-4f);
    EXPECT_NEAR(box.max.x, 0.95f, 1e-4f);
    EXPECT_NEAR(box.min.y, 0.25f, 1e-4f) << "under the band, then the inset";
    EXPECT_NEAR(box.max.y, 0.95f, 1e-4f);
    EXPECT_EQ(box.clamp({0.5f, 0.1f}), glm::vec2(0.5f, 0.25f)) << "a point under the band moves below it";
}

struct EdgeCase {
    const char* what;
    glm::vec2 anchor;
    glm::vec2 at;
    std::string glyph;
};

TEST(ScreenMarkersEdgeArrow, StopsOnTheFreeAreasEdgeAlongTheLineFromItsMiddle) {
    // A box like a HUD under a top band on a phone held upright.
    const AnchorBox box{{0.1f, 0.2f}, {0.9f, 0.8f}};
    const EdgeCase cases[] = {
        {"far right", {3.0f, 0.5f}, {0.9f, 0.5f}, "\u25b6"},
        {"above, under the band", {0.5f, -1.0f}, {0.5f, 0.2f}, "\u25b2"},
        {"below", {0.5f, 1.4f}, {0.5f, 0.8f}, "\u25bc"},
        {"left and a little low", {-0.7f, 0.6f}, {0.1f, 0.5f + 0.1f / 3.0f}, "\u25c0"},
        // Farther out sideways than down in anchors, but the box is less tall
        // than wide: the line leaves through its bottom edge.
        {"down and right", {1.0f, 0.95f}, {0.5f + 0.5f / 1.5f, 0.8f}, "\u25bc"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto arrow = ScreenMarkers::edgeArrow(c.anchor, box);
        EXPECT_NEAR(arrow.at.x, c.at.x, 1e-4f);
        EXPECT_NEAR(arrow.at.y, c.at.y, 1e-4f);
        EXPECT_EQ(arrow.glyph, c.glyph);
    }
}

}  // namespace
}  // namespace stampede::test
