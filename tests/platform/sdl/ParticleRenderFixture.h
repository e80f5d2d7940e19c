#pragma once

// An offscreen scene with a camera and particle systems, for the tests that
// count the particle pass's draw calls.
#include <cstddef>
#include <string>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "platform/sdl/OffscreenRenderFixture.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Screenshot.h"

namespace stampede::test {

class ParticleRenderFixture : public OffscreenRenderFixture {
protected:
    static constexpr glm::ivec2 kSize = OffscreenRenderFixture::kRenderSize;
    static constexpr glm::vec4 kSky{0.1f, 0.1f, 0.3f, 1.0f};

    // A camera 6 m behind the origin, 1 m up, looking along +Z.
    static void camera() {
        auto& eye = engine::GameObject::Create("Camera");
        eye.transform().localPosition = {0.0f, 1.0f, -6.0f};
        eye.AddComponent<engine::graphics::Camera>().backgroundColor = kSky;
    }
    static engine::graphics::ParticleSystem& system(const std::string& name,
                                                    engine::graphics::ParticleKind kind,
                                                    engine::GameObject* parent = nullptr) {
        auto& made =
            engine::GameObject::Create(name, parent).AddComponent<engine::graphics::ParticleSystem>();
        made.kind = kind;
        made.color = {1.0f, 0.9f, 0.2f, 1.0f};
        made.size = 0.4f;
        return made;
    }
    platform::sdl::Pixels draw() {
        platform::sdl::renderStats().reset();
        renderer_->draw(kSize);
        return platform::sdl::readFrame(kSize.x, kSize.y);
    }
    static int calls(engine::graphics::ParticleKind kind) {
        return platform::sdl::renderStats().particleDrawCalls[static_cast<std::size_t>(kind)];
    }
};

}  // namespace stampede::test
