#pragma once

#include <array>

#include "engine/graphics/ParticleSystem.h"

namespace platform::sdl {

// What the last frame cost the GPU side: shown by the debug overlay, read by
// the render tests and the benchmark.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int textureUploads = 0;  // glTexImage2D / glTexSubImage2D calls
    // Of drawCalls, the particle sprites' calls, by ParticleKind.
    std::array<int, engine::graphics::kParticleKinds> particleDrawCalls{};

    void reset() { *this = RenderStats{}; }
};

// The frame being drawn now; the loop resets it at the start of each frame.
RenderStats& renderStats();

}  // namespace platform::sdl
