#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "scenes/WorldTextures.h"

namespace stampede::levels {

// The colours a level's theme is drawn in, chosen together: its ground, its
// sky and haze, the tints of its houses, and whether its houses stand on
// kerbed pavements.
struct Palette {
    Surface ground = Surface::Grass;
    glm::vec4 groundTint{1.0f};
    glm::vec3 zenith{0.3f, 0.5f, 0.85f};
    glm::vec3 horizon{0.78f, 0.86f, 0.93f};
    float fogStart = 45.0f;
    float fogEnd = 170.0f;
    std::array<glm::vec4, 3> walls{};
    bool pavements = false;
};

// The palette of a LevelPlan's theme; an unknown theme gets the street's.
const Palette& paletteFor(const std::string& theme);

}  // namespace stampede::levels
