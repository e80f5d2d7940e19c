#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform::sdl {

// The 3D part of a frame, under the UI: the loaded scenes as their cameras see them.
class SceneRenderer {
public:
    // The colour behind everything when no camera clears to its own.
    static constexpr glm::vec4 kDefaultClearColor{0.05f, 0.06f, 0.1f, 1.0f};

    void draw(glm::ivec2 windowSize);
};

}  // namespace platform::sdl
