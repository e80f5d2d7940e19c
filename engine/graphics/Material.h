#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"

namespace engine::graphics {

// How a surface looks: a colour that tints the main texture. Renderers hold
// their material by reference (std::shared_ptr), so a change to a shared
// material, such as a new skin texture, shows on every model that uses it.
class Material {
public:
    explicit Material(std::string name = "Material", glm::vec4 colour = glm::vec4(1.0f),
                      std::shared_ptr<Texture> mainTexture = nullptr)
        : name(std::move(name)), color(colour), mainTexture(std::move(mainTexture)) {}

    std::string name;
    glm::vec4 color;
    std::shared_ptr<Texture> mainTexture;  // none: the colour alone
};

}  // namespace engine::graphics
