// The UI renderer's solid shapes against the rounded rectangles they stand
// for: a pixel is covered as far as its centre lies inside the shape's edge,
// ramped over the edge's softness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/OffscreenRenderFixture.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UiRenderer.h"

namespace stampede::test {
namespace {

struct RoundedRect {
    platform::sdl::UiRect rect;
    float radius;
    float softness;
};

float coverage(const RoundedRect& shape, glm::vec2 p) {
    const glm::vec2 half{shape.rect.width / 2.0f, shape.rect.height / 2.0f};
    const glm::vec2 centre{shape.rect.x + half.x, shape.rect.y + half.y};
    const glm::vec2 q = glm::abs(p - centre) - half + shape.radius;
    const float distance =
        glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - shape.radius;
    return std::clamp(0.5f - distance / shape.softness, 0.0f, 1.0f);
}

class UiRendererTest : public OffscreenRenderFixture {
protected:
    static constexpr glm::ivec2 kSize = kRenderSize;

    void SetUp() override {
        OffscreenRenderFixture::SetUp();
        if (IsSkipped()) return;
        ui_ = std::make_unique<platform::sdl::UiRenderer>(nullptr);
    }
    void TearDown() override {
        ui_.reset();
        OffscreenRenderFixture::TearDown();
    }

    platform::sdl::Pixels draw(const std::function<void(platform::sdl::UiRenderer&)>& shapes,
                               glm::vec4 background) {
        platform::sdl::UiRenderer::clear(kSize.x, kSize.y, background);
        ui_->begin(kSize.x, kSize.y);
        shapes(*ui_);
        ui_->end();
        return platform::sdl::readFrame(kSize.x, kSize.y);
    }

    // The largest difference of the red channel from what `expected` gives
    // for a pixel centre (nothing: not checked), and where it was.
    static int worstMiss(const platform::sdl::Pixels& pixels,
                         const std::function<std::optional<float>(glm::vec2)>& expected, std::string& where) {
        int worst = 0;
        for (int y = 0; y < kSize.y; ++y) {
            for (int x = 0; x < kSize.x; ++x) {
                const auto value = expected({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                if (!value) continue;
                const auto drawn =
                    static_cast<int>(pixels.rgba[static_cast<std::size_t>((y * kSize.x + x) * 4)]);
                const int miss = std::abs(drawn - static_cast<int>(std::lround(255.0f * *value)));
                if (miss <= worst) continue;
                worst = miss;
                where = "(" + std::to_string(x) + ", " + std::to_string(y) + "): drawn " +
                        std::to_string(drawn) + ", expected " + std::to_string(std::lround(255.0f * *value));
            }
        }
        return worst;
    }

    std::unique_ptr<platform::sdl::UiRenderer> ui_;
};

// Every pixel of the picture, so a crack between the pieces a shape is cut
// into, a corner cut the wrong way or an edge ramped backwards all show.
TEST_F(UiRendererTest, APanelCoversEachPixelAsFarAsItsRoundedEdgeReaches) {
    const RoundedRect cases[] = {
        {{20.5f, 15.5f, 150.0f, 80.0f}, 24.0f, 1.0f},   // straight edges half over a row and a column
        {{60.0f, 30.0f, 30.0f, 30.0f}, 15.0f, 1.0f},    // a disc: the corners meet
        {{40.25f, 20.75f, 120.0f, 60.0f}, 2.0f, 1.0f},  // corners barely rounded, off the pixel grid
    };
    for (const RoundedRect& shape : cases) {
        const auto pixels = draw(
            [&](auto& r) {
                r.panel(shape.rect, {1.0f, 1.0f, 1.0f, 1.0f}, shape.radius, false, 1.0f);
            },
            {0.0f, 0.0f, 0.0f, 1.0f});
        std::string where;
        const int worst = worstMiss(
            pixels, [&](glm::vec2 p) { return coverage(shape, p); }, where);
        // The arcs' chords stray a tenth of a pixel at most.
        EXPECT_LE(worst, 28) << "radius " << shape.radius << ", worst at " << where;
    }
}

// Around and below a raised panel its shadow darkens the background and fades
// out over its blur, with no seam where its straight sides meet its corners.
TEST_F(UiRendererTest, ARaisedPanelsShadowFadesOutOverItsBlur) {
    const RoundedRect body{{50.0f, 20.0f, 100.0f, 50.0f}, 10.0f, 1.0f};
    // Dropped 6 pixels and blurred over 16 at a scale of 1, at 0.45 of black.
    const RoundedRect shadow{{50.0f, 26.0f, 100.0f, 50.0f}, 18.0f, 16.0f};
    const auto pixels = draw(
        [&](auto& r) {
            r.panel(body.rect, {0.2f, 0.4f, 0.9f, 1.0f}, 10.0f, true, 1.0f);
        },
        {1.0f, 1.0f, 1.0f, 1.0f});
    std::string where;
    const int worst = worstMiss(
        pixels,
        [&](glm::vec2 p) -> std::optional<float> {
            if (coverage(body, p) > 0.0f) return std::nullopt;
            return 1.0f - 0.45f * coverage(shadow, p);
        },
        where);
    EXPECT_LE(worst, 12) << "worst at " << where;
    // The shadow shows: below the middle of the panel it is dark.
    EXPECT_LT(pixels.rgba[static_cast<std::size_t>((72 * kSize.x + 100) * 4)], 200);
}

}  // namespace
}  // namespace stampede::test
