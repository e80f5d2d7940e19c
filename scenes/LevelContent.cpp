#include "scenes/LevelContent.h"

#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "audio/GameplaySoundController.h"
#include "engine/Registry.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/Sky.h"
#include "engine/physics/Collider.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/FollowsBody.h"
#include "gameplay/GameFail.h"
#include "gameplay/GateIndicator.h"
#include "gameplay/HitFeedback.h"
#include "gameplay/HitReaction.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/PersonRagdoll.h"
#include "gameplay/RagDollController.h"
#include "gameplay/Rotateobject.h"
#include "scenes/BlockMeshes.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/LevelGeometry.h"
#include "scenes/PersonRig.h"
#include "scenes/Sounds.h"
#include "scenes/ThemePalette.h"
#include "scenes/WorldTextures.h"

namespace stampede {
namespace {

using engine::GameObject;
using engine::graphics::Material;
using engine::graphics::Mesh;
using levels::BlockKind;
using levels::LevelPlan;
using levels::SpinnerKind;

// A hit leaves the people a little further off than the defaults would.
constexpr float kImpactForce = 30.0f;
constexpr float kGateHeight = 3.5f;
constexpr float kFenceHeight = 1.0f;
constexpr float kPavementWidth = 1.5f;
// Low enough that feet on it barely sink in: the pavement has no collider.
constexpr float kPavementHeight = 0.06f;

std::shared_ptr<Material> paint(const std::string& name, glm::vec4 colour) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    auto& slot = cache[name];
    if (!slot) slot = std::make_shared<Material>(name, colour);
    return slot;
}

std::shared_ptr<Material> textured(const std::string& name, glm::vec4 tint, levels::Surface surface) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    auto& slot = cache[name];
    if (!slot) slot = std::make_shared<Material>(name, tint, levels::texture(surface));
    return slot;
}

// How a kind of block is drawn: its surface, the metres one tile of it covers,
// its tint and whether it has a roof. Houses take their tint from the theme.
struct BlockLook {
    levels::Surface surface;
    float tile;
    glm::vec4 tint;
    bool roofed;
};

BlockLook blockLook(BlockKind kind, const levels::Palette& palette, std::size_t index) {
    using levels::Surface;
    switch (kind) {
        case BlockKind::Building:
            return {Surface::Facade, 6.0f, palette.walls[index % palette.walls.size()], true};
        case BlockKind::Wall:
            return {Surface::Stone, 3.0f, {0.85f, 0.85f, 0.85f, 1}, false};
        case BlockKind::Fence:
            return {Surface::Planks, 2.0f, {0.7f, 0.5f, 0.32f, 1}, false};
        case BlockKind::Barn:
            return {Surface::Planks, 4.0f, {0.78f, 0.22f, 0.16f, 1}, true};
        case BlockKind::HayBale:
            return {Surface::Straw, 2.0f, {1, 1, 1, 1}, false};
        case BlockKind::Stall:
            return {Surface::Stripes, 4.0f, {1, 1, 1, 1}, false};
        case BlockKind::Crate:
            return {Surface::Planks, 1.5f, {0.78f, 0.58f, 0.36f, 1}, false};
        case BlockKind::Container: {
            constexpr glm::vec4 kContainers[] = {
                {0.3f, 0.55f, 0.4f, 1}, {0.3f, 0.45f, 0.75f, 1}, {0.85f, 0.45f, 0.2f, 1}};
            return {Surface::Ribbed, 3.0f, kContainers[index % 3], false};
        }
        case BlockKind::Tree:
            return {Surface::Leaves, 4.0f, {1, 1, 1, 1}, false};
        case BlockKind::Bench:
            return {Surface::Planks, 1.0f, {0.6f, 0.42f, 0.28f, 1}, false};
        case BlockKind::Stand:
            return {Surface::Concrete, 4.0f, {1, 1, 1, 1}, false};
    }
    return {Surface::Stone, 4.0f, {1, 1, 1, 1}, false};
}

const std::shared_ptr<Mesh>& unitBox() {
    static const auto mesh = engine::graphics::makeBox(glm::vec3(1.0f));
    return mesh;
}

GameObject& shape(const std::string& name, GameObject& parent, const std::shared_ptr<Mesh>& mesh,
                  std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& object = GameObject::Create(name, &parent);
    object.transform().localPosition = position;
    object.transform().localScale = scale;
    object.AddComponent<engine::graphics::MeshFilter>().mesh = mesh;
    object.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial = std::move(material);
    return object;
}

// A static solid box: a mesh and a collider of the same size.
GameObject& solid(const std::string& name, GameObject& parent, const std::shared_ptr<Mesh>& mesh,
                  std::shared_ptr<Material> material, glm::vec3 center, glm::vec3 size) {
    GameObject& object = shape(name, parent, mesh, std::move(material), center, size);
    object.AddComponent<engine::physics::BoxCollider>();
    return object;
}

void buildSky(const levels::Palette& palette, GameObject& level) {
    auto& sky = level.AddComponent<engine::graphics::Sky>();
    sky.zenithColor = palette.zenith;
    sky.horizonColor = palette.horizon;
    sky.fogStart = palette.fogStart;
    sky.fogEnd = palette.fogEnd;
}

void buildGround(const LevelPlan& plan, const levels::Palette& palette, GameObject& level) {
    GameObject& ground = GameObject::Create("Ground", &level);
    const glm::vec2 size = plan.halfSize * 2.0f;
    auto surface = engine::graphics::makePlane(size.x, size.y, 4);
    for (glm::vec2& uv : surface->uv) uv *= size / levels::kTileMetres;
    surface->markChanged();
    shape("Surface", ground, surface, textured(plan.theme + "Ground", palette.groundTint, palette.ground),
          glm::vec3(0.0f))
        .GetComponent<engine::graphics::MeshRenderer>()
        ->castShadows = false;
    auto& floor = ground.AddComponent<engine::physics::BoxCollider>();
    floor.setSize({size.x + 4.0f, 1.0f, size.y + 4.0f});
    floor.setCenter({0.0f, -0.5f, 0.0f});
    // A low wall all round keeps anything thrown inside the level.
    const auto edge = textured("Edge", {0.7f, 0.68f, 0.65f, 1.0f}, levels::Surface::Stone);
    const glm::vec2 h = plan.halfSize;
    const auto edgeNS = levels::blockMesh({size.x + 1.0f, kFenceHeight, 0.5f}, 3.0f, false);
    const auto edgeEW = levels::blockMesh({0.5f, kFenceHeight, size.y + 1.0f}, 3.0f, false);
    solid("EdgeNorth", ground, edgeNS, edge, {0.0f, kFenceHeight / 2, h.y + 0.25f},
          {size.x + 1.0f, kFenceHeight, 0.5f});
    solid("EdgeSouth", ground, edgeNS, edge, {0.0f, kFenceHeight / 2, -h.y - 0.25f},
          {size.x + 1.0f, kFenceHeight, 0.5f});
    solid("EdgeEast", ground, edgeEW, edge, {h.x + 0.25f, kFenceHeight / 2, 0.0f},
          {0.5f, kFenceHeight, size.y + 1.0f});
    solid("EdgeWest", ground, edgeEW, edge, {-h.x - 0.25f, kFenceHeight / 2, 0.0f},
          {0.5f, kFenceHeight, size.y + 1.0f});
    if (!palette.pavements) return;
    // Kerbed pavements round the houses, all in one mesh: one draw.
    std::vector<levels::Slab> slabs;
    for (const levels::Block& b : plan.blocks) {
        if (b.kind == BlockKind::Building) slabs.push_back({b.center, b.half + glm::vec2(kPavementWidth)});
    }
    shape("Pavements", ground, levels::slabsMesh(slabs, kPavementHeight, levels::kTileMetres),
          textured("Paving", {1, 1, 1, 1}, levels::Surface::Paving), glm::vec3(0.0f))
        .GetComponent<engine::graphics::MeshRenderer>()
        ->castShadows = false;
}

void buildBlocks(const LevelPlan& plan, const levels::Palette& palette, GameObject& level,
                 LevelObstacles& obstacles) {
    GameObject& blocks = GameObject::Create("Blocks", &level);
    obstacles.looks.clear();
    for (std::size_t i = 0; i < plan.blocks.size(); ++i) {
        const levels::Block& b = plan.blocks[i];
        const glm::vec3 size{b.half.x * 2, b.height, b.half.y * 2};
        const BlockLook look = blockLook(b.kind, palette, i);
        const auto mesh = b.kind == BlockKind::Tree ? levels::treeMesh(size)
                                                    : levels::blockMesh(size, look.tile, look.roofed);
        const std::string materialName =
            plan.theme + "Block" + std::to_string(static_cast<int>(b.kind)) + "-" +
            std::to_string(b.kind == BlockKind::Building || b.kind == BlockKind::Container ? i % 3 : 0);
        GameObject& block =
            solid("Block" + std::to_string(i), blocks, mesh, textured(materialName, look.tint, look.surface),
                  {b.center.x, b.height / 2, b.center.y}, size);
        obstacles.looks.emplace_back(block.GetComponent<engine::graphics::MeshRenderer>());
    }
}

// A turning piece of decor: a fixed base and a part that Rotateobject spins.
void buildSpinner(const levels::Spinner& s, GameObject& parent, std::size_t index) {
    GameObject& root = GameObject::Create("Spinner" + std::to_string(index), &parent);
    root.transform().localPosition = {s.position.x, 0.0f, s.position.y};
    GameObject& turning = GameObject::Create("Turning", &root);
    auto& spin = turning.AddComponent<Rotateobject>();
    spin.speed = s.speed;
    const auto& box = unitBox();
    switch (s.kind) {
        case SpinnerKind::Windmill:
            shape("Tower", root, box, paint("Tower", {0.9f, 0.9f, 0.85f, 1.0f}), {0, 3, 0}, {1.2f, 6, 1.2f});
            turning.transform().localPosition = {0, 6.2f, 0.7f};
            shape("BladeA", turning, box, paint("Blade", {0.8f, 0.3f, 0.2f, 1.0f}), {0, 0, 0},
                  {6, 0.5f, 0.1f});
            shape("BladeB", turning, box, paint("Blade", {0.8f, 0.3f, 0.2f, 1.0f}), {0, 0, 0},
                  {0.5f, 0.1f, 6});
            break;
        case SpinnerKind::Fountain:
            turning.transform().localPosition = {0, 1.6f, 0};
            for (int k = 0; k < 4; ++k) {
                const float a = glm::radians(90.0f * static_cast<float>(k));
                shape("Jet" + std::to_string(k), turning, box, paint("Water", {0.5f, 0.75f, 0.95f, 1.0f}),
                      {std::sin(a) * 1.2f, 0.3f, std::cos(a) * 1.2f}, {0.25f, 1.2f, 0.25f});
            }
            break;
        case SpinnerKind::Sign:
            shape("Post", root, box, paint("Post", {0.3f, 0.3f, 0.3f, 1.0f}), {0, 2, 0}, {0.2f, 4, 0.2f});
            turning.transform().localPosition = {0, 4.4f, 0};
            shape("Board", turning, box, paint("Board", {0.95f, 0.8f, 0.1f, 1.0f}), {0, 0, 0},
                  {2.5f, 1, 0.15f});
            break;
        case SpinnerKind::Carousel:
            turning.transform().localPosition = {0, 1.0f, 0};
            shape("Roof", turning, box, paint("Canopy", {0.9f, 0.2f, 0.4f, 1.0f}), {0, 2.6f, 0},
                  {5, 0.3f, 5});
            for (int k = 0; k < 4; ++k) {
                const float a = glm::radians(90.0f * static_cast<float>(k) + 45.0f);
                shape("Horse" + std::to_string(k), turning, box, paint("Horse", {0.95f, 0.95f, 0.9f, 1.0f}),
                      {std::sin(a) * 2.0f, 0.8f, std::cos(a) * 2.0f}, {0.4f, 0.8f, 1.0f});
            }
            break;
        case SpinnerKind::Fan:
            shape("Mast", root, box, paint("Post", {0.3f, 0.3f, 0.3f, 1.0f}), {0, 2.5f, 0}, {0.3f, 5, 0.3f});
            turning.transform().localPosition = {0, 5.2f, 0};
            shape("Vane", turning, box, paint("Vane", {0.85f, 0.85f, 0.9f, 1.0f}), {0, 0, 0},
                  {3, 0.1f, 0.4f});
            break;
    }
}

// The dust and the stars of a hit keep to the person's ragdoll body, not to
// the person's root, which the hit throws up into the air.
GameObject& withTheBody(GameObject& decoration, GameObject& person) {
    decoration.AddComponent<FollowsBody>().Body = person.find("Pelvis");
    return decoration;
}

// The three things a hit may leave behind: a puff of dust, a ring of
// stars and the person's hat. Each clears itself away.
const std::vector<ObjectTemplatePtr>& hitDecorations() {
    static const std::vector<ObjectTemplatePtr> templates = [] {
        auto dust = std::make_shared<ObjectTemplate>(ObjectTemplate{
            "DustPuff", [](GameObject& parent) -> GameObject& {
                GameObject& puff = GameObject::Create("DustPuff", &parent);
                for (int k = 0; k < 3; ++k) {
                    shape("Cloud" + std::to_string(k), puff, unitBox(),
                          paint("Dust", {0.8f, 0.75f, 0.65f, 1.0f}),
                          {0.3f * static_cast<float>(k - 1), 0.3f, 0.2f * static_cast<float>(k % 2)},
                          glm::vec3(0.45f));
                }
                engine::Object::Destroy(&puff, 1.2f);
                return withTheBody(puff, parent);
            }});
        auto stars = std::make_shared<ObjectTemplate>(
            ObjectTemplate{"Stars", [](GameObject& parent) -> GameObject& {
                               GameObject& ring = GameObject::Create("Stars", &parent);
                               GameObject& turning = GameObject::Create("Turning", &ring);
                               turning.transform().localPosition = {0, 2.0f, 0};
                               turning.AddComponent<Rotateobject>().speed = 360.0f;
                               for (int k = 0; k < 3; ++k) {
                                   const float a = glm::radians(120.0f * static_cast<float>(k));
                                   shape("Star" + std::to_string(k), turning, unitBox(),
                                         paint("Star", {1.0f, 0.9f, 0.1f, 1.0f}),
                                         {std::sin(a) * 0.4f, 0, std::cos(a) * 0.4f}, glm::vec3(0.15f));
                               }
                               engine::Object::Destroy(&ring, 2.0f);
                               return withTheBody(ring, parent);
                           }});
        auto hat = std::make_shared<ObjectTemplate>(
            ObjectTemplate{"Hat", [](GameObject& parent) -> GameObject& {
                               GameObject& top = GameObject::Create("Hat", &parent);
                               shape("Brim", top, unitBox(), paint("Hat", {0.15f, 0.15f, 0.2f, 1.0f}),
                                     {0, 1.95f, 0}, {0.5f, 0.04f, 0.5f});
                               shape("Crown", top, unitBox(), paint("Hat", {0.15f, 0.15f, 0.2f, 1.0f}),
                                     {0, 2.1f, 0}, {0.3f, 0.28f, 0.3f});
                               return top;
                           }});
        return std::vector<ObjectTemplatePtr>{dust, stars, hat};
    }();
    return templates;
}

const std::shared_ptr<Mesh>& arrowMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto arrow = std::make_shared<Mesh>();
        arrow->name = "Arrow";
        // A diamond: a box stood on its corner.
        const auto box = engine::graphics::makeBox(glm::vec3(0.3f));
        glm::mat4 m(1.0f);
        m = glm::rotate(m, glm::radians(45.0f), glm::vec3(0, 0, 1));
        m = glm::rotate(m, glm::radians(35.0f), glm::vec3(1, 0, 0));
        arrow->append(*box, m);
        return arrow;
    }();
    return mesh;
}

// Everything a person of the level carries besides the rig itself.
void dressPerson(GameObject& person, bool runner, std::size_t index) {
    GameObject& arrow = GameObject::Create("Arrow", &person);
    arrow.transform().localPosition = {0.0f, 2.4f, 0.0f};
    arrow.AddComponent<engine::graphics::MeshFilter>().mesh = arrowMesh();
    arrow.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial =
        runner ? paint("RunnerArrow", {1.0f, 0.15f, 0.1f, 1.0f}) : paint("Arrow", {1.0f, 0.85f, 0.1f, 1.0f});
    arrow.AddComponent<Rotateobject>().speed = 120.0f;

    auto& sound = person.AddComponent<engine::AudioSource>();
    const auto& hits = sounds::hits();
    if (!hits.empty()) sound.clip = hits[index % hits.size()];
    // The thud of a hit is an effect: it follows the effect volume.
    if (auto* effects = GameplaySoundController::instance()) effects->addEffectSource(sound);

    // Before the reaction, so the thud it plays is the one for the bull's speed.
    auto& feedback = person.AddComponent<HitFeedback>();
    feedback.HitSound = &sound;
    feedback.impactClips = sounds::impacts();

    auto& reaction = person.AddComponent<HitReaction>();
    reaction.impactForce = kImpactForce;
    reaction.prefabToInstantiate = hitDecorations();
    reaction.parentTransform = &person;
    reaction.Human = person.GetComponent<engine::animation::Animator>();
    reaction.Arrow = &arrow;
    reaction.HitSound = &sound;
}

// A walker's path starts at the next corner after its place on the loop,
// so it never cuts across to the loop's first corner.
person::Blueprint walkerBlueprint(const levels::Walk& walk, int k) {
    person::Blueprint blueprint;
    float left = levels::startDistance(walk, k);
    const std::size_t n = walk.loop.size();
    std::size_t leg = 0;
    for (; leg < n; ++leg) {
        const glm::vec2 a = walk.loop[leg];
        const glm::vec2 b = walk.loop[(leg + 1) % n];
        const float length = glm::length(b - a);
        if (left <= length || leg + 1 == n) {
            const glm::vec2 at = length > 0.0f ? a + (b - a) * glm::min(left / length, 1.0f) : a;
            blueprint.position = {at.x, 0.0f, at.y};
            blueprint.yaw = glm::degrees(std::atan2(b.x - a.x, b.y - a.y));
            break;
        }
        left -= length;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const glm::vec2 corner = walk.loop[(leg + i) % n];
        blueprint.path.push_back({corner.x, 0.0f, corner.y});
    }
    blueprint.speed = walk.speed;
    return blueprint;
}

void buildPeople(const LevelPlan& plan, GameObject& level, const engine::Ref<engine::Text>& label) {
    GameObject& people = GameObject::Create("People", &level);
    std::size_t index = 0;
    for (const levels::Walk& walk : plan.walks) {
        for (int k = 0; k < walk.people; ++k) {
            person::Blueprint blueprint = walkerBlueprint(walk, k);
            blueprint.name = "Person" + std::to_string(index);
            blueprint.look = person::crowdLook(index);
            GameObject& person = person::build(blueprint, &people);
            person.setTag("People");
            dressPerson(person, false, index++);
        }
    }
    levels::RunnerRoutes routes(plan);
    for (glm::vec2 from : plan.runners) {
        person::Blueprint blueprint;
        blueprint.name = "Runner" + std::to_string(index);
        const auto route = routes.from(from);
        blueprint.position = {from.x, 0.0f, from.y};
        for (std::size_t i = 1; i < route.size(); ++i)
            blueprint.path.push_back({route[i].x, 0.0f, route[i].y});
        if (route.size() > 1)
            blueprint.yaw = glm::degrees(std::atan2(route[1].x - from.x, route[1].y - from.y));
        blueprint.loop = false;
        blueprint.speed = plan.runnerSpeed;
        blueprint.look = person::runnerLook(index);
        GameObject& runner = person::build(blueprint, &people);
        runner.setTag("Man");
        dressPerson(runner, true, index++);
    }
    people.AddComponent<EnemyCounter>().EnemyRemaining = label;
}

void buildGate(const LevelPlan& plan, GameObject& level) {
    if (!plan.gate) return;
    GameObject& gate = GameObject::Create(GateIndicator::kGateName, &level);
    gate.transform().localPosition = {plan.gate->x, 0.0f, plan.gate->y};
    const auto green = paint("Gate", {0.1f, 0.8f, 0.3f, 1.0f});
    shape("PostL", gate, unitBox(), green, {-2.0f, kGateHeight / 2, 0}, {0.3f, kGateHeight, 0.3f});
    shape("PostR", gate, unitBox(), green, {2.0f, kGateHeight / 2, 0}, {0.3f, kGateHeight, 0.3f});
    shape("Lintel", gate, unitBox(), green, {0, kGateHeight, 0}, {4.3f, 0.4f, 0.3f});
    auto& volume = gate.AddComponent<engine::physics::BoxCollider>();
    volume.setIsTrigger(true);
    volume.setSize({4.0f, kGateHeight, 4.0f});
    volume.setCenter({0.0f, kGateHeight / 2, 0.0f});
    gate.AddComponent<GameFail>();
}

// Visitors who walk through a push volume for the fun of it; they are not
// part of the count.
void buildPushVolumes(const LevelPlan& plan, GameObject& level) {
    for (std::size_t i = 0; i < plan.pushVolumes.size(); ++i) {
        const levels::PushVolume& v = plan.pushVolumes[i];
        GameObject& machine = GameObject::Create("WindMachine" + std::to_string(i), &level);
        machine.transform().localPosition = {v.center.x, 0.0f, v.center.y};
        shape("Pad", machine, unitBox(), paint("Pad", {0.6f, 0.2f, 0.8f, 1.0f}), {0, 0.05f, 0},
              {v.half.x * 2, 0.1f, v.half.y * 2});
        auto& volume = machine.AddComponent<engine::physics::BoxCollider>();
        volume.setIsTrigger(true);
        volume.setSize({v.half.x * 2, 3.0f, v.half.y * 2});
        volume.setCenter({0.0f, 1.5f, 0.0f});
        machine.AddComponent<RagDollController>();

        GameObject& visitors = GameObject::Create("Visitors" + std::to_string(i), &level);
        levels::Walk loop{
            {v.center + glm::vec2(-v.half.x - 3, 0), v.center + glm::vec2(v.half.x + 3, 0)}, 3, 1.2f, 3.0f};
        for (int k = 0; k < loop.people; ++k) {
            person::Blueprint blueprint = walkerBlueprint(loop, k);
            blueprint.name = "Visitor" + std::to_string(k);
            blueprint.look = person::crowdLook(static_cast<std::size_t>(k) * 3 + i);
            GameObject& visitor = person::build(blueprint, &visitors);
            visitor.setTag("People");
            visitor.AddComponent<PersonRagdoll>();
        }
    }
}

}  // namespace

void LevelContent::Awake() {
    const LevelPlan& p = levels::catalogue().at(plan);
    GameObject& level = gameObject();
    auto& obstacles = level.AddComponent<LevelObstacles>();
    levels::fillObstacles(p, obstacles);
    const levels::Palette& palette = levels::paletteFor(p.theme);
    buildSky(palette, level);
    buildGround(p, palette, level);
    buildBlocks(p, palette, level, obstacles);
    GameObject& decor = GameObject::Create("Decor", &level);
    for (std::size_t i = 0; i < p.spinners.size(); ++i) buildSpinner(p.spinners[i], decor, i);
    buildGate(p, level);
    buildPushVolumes(p, level);
    buildPeople(p, level, remainingLabel);
}

ENGINE_REGISTER_AS(LevelContent, "LevelContent") { cls.base<engine::Behaviour>(); }

}  // namespace stampede
