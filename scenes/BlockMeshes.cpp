#include "scenes/BlockMeshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "engine/graphics/Primitives.h"

namespace stampede::levels {
namespace {

using engine::graphics::Mesh;

constexpr glm::vec4 kRoof{0.42f, 0.4f, 0.4f, 1.0f};
constexpr glm::vec4 kHut{0.6f, 0.58f, 0.56f, 1.0f};
// A texel of a wall with no window in it, for faces drawn in one tone.
constexpr glm::vec2 kPlainTexel{0.02f, 0.02f};

void addFace(Mesh& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec2 uvSize, glm::vec4 colour,
             bool plain) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
        mesh.vertices.push_back(centre + u * c.x + v * c.y);
        mesh.normals.push_back(normal);
        // Rows of a texture run down from its top; the face's top is v = +1.
        mesh.uv.push_back(plain ? kPlainTexel
                                : glm::vec2((c.x + 1.0f) * 0.5f * uvSize.x, (1.0f - c.y) * 0.5f * uvSize.y));
        mesh.colors.push_back(colour);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A box from `low` to `high` in unit space, faces tiled for the world `size`.
void addBox(Mesh& mesh, glm::vec3 low, glm::vec3 high, glm::vec3 size, float tile, glm::vec4 side,
            glm::vec4 top, bool plainTop, bool plainSides) {
    const glm::vec3 c = (low + high) * 0.5f, h = (high - low) * 0.5f;
    const glm::vec3 metres = (high - low) * size / tile;
    const glm::vec4 white(1.0f);
    // u and v of each face make its outward normal (u x v), so it winds
    // counter-clockwise seen from outside.
    addFace(mesh, c + glm::vec3(0, 0, h.z), {h.x, 0, 0}, {0, h.y, 0}, {metres.x, metres.y}, side, plainSides);
    addFace(mesh, c - glm::vec3(0, 0, h.z), {-h.x, 0, 0}, {0, h.y, 0}, {metres.x, metres.y}, side,
            plainSides);
    addFace(mesh, c + glm::vec3(h.x, 0, 0), {0, 0, -h.z}, {0, h.y, 0}, {metres.z, metres.y}, side,
            plainSides);
    addFace(mesh, c - glm::vec3(h.x, 0, 0), {0, 0, h.z}, {0, h.y, 0}, {metres.z, metres.y}, side, plainSides);
    addFace(mesh, c + glm::vec3(0, h.y, 0), {h.x, 0, 0}, {0, 0, -h.z}, {metres.x, metres.z}, top, plainTop);
    addFace(mesh, c - glm::vec3(0, h.y, 0), {h.x, 0, 0}, {0, 0, h.z}, {metres.x, metres.z}, white, true);
}

}  // namespace

std::shared_ptr<Mesh> blockMesh(glm::vec3 size, float tileMetres, bool roofed) {
    static std::map<std::tuple<float, float, float, float, bool>, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[{size.x, size.y, size.z, tileMetres, roofed}];
    if (slot) return slot;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = roofed ? "Building" : "Block";
    const glm::vec4 white(1.0f);
    addBox(*mesh, glm::vec3(-0.5f), glm::vec3(0.5f), size, tileMetres, white, roofed ? kRoof : white, roofed,
           false);
    if (roofed) {
        // A stair hut on the roof, two metres a side and one high, in a corner.
        const glm::vec3 hut = glm::min(glm::vec3(2.0f, 1.0f, 2.0f) / size, glm::vec3(0.3f));
        const glm::vec3 low{0.5f - 0.1f - hut.x, 0.5f, 0.5f - 0.1f - hut.z};
        addBox(*mesh, low, low + hut, size, tileMetres, kHut, kRoof, true, true);
    }
    mesh->markChanged();
    slot = mesh;
    return slot;
}

std::shared_ptr<Mesh> slabsMesh(const std::vector<Slab>& slabs, float height, float tileMetres) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Slabs";
    const glm::vec4 white(1.0f);
    // The kerb, the slab's edge, in a paler stone than its top.
    const glm::vec4 kerb{1.1f, 1.1f, 1.1f, 1.0f};
    for (const Slab& slab : slabs) {
        const glm::vec3 low{slab.center.x - slab.half.x, 0.0f, slab.center.y - slab.half.y};
        const glm::vec3 high{slab.center.x + slab.half.x, height, slab.center.y + slab.half.y};
        addBox(*mesh, low, high, glm::vec3(1.0f), tileMetres, kerb, white, false, false);
    }
    mesh->markChanged();
    return mesh;
}

std::shared_ptr<Mesh> treeMesh(glm::vec3 size) {
    static std::map<std::tuple<float, float, float>, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[{size.x, size.y, size.z}];
    if (slot) return slot;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Tree";
    // Built in metres, then squeezed into the unit box the block's scale stretches.
    const glm::mat4 toUnit = glm::scale(glm::mat4(1.0f), 1.0f / size);
    const auto trunk = engine::graphics::makeCylinder(0.22f, size.y * 0.55f, engine::graphics::Detail::Low);
    const auto crown = engine::graphics::makeSphere(1.0f, engine::graphics::Detail::Medium);
    const float bottom = -size.y * 0.5f;
    mesh->append(*trunk, toUnit * glm::translate(glm::mat4(1.0f), {0.0f, bottom + size.y * 0.275f, 0.0f}),
                 {0.45f, 0.3f, 0.2f, 1.0f});
    const float r = std::max(size.x, size.z) * 1.05f;
    const glm::vec4 leaves{1.0f, 1.0f, 1.0f, 1.0f};
    mesh->append(*crown,
                 toUnit * glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, bottom + size.y * 0.68f, 0.0f}),
                                     {r, size.y * 0.3f, r}),
                 leaves);
    mesh->append(
        *crown,
        toUnit * glm::scale(glm::translate(glm::mat4(1.0f), {0.25f * r, bottom + size.y * 0.88f, -0.1f * r}),
                            glm::vec3(r * 0.6f, size.y * 0.18f, r * 0.6f)),
        leaves);
    mesh->markChanged();
    slot = mesh;
    return slot;
}

}  // namespace stampede::levels
