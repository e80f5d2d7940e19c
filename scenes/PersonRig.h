#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Primitives.h"
#include "scenes/PersonLooks.h"

namespace engine::physics {
class Rigidbody;
}

// The person of the levels: a ragdoll rig that walks a path.
//
//   Person            Rigidbody (kinematic), BoxCollider (the bull's target),
//   │                 Animator ("Walk"), PathFollower
//   └ Pelvis          every part: Rigidbody (kinematic), a collider, a mesh
//     ├ Chest         and, except the pelvis, a joint to its parent part;
//     │ ├ Head        a forearm has only its collider and mesh, and falls
//     │ ├ UpperArmL ─ LowerArmL    with its upper arm's body
//     │ └ UpperArmR ─ LowerArmR
//     ├ UpperLegL ─ LowerLegL
//     └ UpperLegR ─ LowerLegR
//
// While walking every body is kinematic and the walk cycle poses the parts,
// which touch nothing until they are freed (only the root's box does).
// To knock the person over, stop the path follower and the animator, switch
// off the root's box collider and make every body dynamic: the parts then
// fall as a ragdoll, held together by joints with limits. The root's body
// has no gravity, the whole person's weight and a strong drag, so it stays
// near where the hit happened; moving the root moves the fallen parts along.
namespace stampede::person {

inline constexpr const char* kPelvis = "Pelvis";
inline constexpr const char* kChest = "Pelvis/Chest";
inline constexpr const char* kHead = "Pelvis/Chest/Head";
inline constexpr const char* kUpperArmL = "Pelvis/Chest/UpperArmL";
inline constexpr const char* kLowerArmL = "Pelvis/Chest/UpperArmL/LowerArmL";
inline constexpr const char* kUpperArmR = "Pelvis/Chest/UpperArmR";
inline constexpr const char* kLowerArmR = "Pelvis/Chest/UpperArmR/LowerArmR";
inline constexpr const char* kUpperLegL = "Pelvis/UpperLegL";
inline constexpr const char* kLowerLegL = "Pelvis/UpperLegL/LowerLegL";
inline constexpr const char* kUpperLegR = "Pelvis/UpperLegR";
inline constexpr const char* kLowerLegR = "Pelvis/UpperLegR/LowerLegR";
// The walk cycle's state name on the root's Animator.
inline constexpr const char* kWalkState = "Walk";

struct Blueprint {
    std::string name = "Person";
    glm::vec3 position{0.0f};  // the feet, on the ground
    float yaw = 0.0f;          // degrees; 0 faces +Z
    // World points the person walks through; none: the person stands.
    std::vector<glm::vec3> path;
    bool loop = true;
    float speed = 1.4f;
    Look look;
};

// Builds a person below `parent` (a root of the scene being built when null).
engine::GameObject& build(const Blueprint& blueprint, engine::GameObject* parent = nullptr);

// Every rigid body of the rig, the root's first.
std::vector<engine::physics::Rigidbody*> bodies(const engine::GameObject& person);

// Triangles the rig's meshes draw at a detail level with `head`.
std::size_t triangleCount(engine::graphics::Detail detail, const Head& head = Head{});

// What a hit does to the rig, without the game's reaction steps: stop walking
// and animating, drop the hit box, free every body and push each along the
// person's forward. For proving the rig in tests and benchmarks.
void knockOver(engine::GameObject& person, float impulse);

}  // namespace stampede::person
