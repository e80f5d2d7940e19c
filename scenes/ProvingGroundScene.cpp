#include <vector>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/physics/Collider.h"
#include "scenes/PersonRig.h"
#include "scenes/SceneRegistry.h"

// A flat field with two people walking, a camera and the sun: where the
// physics, the rig and the renderer are tried without a level around them.
namespace stampede {

void buildProvingGroundScene(engine::Scene&) {
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<engine::physics::BoxCollider>().setSize({60.0f, 1.0f, 60.0f});
    auto& groundMesh = engine::GameObject::Create("Surface", &ground);
    groundMesh.transform().localPosition = {0.0f, 0.5f, 0.0f};
    groundMesh.AddComponent<engine::graphics::MeshFilter>().mesh =
        engine::graphics::makePlane(60.0f, 60.0f, 6);
    groundMesh.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial =
        std::make_shared<engine::graphics::Material>("Grass", glm::vec4(0.35f, 0.6f, 0.3f, 1.0f));

    engine::GameObject& camera = engine::GameObject::Create("Camera");
    camera.transform().localPosition = {0.0f, 6.0f, -12.0f};
    camera.transform().LookAt({0.0f, 1.0f, 2.0f});
    camera.AddComponent<engine::graphics::Camera>();

    engine::GameObject& sun = engine::GameObject::Create("Sun");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::graphics::Light>();

    engine::GameObject& people = engine::GameObject::Create("People");
    person::Blueprint walker;
    walker.name = "Walker";
    walker.path = {{-4, 0, 0}, {4, 0, 0}, {4, 0, 6}, {-4, 0, 6}};
    walker.position = walker.path.front();
    person::build(walker, &people);
    person::Blueprint stroller;
    stroller.name = "Stroller";
    stroller.path = {{0, 0, -3}, {0, 0, 9}};
    stroller.position = stroller.path.front();
    stroller.loop = false;
    stroller.speed = 1.0f;
    person::build(stroller, &people);
}

}  // namespace stampede
