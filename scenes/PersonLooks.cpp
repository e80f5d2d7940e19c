#include "scenes/PersonLooks.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <tuple>

namespace stampede::person {
namespace {

using engine::graphics::Detail;
using engine::graphics::Material;
using engine::graphics::Mesh;

glm::mat4 place(glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
}

std::shared_ptr<Material> cloth(const std::string& name, glm::vec4 colour) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    auto& slot = cache[name];
    if (!slot) slot = std::make_shared<Material>(name, colour);
    return slot;
}

constexpr std::array<glm::vec4, 5> kSkinTones{{
    {0.96f, 0.80f, 0.67f, 1.0f},
    {0.87f, 0.66f, 0.50f, 1.0f},
    {0.70f, 0.50f, 0.34f, 1.0f},
    {0.52f, 0.35f, 0.23f, 1.0f},
    {0.36f, 0.24f, 0.16f, 1.0f},
}};

struct Outfit {
    const char* shirtName;
    glm::vec4 shirt;
    const char* trousersName;
    glm::vec4 trousers;
    std::size_t skin;
    Hair hair;
    glm::vec4 hairColor;
    Hat hat;
    glm::vec4 hatColor;
};

constexpr glm::vec4 kBrown{0.32f, 0.2f, 0.1f, 1.0f};
constexpr glm::vec4 kBlack{0.08f, 0.07f, 0.07f, 1.0f};
constexpr glm::vec4 kBlonde{0.86f, 0.72f, 0.42f, 1.0f};
constexpr glm::vec4 kGrey{0.7f, 0.7f, 0.72f, 1.0f};
constexpr glm::vec4 kAuburn{0.55f, 0.24f, 0.12f, 1.0f};

// Shirts in blues, greens, yellows and whites; red belongs to the runners.
const std::array<Outfit, kLookCount> kOutfits{{
    {"ShirtBlue",
     {0.2f, 0.4f, 0.8f, 1},
     "TrousersGrey",
     {0.3f, 0.3f, 0.33f, 1},
     0,
     Hair::Short,
     kBrown,
     Hat::None,
     {}},
    {"ShirtGreen",
     {0.25f, 0.6f, 0.3f, 1},
     "TrousersDenim",
     {0.22f, 0.3f, 0.5f, 1},
     2,
     Hair::Short,
     kBlack,
     Hat::Cap,
     {0.95f, 0.95f, 0.9f, 1}},
    {"ShirtYellow",
     {0.95f, 0.8f, 0.25f, 1},
     "TrousersBrown",
     {0.4f, 0.28f, 0.18f, 1},
     1,
     Hair::Long,
     kBlonde,
     Hat::None,
     {}},
    {"ShirtWhite",
     {0.92f, 0.92f, 0.9f, 1},
     "TrousersNavy",
     {0.12f, 0.15f, 0.3f, 1},
     4,
     Hair::None,
     kBlack,
     Hat::Bowler,
     {0.12f, 0.12f, 0.14f, 1}},
    {"ShirtTeal",
     {0.15f, 0.6f, 0.62f, 1},
     "TrousersKhaki",
     {0.7f, 0.62f, 0.45f, 1},
     3,
     Hair::Bun,
     kBlack,
     Hat::None,
     {}},
    {"ShirtPurple",
     {0.5f, 0.3f, 0.7f, 1},
     "TrousersDenim",
     {0.22f, 0.3f, 0.5f, 1},
     0,
     Hair::Long,
     kAuburn,
     Hat::None,
     {}},
    {"ShirtOrange",
     {0.95f, 0.55f, 0.15f, 1},
     "TrousersGrey",
     {0.3f, 0.3f, 0.33f, 1},
     2,
     Hair::Short,
     kBrown,
     Hat::Beanie,
     {0.2f, 0.35f, 0.7f, 1}},
    {"ShirtSky",
     {0.55f, 0.75f, 0.95f, 1},
     "TrousersBlack",
     {0.12f, 0.12f, 0.12f, 1},
     1,
     Hair::Short,
     kGrey,
     Hat::None,
     {}},
    {"ShirtLime",
     {0.6f, 0.8f, 0.25f, 1},
     "TrousersKhaki",
     {0.7f, 0.62f, 0.45f, 1},
     4,
     Hair::Bun,
     kBlack,
     Hat::None,
     {}},
    {"ShirtPink",
     {0.95f, 0.6f, 0.75f, 1},
     "TrousersNavy",
     {0.12f, 0.15f, 0.3f, 1},
     3,
     Hair::Long,
     kBlack,
     Hat::Cap,
     {0.2f, 0.6f, 0.4f, 1}},
}};

constexpr glm::vec4 kRunnerRed{0.9f, 0.12f, 0.1f, 1.0f};

int segmentsKey(Detail detail) { return engine::graphics::segmentsFor(detail); }

}  // namespace

Look crowdLook(std::size_t index) {
    const Outfit& o = kOutfits[index % kOutfits.size()];
    Look look;
    const glm::vec4 skin = kSkinTones[o.skin];
    look.skin = cloth("Skin" + std::to_string(o.skin), skin);
    look.shirt = cloth(o.shirtName, o.shirt);
    look.trousers = cloth(o.trousersName, o.trousers);
    look.head = {skin, o.hair, o.hairColor, o.hat, o.hatColor};
    return look;
}

Look runnerLook(std::size_t index) {
    Look look = crowdLook(index);
    look.shirt = cloth("RunnerShirt", kRunnerRed);
    look.head.hat = Hat::Cap;
    look.head.hatColor = kRunnerRed;
    return look;
}

std::shared_ptr<Mesh> headMesh(const Head& head, Detail detail) {
    using Key = std::tuple<int, float, float, float, int, float, float, float, int, float, float, float>;
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    const Key key{segmentsKey(detail),         head.skin.r,      head.skin.g,      head.skin.b,
                  static_cast<int>(head.hair), head.hairColor.r, head.hairColor.g, head.hairColor.b,
                  static_cast<int>(head.hat),  head.hatColor.r,  head.hatColor.g,  head.hatColor.b};
    auto& slot = cache[key];
    if (slot) return slot;
    // One ball, painted: hair and soft hats are colours on its vertices, so a
    // head costs no more triangles than a bald one. Only a bowler adds a shape.
    auto ball = engine::graphics::makeSphere(1.0f, detail);
    ball->colors.resize(ball->vertices.size());
    for (std::size_t i = 0; i < ball->vertices.size(); ++i) {
        const glm::vec3 p = ball->vertices[i];  // on the unit sphere, the face towards +Z
        const bool shortHair = p.y > 0.3f || (p.z < -0.35f && p.y > -0.2f);
        bool hair = false;
        switch (head.hair) {
            case Hair::None:
                break;
            case Hair::Short:
            case Hair::Bun:
                hair = shortHair;
                break;
            case Hair::Long:
                hair = shortHair || (p.z < -0.1f && p.y > -0.95f);
                break;
        }
        const bool hat = (head.hat == Hat::Cap && p.y > 0.35f) || (head.hat == Hat::Beanie && p.y > 0.15f);
        ball->colors[i] = hat ? head.hatColor : (hair ? head.hairColor : head.skin);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Head";
    // The part's origin is the neck's joint on the chest; the face looks along +Z.
    mesh->append(*ball, place({0.0f, 0.15f, 0.0f}, {0.11f, 0.13f, 0.12f}));
    if (head.hat == Hat::Bowler) {
        mesh->append(*engine::graphics::makeCylinder(1.0f, 1.0f, Detail::Low),
                     place({0.0f, 0.24f, 0.0f}, {0.16f, 0.015f, 0.16f}), head.hatColor);
        mesh->append(*engine::graphics::makeSphere(1.0f, Detail::Low),
                     place({0.0f, 0.27f, 0.0f}, {0.1f, 0.08f, 0.1f}), head.hatColor);
    }
    mesh->markChanged();
    slot = mesh;
    return slot;
}

std::shared_ptr<Material> headMaterial() {
    static const auto material = std::make_shared<Material>("PersonHead", glm::vec4(1.0f));
    return material;
}

}  // namespace stampede::person
