#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"

// The bull as every scene shows it: a low-poly body in the shared bull
// material (its texture is the skin), ivory horns, facing +Z, feet at y = 0.
namespace stampede::bull {

// One texture per skin of levels::skins(), in the same order, each named
// after its skin.
const std::vector<std::shared_ptr<engine::graphics::Texture>>& skinTextures();

// A bull below `parent` (a root of the scene being built when null) with its
// BullTextureController, which dresses it in the skin stored under "BullSkin"
// when it starts. Every part of the body shares one new bull material.
engine::GameObject& buildBull(const std::string& name, engine::GameObject* parent = nullptr);

}  // namespace stampede::bull
