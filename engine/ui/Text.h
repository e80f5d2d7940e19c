#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/Component.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Text : public Behaviour {
public:
    std::string text;
    int fontSize = 32;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
