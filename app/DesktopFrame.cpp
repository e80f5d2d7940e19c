#include "app/DesktopFrame.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::app {
namespace {

constexpr std::size_t kLedgerLines = 8;

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

DesktopFrame::DesktopFrame(std::ostream& err) {
    auto opened = platform::sdl::GlyphAtlas::open();
    if (!opened.atlas) err << "stampede: " << opened.error << "; text is not drawn\n";
    atlas_ = std::move(opened.atlas);
    renderer_ = std::make_unique<platform::sdl::UiRenderer>(atlas_.get());
    scene_ = std::make_unique<platform::sdl::SceneRenderer>();
}

DesktopFrame::~DesktopFrame() = default;

const std::vector<platform::sdl::UiElement>& DesktopFrame::collect(glm::ivec2 windowSize) {
    // What the game places over the 3D view next frame follows this shape.
    engine::Screen::setSize(windowSize);
    scale_ = platform::sdl::uiScaleFor(windowSize.x, windowSize.y);
    elements_ = platform::sdl::collectUi(scale_);
    return elements_;
}

void DesktopFrame::draw(glm::ivec2 windowSize, const platform::sdl::UiPointer& pointer) {
    platform::sdl::RenderStats& stats = platform::sdl::renderStats();
    lastDrawCalls_ = stats.drawCalls;
    lastTriangles_ = stats.triangles;
    lastUploads_ = stats.textureUploads;
    stats.reset();

    // A screen-filling opaque panel hides the 3D world and everything under
    // it: a clear in its colour stands in for all of that.
    const auto backdrop = platform::sdl::UiRenderer::backdrop(elements_, windowSize.x, windowSize.y);
    if (backdrop) {
        platform::sdl::UiRenderer::clear(windowSize.x, windowSize.y, backdrop->color);
    } else {
        scene_->draw(windowSize);
    }

    renderer_->begin(windowSize.x, windowSize.y);
    renderer_->widgets(elements_, pointer, scale_.scale, backdrop ? backdrop->index + 1 : 0);
    ads_.draw(*renderer_, scale_);
    // F1's one switch, also the free-look camera's in a level.
    if (engine::Input::debugView()) drawDebugOverlay(windowSize);
    renderer_->end();
}

void DesktopFrame::drawDebugOverlay(glm::ivec2 windowSize) {
    // Last frame's figures: this frame's are still being counted.
    std::vector<std::string> lines{
        "frame " + fixed(frameSeconds_ * 1000.0, 2) + " ms (" +
            fixed(frameSeconds_ > 0.0 ? 1.0 / frameSeconds_ : 0.0, 0) + " fps)",
        "draw calls " + std::to_string(lastDrawCalls_) + ", triangles " + std::to_string(lastTriangles_) +
            ", texture uploads " + std::to_string(lastUploads_),
    };
    if (engine::Runtime* runtime = engine::Runtime::tryCurrent()) {
        const auto physics = runtime->physics().stats();
        lines.push_back("physics bodies " + std::to_string(physics.bodies) + ", colliders " +
                        std::to_string(physics.colliders) + ", contacts " + std::to_string(physics.contacts));
    }
    lines.push_back("F1 again hides this (in a level it also switches the free-look camera)");
    lines.push_back("ad ledger, last calls:");
    const auto ledger = sdk::Networks::ledger();
    const std::size_t from = ledger.size() > kLedgerLines ? ledger.size() - kLedgerLines : 0;
    for (std::size_t i = from; i < ledger.size(); ++i) {
        const sdk::LedgerEntry& entry = ledger[i];
        lines.push_back("  " + fixed(entry.time, 2) + " " + entry.network + " " + entry.operation + " " +
                        entry.unit + (entry.detail.empty() ? "" : " (" + entry.detail + ")"));
    }
    const float lineHeight = 22.0f;
    const float width = std::min(static_cast<float>(windowSize.x), 900.0f);
    renderer_->rect({0.0f, 0.0f, width, lineHeight * static_cast<float>(lines.size()) + 12.0f},
                    {0.0f, 0.0f, 0.0f, 0.7f});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        renderer_->text({8.0f, 6.0f + lineHeight * static_cast<float>(i), width - 16.0f, lineHeight},
                        lines[i], 16.0f, {0.6f, 1.0f, 0.6f, 1.0f}, engine::TextAlignment::Left);
    }
}

}  // namespace stampede::app
