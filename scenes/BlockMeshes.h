#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/graphics/Mesh.h"

// What the solid blocks of a level draw. Each is a unit box (the block's
// object is scaled to its size, as its collider is), with texture coordinates
// worked out for that size, so a texture tiles at the same scale on a crate
// and on a tower. Made once per size and shared.
namespace stampede::levels {

// A box whose faces tile every `tileMetres`; a roofed one has a flat roof
// in a darker tone and a small hut on it, as houses have.
std::shared_ptr<engine::graphics::Mesh> blockMesh(glm::vec3 size, float tileMetres, bool roofed);

// A flat rectangle on the ground, in the level's frame.
struct Slab {
    glm::vec2 center;
    glm::vec2 half;
};
// Slabs `height` thick on the ground, in one mesh (not shared): pavements.
std::shared_ptr<engine::graphics::Mesh> slabsMesh(const std::vector<Slab>& slabs, float height,
                                                  float tileMetres);

// A tree for a block of `size`: a trunk and a rounded crown wider than it.
std::shared_ptr<engine::graphics::Mesh> treeMesh(glm::vec3 size);

}  // namespace stampede::levels
