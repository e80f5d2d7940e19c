#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"

namespace engine::graphics {

// A rectangle of a texture drawn flat (UI images, skin pictures).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // In pixels of the texture: x, y of the top-left corner, width, height.
    // Empty: the whole texture.
    glm::ivec4 rect{0, 0, 0, 0};

    glm::ivec4 area() const {
        if (rect.z > 0 && rect.w > 0) return rect;
        return texture ? glm::ivec4(0, 0, texture->width(), texture->height()) : glm::ivec4(0);
    }
};

}  // namespace engine::graphics
