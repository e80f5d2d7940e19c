#include "scenes/BullModel.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "gameplay/BullTextureController.h"
#include "scenes/LevelCatalogue.h"

namespace stampede::bull {
namespace {

using engine::graphics::Material;
using engine::graphics::Mesh;
using engine::graphics::Texture;
using Pixel = Texture::Pixel;

constexpr int kSkinSize = 64;

glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), float pitchDegrees = 0.0f,
             float rollDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, scale);
}

// Body, head, snout, legs and tail as one mesh of rounded pieces: one draw
// for the whole hide, which wears the skin texture. Hooves, eyes and nostrils
// carry their dark colour in the mesh.
std::shared_ptr<Mesh> bodyMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        using engine::graphics::Detail;
        auto body = std::make_shared<Mesh>();
        body->name = "BullBody";
        // The big rounded pieces are finely cut; the ears and the tail's tuft,
        // a few pixels across, need a quarter of the triangles.
        const auto round = engine::graphics::makeSphere(1.0f, Detail::High);
        const auto minor = engine::graphics::makeSphere(1.0f, Detail::Medium);
        const auto small = engine::graphics::makeSphere(1.0f, Detail::Low);
        const glm::vec4 dark{0.12f, 0.1f, 0.09f, 1.0f};
        body->append(*round, at({0.0f, 1.25f, -0.1f}, {0.68f, 0.58f, 1.25f}));        // barrel
        body->append(*round, at({0.0f, 1.55f, 0.6f}, {0.74f, 0.5f, 0.62f}));          // shoulders and hump
        body->append(*round, at({0.0f, 1.4f, 1.15f}, {0.44f, 0.46f, 0.5f}, -20.0f));  // neck
        body->append(*round, at({0.0f, 1.33f, 1.6f}, {0.37f, 0.4f, 0.45f}, 25.0f));   // head
        body->append(*round, at({0.0f, 1.1f, 1.95f}, {0.29f, 0.22f, 0.22f}));         // muzzle
        for (float x : {-0.1f, 0.1f}) body->append(*small, at({x, 1.1f, 2.16f}, glm::vec3(0.045f)), dark);
        for (float x : {-0.26f, 0.26f}) body->append(*small, at({x, 1.47f, 1.78f}, glm::vec3(0.06f)), dark);
        for (float x : {-0.32f, 0.32f})  // ears
            body->append(*minor,
                         at({x * 1.45f, 1.62f, 1.45f}, {0.16f, 0.06f, 0.1f}, 0.0f, x > 0 ? -20.0f : 20.0f));
        const auto leg = engine::graphics::makeCapsule(0.15f, 0.95f, Detail::Medium);
        const auto tail = engine::graphics::makeCapsule(0.05f, 0.8f, Detail::Low);
        const auto hoof = engine::graphics::makeCylinder(1.0f, 1.0f, Detail::Medium);
        for (float x : {-0.42f, 0.42f}) {
            for (float z : {-0.9f, 0.8f}) {
                body->append(*leg, at({x, 0.5f, z}, {1.0f, 1.0f, 1.07f}));
                body->append(*hoof, at({x, 0.07f, z + 0.02f}, {0.15f, 0.14f, 0.17f}), dark);
            }
        }
        body->append(*tail, at({0.0f, 1.0f, -1.42f}, glm::vec3(1.0f), 20.0f));         // tail
        body->append(*minor, at({0.0f, 0.62f, -1.56f}, {0.08f, 0.14f, 0.08f}), dark);  // its tuft
        return body;
    }();
    return mesh;
}

std::shared_ptr<Mesh> hornMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto horns = std::make_shared<Mesh>();
        horns->name = "BullHorns";
        const auto base = engine::graphics::makeCapsule(0.08f, 0.5f, engine::graphics::Detail::Medium);
        const auto tip = engine::graphics::makeCapsule(0.055f, 0.36f, engine::graphics::Detail::Medium);
        for (float side : {-1.0f, 1.0f}) {
            // Out from the skull, then curving up and forward to the tip.
            horns->append(*base, at({side * 0.42f, 1.66f, 1.55f}, glm::vec3(1.0f), 0.0f, -side * 70.0f));
            horns->append(*tip, at({side * 0.7f, 1.84f, 1.6f}, glm::vec3(1.0f), 20.0f, -side * 20.0f));
        }
        return horns;
    }();
    return mesh;
}

std::shared_ptr<Material> hornMaterial() {
    static const auto material = std::make_shared<Material>("BullHorn", glm::vec4(0.95f, 0.92f, 0.8f, 1.0f));
    return material;
}

// Each skin is a base colour with a pattern drawn over it.
using Painter = void (*)(Texture&);

void fillWith(Texture& t, Pixel colour) { t.fill(colour); }

void classic(Texture& t) {
    fillWith(t, {120, 72, 40, 255});
    // A paler belly along the bottom rows.
    for (int y = kSkinSize * 3 / 4; y < kSkinSize; ++y) {
        for (int x = 0; x < kSkinSize; ++x) t.setPixel(x, y, {170, 120, 80, 255});
    }
}

void midnight(Texture& t) {
    fillWith(t, {25, 25, 35, 255});
    for (int y = 0; y < kSkinSize; y += 8) {
        for (int x = 0; x < kSkinSize; ++x) t.setPixel(x, y, {60, 70, 140, 255});
    }
}

void holstein(Texture& t) {
    fillWith(t, {245, 245, 240, 255});
    const glm::ivec3 patches[] = {{14, 12, 9}, {44, 20, 11}, {24, 44, 10}, {54, 52, 7}, {4, 56, 6}};
    for (const glm::ivec3& p : patches) {
        for (int y = p.y - p.z; y <= p.y + p.z; ++y) {
            for (int x = p.x - p.z; x <= p.x + p.z; ++x) {
                if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) <= p.z * p.z)
                    t.setPixel(x, y, {20, 20, 20, 255});
            }
        }
    }
}

void golden(Texture& t) {
    for (int y = 0; y < kSkinSize; ++y) {
        const auto shine = static_cast<std::uint8_t>(180 + 60 * std::sin(static_cast<float>(y) * 0.2f));
        for (int x = 0; x < kSkinSize; ++x)
            t.setPixel(x, y, {shine, static_cast<std::uint8_t>(shine * 3 / 4), 30, 255});
    }
}

void tiger(Texture& t) {
    fillWith(t, {235, 130, 30, 255});
    for (int x = 0; x < kSkinSize; ++x) {
        for (int y = 0; y < kSkinSize; ++y) {
            if ((x + y / 3) % 12 < 3) t.setPixel(x, y, {20, 15, 10, 255});
        }
    }
}

void candy(Texture& t) {
    for (int y = 0; y < kSkinSize; ++y) {
        for (int x = 0; x < kSkinSize; ++x) {
            t.setPixel(x, y, (x + y) % 16 < 8 ? Pixel{250, 150, 200, 255} : Pixel{255, 250, 250, 255});
        }
    }
}

constexpr Painter kPainters[] = {classic, midnight, holstein, golden, tiger, candy};

}  // namespace

const std::vector<std::shared_ptr<Texture>>& skinTextures() {
    static const std::vector<std::shared_ptr<Texture>> textures = [] {
        std::vector<std::shared_ptr<Texture>> list;
        const auto& skins = levels::skins();
        for (std::size_t i = 0; i < skins.size(); ++i) {
            auto texture = std::make_shared<Texture>(skins[i].name, kSkinSize, kSkinSize);
            kPainters[i % std::size(kPainters)](*texture);
            list.push_back(std::move(texture));
        }
        return list;
    }();
    return textures;
}

engine::GameObject& buildBull(const std::string& name, engine::GameObject* parent) {
    engine::GameObject& root = engine::GameObject::Create(name, parent);
    auto material = std::make_shared<Material>("Bull", glm::vec4(1.0f), skinTextures().front());

    engine::GameObject& body = engine::GameObject::Create("Body", &root);
    body.AddComponent<engine::graphics::MeshFilter>().mesh = bodyMesh();
    body.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial = material;
    engine::GameObject& horns = engine::GameObject::Create("Horns", &root);
    horns.AddComponent<engine::graphics::MeshFilter>().mesh = hornMesh();
    horns.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial = hornMaterial();

    auto& skins = root.AddComponent<BullTextureController>();
    skins.BullMaterial = material;
    skins.BullSkins = skinTextures();
    return root;
}

}  // namespace stampede::bull
