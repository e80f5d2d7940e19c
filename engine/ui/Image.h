#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/Component.h"

namespace engine {

// A sprite (by name; an empty name draws a plain rectangle) tinted by a colour.
class Image : public Behaviour {
public:
    std::string sprite;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
