#include "scenes/PersonRig.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/animation/PathFollower.h"
#include "engine/animation/WalkCycle.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace stampede::person {
namespace {

using engine::GameObject;
using engine::graphics::Detail;
using engine::graphics::Material;
using engine::graphics::Mesh;
namespace physics = engine::physics;

enum class Cloth { Skin, Shirt, Trousers };
enum class Shape { Box, Sphere, Capsule };
// Fused: no body or joint of its own; its collider is part of the body
// above, which carries its weight too.
enum class JointKind { None, Hinge, Character, Fused };

// One part of the rig, in metres, kilograms and degrees. A capsule or box
// hangs from the part's origin (the joint) towards its centre. Parts marked
// `sided` are made twice, left (as written) and right (mirrored in x), with
// "L" or "R" after their name and after the sided parent's.
struct Part {
    const char* name;
    const char* parent;  // path from the root; "" for the root itself
    bool sided;
    bool parentSided;
    glm::vec3 position;  // in the parent's frame
    Shape shape;
    glm::vec3 size;  // box: full size; sphere: x radius; capsule: x radius, y length
    glm::vec3 center;
    float mass;
    Cloth cloth;
    JointKind joint;
    glm::vec3 axis;  // hinge axis, or twist axis of a character joint
    float low;       // hinge lower limit, or low twist
    float high;      // hinge upper limit, or high twist
    float swing1;    // about the part's x axis
    float swing2;
};

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kAcross{1.0f, 0.0f, 0.0f};
// How far a forearm stays bent forward at the elbow, walking or fallen: its
// collider belongs to the upper arm's body as it stands when that is built.
constexpr float kElbowBend = -20.0f;

// The pelvis stands 0.95 m up; the feet touch the ground and the head tops
// out at 1.8 m. Neighbouring parts that are not jointed keep a gap of a few
// centimetres, so a fresh ragdoll does not push itself apart. Each arm falls
// as one body, the forearm held a little bent: an elbow joint made a flung
// crowd a fifth dearer to simulate and hardly shows at the camera's
// distance, where knees and the neck do.
// clang-format off
constexpr std::array<Part, 7> kParts{{
    {"Pelvis",   "",                    false, false, {0.0f, 0.95f, 0.0f},   Shape::Box,     {0.32f, 0.2f, 0.2f},  {0, 0, 0},       3.0f, Cloth::Trousers, JointKind::None,      {},      0,    0,   0,  0},
    {"Chest",    "Pelvis",              false, false, {0.0f, 0.1f, 0.0f},    Shape::Box,     {0.36f, 0.45f, 0.22f}, {0, 0.25f, 0},   3.5f, Cloth::Shirt,    JointKind::Character, kUp,     -15,  15,  30, 20},
    {"Head",     "Pelvis/Chest",        false, false, {0.0f, 0.5f, 0.0f},    Shape::Sphere,  {0.12f, 0, 0},        {0, 0.14f, 0},   1.2f, Cloth::Skin,     JointKind::Character, kUp,     -30,  30,  35, 25},
    {"UpperArm", "Pelvis/Chest",        true,  false, {-0.25f, 0.43f, 0.0f}, Shape::Capsule, {0.055f, 0.32f, 0},   {0, -0.16f, 0},  1.8f, Cloth::Shirt,    JointKind::Character, kDown,   -40,  40,  80, 80},
    {"LowerArm", "Pelvis/Chest/UpperArm", true, true, {0.0f, -0.32f, 0.0f},  Shape::Capsule, {0.05f, 0.3f, 0},     {0, -0.15f, 0},  0.0f, Cloth::Skin,     JointKind::Fused,     {},      0,    0,   0,  0},
    {"UpperLeg", "Pelvis",              true,  false, {-0.1f, -0.05f, 0.0f}, Shape::Capsule, {0.075f, 0.45f, 0},   {0, -0.225f, 0}, 2.2f, Cloth::Trousers, JointKind::Character, kDown,   -20,  20,  70, 30},
    {"LowerLeg", "Pelvis/UpperLeg",     true,  true,  {0.0f, -0.45f, 0.0f},  Shape::Capsule, {0.065f, 0.45f, 0},   {0, -0.225f, 0}, 1.8f, Cloth::Trousers, JointKind::Hinge,     kAcross, 0,    130, 0,  0},
}};
// clang-format on

constexpr const char* kSides[] = {"L", "R"};
constexpr const char* kNoSide[] = {""};

glm::mat4 place(glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
}

// What a part looks like: rounded where the collider is a box (hips, chest),
// shoes on the feet as a darker colour on the leg's lower end. The collider
// stays as it was; every part costs a round shape's triangles at most.
std::shared_ptr<Mesh> meshFor(const Part& part, Detail detail) {
    auto placed = std::make_shared<Mesh>();
    placed->name = part.name;
    const std::string_view name = part.name;
    if (name == "Pelvis") {
        placed->append(*engine::graphics::makeSphere(1.0f, detail),
                       place(part.center, {0.17f, 0.12f, 0.11f}));
    } else if (name == "Chest") {
        placed->append(*engine::graphics::makeSphere(1.0f, detail),
                       place(part.center, {0.19f, 0.27f, 0.12f}));
    } else if (part.shape == Shape::Sphere) {
        placed->append(*engine::graphics::makeSphere(part.size.x, detail), place(part.center));
    } else {
        auto limb = engine::graphics::makeCapsule(part.size.x, part.size.y, detail);
        if (name == "LowerLeg") {
            limb->colors.resize(limb->vertices.size(), glm::vec4(1.0f));
            for (std::size_t i = 0; i < limb->vertices.size(); ++i) {
                if (limb->vertices[i].y < -part.size.y * 0.4f)
                    limb->colors[i] = glm::vec4(0.3f, 0.3f, 0.3f, 1.0f);
            }
        }
        placed->append(*limb, place(part.center));
    }
    placed->markChanged();
    return placed;
}

// The meshes of every part at a detail level, made once and shared by the
// whole crowd so a renderer can draw them instanced.
const std::array<std::shared_ptr<Mesh>, kParts.size()>& meshesFor(Detail detail) {
    static std::array<std::array<std::shared_ptr<Mesh>, kParts.size()>, 3> cache;
    auto& meshes = cache[static_cast<std::size_t>(detail)];
    if (!meshes[0]) {
        for (std::size_t i = 0; i < kParts.size(); ++i) meshes[i] = meshFor(kParts[i], detail);
    }
    return meshes;
}

std::shared_ptr<Material> defaultMaterial(Cloth cloth) {
    static const std::array<std::shared_ptr<Material>, 3> materials{
        std::make_shared<Material>("PersonSkin", Head{}.skin),
        std::make_shared<Material>("PersonShirt", glm::vec4(0.2f, 0.4f, 0.8f, 1.0f)),
        std::make_shared<Material>("PersonTrousers", glm::vec4(0.3f, 0.3f, 0.33f, 1.0f)),
    };
    return materials[static_cast<std::size_t>(cloth)];
}

std::shared_ptr<Material> materialFor(Cloth cloth, const Look& look) {
    const std::shared_ptr<Material>& chosen =
        cloth == Cloth::Skin ? look.skin : (cloth == Cloth::Shirt ? look.shirt : look.trousers);
    return chosen ? chosen : defaultMaterial(cloth);
}

// Legs swing opposite to each other and to the arm on their side; knees
// bend while their leg comes forward; the pelvis bobs once a step.
std::shared_ptr<const engine::animation::WalkCycle> walkCycle() {
    static const auto clip = [] {
        auto walk = std::make_shared<engine::animation::WalkCycle>();
        walk->stride = 1.0f;
        walk->swings = {
            {kUpperLegL, kAcross, 25.0f, 0.0f, 0.0f, false}, {kUpperLegR, kAcross, 25.0f, 0.5f, 0.0f, false},
            {kLowerLegL, kAcross, 40.0f, 0.75f, 5.0f, true}, {kLowerLegR, kAcross, 40.0f, 0.25f, 5.0f, true},
            {kUpperArmL, kAcross, 20.0f, 0.5f, 0.0f, false}, {kUpperArmR, kAcross, 20.0f, 0.0f, 0.0f, false},
        };
        walk->bobPart = kPelvis;
        walk->bobHeight = 0.03f;
        return walk;
    }();
    return clip;
}

void addCollider(GameObject& object, const Part& part) {
    switch (part.shape) {
        case Shape::Box: {
            auto& box = object.AddComponent<physics::BoxCollider>();
            box.setSize(part.size);
            box.setCenter(part.center);
            break;
        }
        case Shape::Sphere: {
            auto& sphere = object.AddComponent<physics::SphereCollider>();
            sphere.setRadius(part.size.x);
            sphere.setCenter(part.center);
            break;
        }
        case Shape::Capsule: {
            auto& capsule = object.AddComponent<physics::CapsuleCollider>();
            capsule.setRadius(part.size.x);
            capsule.setHeight(part.size.y);
            capsule.setCenter(part.center);
            break;
        }
    }
}

void addJoint(GameObject& object, const Part& part, physics::Rigidbody& parentBody) {
    if (part.joint == JointKind::Hinge) {
        auto& hinge = object.AddComponent<physics::HingeJoint>();
        hinge.setAxis(part.axis);
        hinge.setLimits(part.low, part.high);
        hinge.setConnectedBody(&parentBody);
    } else if (part.joint == JointKind::Character) {
        auto& joint = object.AddComponent<physics::CharacterJoint>();
        joint.setAxis(part.axis);
        joint.setSwingAxis(kAcross);
        joint.setLimits(part.low, part.high, part.swing1, part.swing2);
        joint.setConnectedBody(&parentBody);
    }
}

physics::Rigidbody& addBody(GameObject& object, float mass) {
    auto& body = object.AddComponent<physics::Rigidbody>();
    body.setMass(mass);
    body.setIsKinematic(true);
    // A walking person's parts pass through everything, as walkers pass
    // through each other; the root's box is what the bull hits. Knocked
    // over, the parts collide again.
    body.setCollidesWhileKinematic(false);
    // Limbs tumbling in the air slow down like cloth-covered bodies do.
    body.setDrag(0.05f);
    body.setAngularDrag(0.6f);
    return body;
}

}  // namespace

GameObject& build(const Blueprint& blueprint, GameObject* parent) {
    GameObject& root = GameObject::Create(blueprint.name, parent);
    root.transform().localPosition = blueprint.position;
    root.transform().setLocalEulerAngles({0.0f, blueprint.yaw, 0.0f});

    // The root's body carries the box the bull hits. Once the person falls
    // the parts do the falling: the root floats, weighs as much as the whole
    // person so a push barely moves it, and soon stops.
    auto& rootBody = root.AddComponent<physics::Rigidbody>();
    rootBody.setMass(60.0f);
    rootBody.setIsKinematic(true);
    rootBody.setUseGravity(false);
    rootBody.setFreezeRotation(true);
    rootBody.setDrag(4.0f);
    // The box is found by the bull's trigger; fallen people neither ride it
    // nor get shoved by it into walls.
    rootBody.setPushesWhileKinematic(false);
    auto& box = root.AddComponent<physics::BoxCollider>();
    box.setSize({0.55f, 1.8f, 0.35f});
    box.setCenter({0.0f, 0.9f, 0.0f});

    const auto& meshes = meshesFor(blueprint.look.detail);
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const Part& part = kParts[i];
        for (const char* side :
             part.sided ? std::span<const char* const>(kSides) : std::span<const char* const>(kNoSide)) {
            const std::string parentPath = std::string(part.parent) + (part.parentSided ? side : "");
            GameObject* above = parentPath.empty() ? &root : root.find(parentPath);
            GameObject& object = GameObject::Create(std::string(part.name) + side, above);
            glm::vec3 position = part.position;
            if (side[0] == 'R') position.x = -position.x;
            object.transform().localPosition = position;
            const bool fused = part.joint == JointKind::Fused;
            if (fused) object.transform().localRotation = glm::angleAxis(glm::radians(kElbowBend), kAcross);
            if (!fused) addBody(object, part.mass);
            addCollider(object, part);
            const bool head = part.shape == Shape::Sphere;
            object.AddComponent<engine::graphics::MeshFilter>().mesh =
                head ? headMesh(blueprint.look.head, blueprint.look.detail) : meshes[i];
            object.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial =
                head ? headMaterial() : materialFor(part.cloth, blueprint.look);
            if (part.joint != JointKind::None && !fused)
                addJoint(object, part, *above->GetComponent<physics::Rigidbody>());
        }
    }

    auto& animator = root.AddComponent<engine::animation::Animator>();
    animator.addState(kWalkState, walkCycle());
    auto& walker = root.AddComponent<engine::animation::PathFollower>();
    walker.speed = blueprint.speed;
    walker.loop = blueprint.loop;
    walker.setWaypoints(blueprint.path);
    if (blueprint.path.empty()) animator.setEnabled(false);
    return root;
}

std::vector<physics::Rigidbody*> bodies(const GameObject& person) {
    std::vector<physics::Rigidbody*> found;
    std::vector<const GameObject*> stack{&person};
    while (!stack.empty()) {
        const GameObject* node = stack.back();
        stack.pop_back();
        for (physics::Rigidbody* body : node->GetComponents<physics::Rigidbody>()) found.push_back(body);
        for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
            stack.push_back(it->get());
    }
    return found;
}

std::size_t triangleCount(Detail detail, const Head& head) {
    std::size_t total = 0;
    const auto& meshes = meshesFor(detail);
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const std::size_t drawn = kParts[i].shape == Shape::Sphere ? headMesh(head, detail)->triangleCount()
                                                                   : meshes[i]->triangleCount();
        total += drawn * (kParts[i].sided ? 2 : 1);
    }
    return total;
}

void knockOver(GameObject& person, float impulse) {
    person.GetComponent<engine::animation::PathFollower>()->setEnabled(false);
    person.GetComponent<engine::animation::Animator>()->setEnabled(false);
    person.GetComponent<engine::physics::BoxCollider>()->setEnabled(false);
    const glm::vec3 forward = person.transform().forward();
    for (engine::physics::Rigidbody* body : bodies(person)) {
        body->setIsKinematic(false);
        body->AddForce(forward * impulse, engine::physics::ForceMode::Impulse);
    }
}

}  // namespace stampede::person
