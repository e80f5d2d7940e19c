#pragma once

#include <glm/vec2.hpp>
#include <iosfwd>
#include <memory>
#include <vector>

#include "app/TestAdScreen.h"
#include "platform/sdl/UiPointer.h"
#include "platform/sdl/UiSnapshot.h"

namespace platform::sdl {
class GlyphAtlas;
class SceneRenderer;
class UiRenderer;
}  // namespace platform::sdl

namespace stampede::app {

// One picture of the running game, the same for the window and for
// screenshots: the scene, the canvases, the test ads over them and, when
// asked for, the debug overlay.
class DesktopFrame {
public:
    // A missing font is reported on `err` once; the game is then drawn without text.
    explicit DesktopFrame(std::ostream& err);
    ~DesktopFrame();
    DesktopFrame(const DesktopFrame&) = delete;
    DesktopFrame& operator=(const DesktopFrame&) = delete;

    // The UI as it stands now, for input and for drawing.
    const std::vector<platform::sdl::UiElement>& collect(glm::ivec2 windowSize);
    const std::vector<platform::sdl::UiElement>& ui() const { return elements_; }
    const platform::sdl::UiScale& scale() const { return scale_; }

    // Draws what collect() saw, with the pointer's hover and press looks.
    void draw(glm::ivec2 windowSize, const platform::sdl::UiPointer& pointer);

    TestAdScreen& ads() { return ads_; }
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }

private:
    void drawDebugOverlay(glm::ivec2 windowSize);

    std::unique_ptr<platform::sdl::GlyphAtlas> atlas_;
    std::unique_ptr<platform::sdl::SceneRenderer> scene_;
    std::unique_ptr<platform::sdl::UiRenderer> renderer_;
    std::vector<platform::sdl::UiElement> elements_;
    platform::sdl::UiScale scale_;
    TestAdScreen ads_;
    double frameSeconds_ = 0.0;
    int lastDrawCalls_ = 0;
    long long lastTriangles_ = 0;
    int lastUploads_ = 0;
};

}  // namespace stampede::app
