#pragma once

#include <cstddef>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Primitives.h"

// How the people of the levels look: a head (skin tone, hair, hat) and the
// colours of their skin, shirt and trousers. Heads carry their colours in the
// mesh, so a crowd of one look costs one draw call per part.
namespace stampede::person {

enum class Hair { None, Short, Long, Bun };
enum class Hat { None, Cap, Bowler, Beanie };

struct Head {
    glm::vec4 skin{0.93f, 0.76f, 0.62f, 1.0f};
    Hair hair = Hair::Short;
    glm::vec4 hairColor{0.3f, 0.2f, 0.12f, 1.0f};
    Hat hat = Hat::None;
    glm::vec4 hatColor{0.2f, 0.2f, 0.25f, 1.0f};
};

struct Look {
    // Empty ones get the shared defaults (the head's skin tone, blue shirt, grey trousers).
    std::shared_ptr<engine::graphics::Material> skin;
    std::shared_ptr<engine::graphics::Material> shirt;
    std::shared_ptr<engine::graphics::Material> trousers;
    Head head;
    engine::graphics::Detail detail = engine::graphics::Detail::Low;
};

// How many different looks the crowd has.
inline constexpr std::size_t kLookCount = 10;
// Look `index` (wrapping around kLookCount); none of them wears red, the runners' colour.
Look crowdLook(std::size_t index);
// A runner: a red shirt and a red cap over look `index`'s face and trousers.
Look runnerLook(std::size_t index);

// The head drawn for `head` at a detail level: neck, face and nose in the
// skin tone, then hair and hat. Made once per kind and shared.
std::shared_ptr<engine::graphics::Mesh> headMesh(const Head& head, engine::graphics::Detail detail);
// The material heads are drawn with: white, as their colours are in the mesh.
std::shared_ptr<engine::graphics::Material> headMaterial();

}  // namespace stampede::person
