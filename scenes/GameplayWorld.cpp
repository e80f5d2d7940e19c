#include "scenes/GameplayWorld.h"

#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/BullController.h"
#include "gameplay/CameraSight.h"
#include "gameplay/ChaseCamera.h"
#include "gameplay/FreeLookSwitch.h"
#include "gameplay/GateIndicator.h"
#include "gameplay/MouseLookAdvanced.h"
#include "gameplay/MyGamePlay.h"
#include "gameplay/PropFade.h"
#include "scenes/BullModel.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/LevelContent.h"

namespace stampede {
namespace {

using engine::GameObject;

GameObject& buildPlayerBull() {
    GameObject& bull = bull::buildBull("Bull");
    // Moved by its controller; as a kinematic body it shoves the fallen aside.
    auto& body = bull.AddComponent<engine::physics::Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    auto& hide = bull.AddComponent<engine::physics::BoxCollider>();
    hide.setSize({1.4f, 1.6f, 2.6f});
    hide.setCenter({0.0f, 1.2f, 0.0f});
    GameObject& head = GameObject::Create("HitVolume", &bull);
    head.setTag("BullHit");
    auto& horns = head.AddComponent<engine::physics::BoxCollider>();
    horns.setIsTrigger(true);
    horns.setSize({2.6f, 1.8f, 1.4f});
    horns.setCenter({0.0f, 1.0f, 1.9f});
    bull.AddComponent<BullController>();
    // The bursts of a hit; the particles fly in the world, held with the bull.
    auto& dust = GameObject::Create("Dust", &bull).AddComponent<engine::graphics::ParticleSystem>();
    dust.kind = engine::graphics::ParticleKind::Dust;
    dust.color = {0.82f, 0.76f, 0.64f, 0.85f};
    dust.size = 0.45f;
    dust.life = 0.9f;
    dust.gravity = -2.0f;
    auto& stars = GameObject::Create("Stars", &bull).AddComponent<engine::graphics::ParticleSystem>();
    stars.kind = engine::graphics::ParticleKind::Star;
    stars.color = {1.0f, 0.9f, 0.2f, 1.0f};
    stars.size = 0.28f;
    stars.life = 0.8f;
    stars.gravity = -5.0f;
    stars.drag = 1.0f;
    return bull;
}

}  // namespace

void buildGameplayWorld(MyGamePlay& game, engine::Text& remainingLabel, engine::Text& gateLabel) {
    const auto& plans = levels::catalogue();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        GameObject& level = GameObject::Create("Level" + std::to_string(i));
        GameObject& start = GameObject::Create("StartPoint", &level);
        start.transform().localPosition = {plans[i].start.x, 0.0f, plans[i].start.y};
        start.transform().setLocalEulerAngles({0.0f, plans[i].startYaw, 0.0f});
        auto& content = level.AddComponent<LevelContent>();
        content.plan = i;
        content.remainingLabel = &remainingLabel;
        level.SetActive(false);
        game.Levels.emplace_back(&level);
    }

    GameObject& bull = buildPlayerBull();
    game.Player = &bull;

    GameObject& camera = GameObject::Create("MainCamera");
    camera.AddComponent<engine::graphics::Camera>();
    camera.AddComponent<ChaseCamera>().target = &bull;
    camera.AddComponent<PropFade>().Bull = &bull;
    camera.AddComponent<CameraSight>().Bull = &bull;
    GameObject& freeLook = GameObject::Create("FreeLookCamera");
    freeLook.AddComponent<engine::graphics::Camera>().depth = 10.0f;
    freeLook.AddComponent<MouseLookAdvanced>().Speed = 20.0f;
    freeLook.SetActive(false);
    camera.AddComponent<FreeLookSwitch>().FreeLook = &freeLook;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::graphics::Light>();

    auto& gate = gateLabel.gameObject().AddComponent<GateIndicator>();
    gate.Label = &gateLabel;
    gate.Bull = &bull;
}

}  // namespace stampede
