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
    // How a plain rectangle is drawn: its corners rounded by this many
    // reference pixels, and, when raised, lit from above (a light top edge
    // fading to a darker bottom) over a soft drop shadow.
    float cornerRadius = 0.0f;
    bool raised = false;
};

}  // namespace engine
