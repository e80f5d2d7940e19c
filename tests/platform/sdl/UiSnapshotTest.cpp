// The reference layout on windows of other sizes and shapes: anchored
// elements keep to their edges, stretched ones fill, and the scale is uniform.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "platform/sdl/UiSnapshot.h"
#include "scenes/SceneKit.h"
#include "support/EngineFixture.h"

namespace {

using namespace stampede::scenekit;
using platform::sdl::UiRect;

struct WindowCase {
    int width, height;
    float scale;
};

class UiLayoutOnWindows : public stampede::test::EngineFixture,
                          public ::testing::WithParamInterface<WindowCase> {};

const UiRect* rectOf(const std::vector<platform::sdl::UiElement>& elements, const std::string& name) {
    for (const auto& element : elements) {
        if (element.object->name() == name) return &element.rect;
    }
    return nullptr;
}

TEST_P(UiLayoutOnWindows, KeepAnchoredElementsAtTheirEdges) {
    const WindowCase& c = GetParam();
    loadScene("Ui", [](engine::Scene&) {
        auto& root = canvas("C", {}).gameObject();
        // 200 x 100 reference pixels, 20 in from the top-right corner.
        image("Corner", root, at(1.0f, 0.0f, {-120.0f, 70.0f}, {200.0f, 100.0f}), colors::kButton);
        // Full width, 50 high, flush with the bottom.
        image("Bar", root, Place{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -25.0f}, {0.0f, 50.0f}}, colors::kDim);
    });
    const auto scale = platform::sdl::uiScaleFor(c.width, c.height);
    EXPECT_NEAR(scale.scale, c.scale, 1e-3);
    const auto elements = platform::sdl::collectUi(scale);
    const UiRect* corner = rectOf(elements, "Corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_NEAR(corner->x + corner->width, static_cast<float>(c.width) - 20.0f * c.scale, 0.5f);
    EXPECT_NEAR(corner->y, 20.0f * c.scale, 0.5f);
    EXPECT_NEAR(corner->width / corner->height, 2.0f, 1e-3);  // never squeezed
    const UiRect* bar = rectOf(elements, "Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->width, static_cast<float>(c.width), 0.5f);
    EXPECT_NEAR(bar->y, static_cast<float>(c.height) - 50.0f * c.scale, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UiLayoutOnWindows,
                         ::testing::Values(WindowCase{1920, 1080, 1.0f}, WindowCase{1280, 720, 2.0f / 3.0f},
                                           WindowCase{3840, 2160, 2.0f},
                                           // 4:3 and 21:9: between the width and the height ratio
                                           WindowCase{1024, 768, 0.6158f}, WindowCase{2560, 1080, 1.1547f}));

}  // namespace
