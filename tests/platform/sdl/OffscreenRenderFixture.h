#pragma once

#include <memory>

#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Window.h"
#include "support/EngineFixture.h"

namespace stampede::test {

// An engine with an offscreen GL window of `kRenderSize` and a scene
// renderer on it; skips the test where no OpenGL ES 3 context can be made.
class OffscreenRenderFixture : public EngineFixture {
public:
    static constexpr glm::ivec2 kRenderSize{320, 180};

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto opened = platform::sdl::Window::open(
            platform::sdl::WindowOptions::offscreenOf(kRenderSize.x, kRenderSize.y));
        if (!opened.window) GTEST_SKIP() << "no OpenGL ES 3 context can be made here: " << opened.error;
        window_ = std::move(opened.window);
        renderer_ = std::make_unique<platform::sdl::SceneRenderer>();
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<platform::sdl::Window> window_;
    std::unique_ptr<platform::sdl::SceneRenderer> renderer_;
};

}  // namespace stampede::test
