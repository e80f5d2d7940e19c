#pragma once

#include <memory>

#include "engine/graphics/Texture.h"

// The surfaces of the levels, painted in code when first asked for and kept:
// grounds and the faces of blocks. Each texture tiles; one tile covers
// kTileMetres of the world, so meshes give their faces texture coordinates in
// metres divided by that.
namespace stampede::levels {

inline constexpr float kTileMetres = 4.0f;

enum class Surface {
    Asphalt,   // a road's dark tarmac with patches
    Grass,     // a lawn's blades
    Cobbles,   // a square's round stones
    Boards,    // a quay's or a fair's planks
    Paving,    // pavement slabs
    Facade,    // a house front: plaster with two windows a storey
    Planks,    // upright planks (barns, fences, crates)
    Stone,     // laid stone blocks (walls, basins)
    Stripes,   // a stall's awning, red and white
    Straw,     // hay
    Ribbed,    // a shipping container's corrugated steel
    Leaves,    // a tree's canopy
    Concrete,  // a stand's steps
};

// Painted once per surface (a few milliseconds in all), shared afterwards.
std::shared_ptr<engine::graphics::Texture> texture(Surface surface);

}  // namespace stampede::levels
