#include "scenes/LevelCatalogue.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <numeric>
#include <utility>

namespace stampede::levels {
namespace {

// A closed walk around the rectangle centre +- half.
std::vector<glm::vec2> around(glm::vec2 center, glm::vec2 half) {
    return {center + glm::vec2(-half.x, -half.y), center + glm::vec2(half.x, -half.y),
            center + glm::vec2(half.x, half.y), center + glm::vec2(-half.x, half.y)};
}

LevelPlan named(std::string name, std::string theme, glm::vec2 halfSize) {
    LevelPlan plan;
    plan.name = std::move(name);
    plan.theme = std::move(theme);
    plan.halfSize = halfSize;
    return plan;
}

Block block(float x, float z, float hx, float hz, float height, BlockKind kind) {
    return {{x, z}, {hx, hz}, height, kind};
}

LevelPlan quietStreet() {
    LevelPlan p = named("Quiet Street", "street", {24.0f, 26.0f});
    p.groundColor = {0.45f, 0.45f, 0.47f, 1.0f};
    p.start = {0.0f, -21.0f};
    for (float z : {-14.0f, -2.0f, 10.0f}) {
        p.blocks.push_back(block(-14.0f, z, 5.0f, 4.5f, 7.0f + z * 0.1f, BlockKind::Building));
        p.blocks.push_back(block(14.0f, z + 2.0f, 5.0f, 4.5f, 8.0f - z * 0.1f, BlockKind::Building));
    }
    p.blocks.push_back(block(0.0f, 19.0f, 6.0f, 1.0f, 1.0f, BlockKind::Fence));
    p.blocks.push_back(block(-3.5f, 2.0f, 0.6f, 0.6f, 0.9f, BlockKind::Crate));
    p.spinners.push_back({{0.0f, 22.0f}, 60.0f, SpinnerKind::Sign});
    p.walks.push_back({around({0.0f, 0.0f}, {5.5f, 9.0f}), 3, 1.3f});
    p.walks.push_back({around({0.0f, 13.0f}, {4.0f, 2.5f}), 2, 1.1f});
    return p;
}

LevelPlan sunnyFarm() {
    LevelPlan p = named("Sunny Farm", "farm", {30.0f, 30.0f});
    p.groundColor = {0.42f, 0.62f, 0.28f, 1.0f};
    p.start = {-22.0f, -22.0f};
    p.startYaw = 45.0f;
    p.blocks.push_back(block(16.0f, 17.0f, 6.0f, 5.0f, 7.0f, BlockKind::Barn));
    // Two fenced pens with a gap to walk in by.
    p.blocks.push_back(block(-12.0f, 8.0f, 7.0f, 0.25f, 1.2f, BlockKind::Fence));
    p.blocks.push_back(block(-12.0f, 20.0f, 7.0f, 0.25f, 1.2f, BlockKind::Fence));
    p.blocks.push_back(block(-19.0f, 14.0f, 0.25f, 6.0f, 1.2f, BlockKind::Fence));
    p.blocks.push_back(block(12.0f, -12.0f, 0.25f, 7.0f, 1.2f, BlockKind::Fence));
    for (float x : {-2.0f, 1.5f, 5.0f})
        p.blocks.push_back(block(x, -18.0f, 1.2f, 1.0f, 1.4f, BlockKind::HayBale));
    p.blocks.push_back(block(22.0f, -4.0f, 1.2f, 1.0f, 1.4f, BlockKind::HayBale));
    p.spinners.push_back({{-24.0f, 24.0f}, 40.0f, SpinnerKind::Windmill});
    p.spinners.push_back({{24.0f, -24.0f}, 55.0f, SpinnerKind::Windmill});
    p.walks.push_back({around({-8.0f, 0.0f}, {6.0f, 4.0f}), 4, 1.2f});
    p.walks.push_back({around({6.0f, 2.0f}, {4.0f, 7.0f}), 4, 1.4f});
    return p;
}

LevelPlan townPlaza() {
    LevelPlan p = named("Town Plaza", "plaza", {30.0f, 30.0f});
    p.groundColor = {0.72f, 0.66f, 0.55f, 1.0f};
    p.start = {-20.0f, -22.0f};
    p.startYaw = 30.0f;
    p.blocks.push_back(block(0.0f, 0.0f, 3.0f, 3.0f, 1.2f, BlockKind::Wall));  // the fountain's basin
    for (glm::vec2 c : {glm::vec2(-21.0f, 21.0f), glm::vec2(21.0f, 21.0f), glm::vec2(21.0f, -21.0f)}) {
        p.blocks.push_back(block(c.x, c.y, 6.0f, 6.0f, 9.0f, BlockKind::Building));
    }
    for (glm::vec2 c :
         {glm::vec2(-9.0f, 0.0f), glm::vec2(9.0f, 0.0f), glm::vec2(0.0f, 9.0f), glm::vec2(0.0f, -9.0f)}) {
        p.blocks.push_back(
            block(c.x, c.y, c.x == 0.0f ? 1.5f : 0.4f, c.x == 0.0f ? 0.4f : 1.5f, 0.8f, BlockKind::Bench));
    }
    p.spinners.push_back({{0.0f, 0.0f}, 30.0f, SpinnerKind::Fountain});
    p.walks.push_back({around({0.0f, 0.0f}, {6.0f, 6.0f}), 6, 1.3f});
    p.walks.push_back({around({0.0f, 0.0f}, {12.0f, 12.0f}), 5, 1.5f});
    p.runners = {{-12.0f, -18.0f}};
    p.gate = glm::vec2(0.0f, 28.5f);
    return p;
}

LevelPlan morningMarket() {
    LevelPlan p = named("Morning Market", "market", {32.0f, 30.0f});
    p.groundColor = {0.62f, 0.52f, 0.4f, 1.0f};
    p.start = {-27.0f, -24.0f};
    p.startYaw = 60.0f;
    for (float x : {-15.0f, -3.0f, 9.0f, 21.0f}) {
        for (float z : {-12.0f, 0.0f, 12.0f})
            p.blocks.push_back(block(x, z, 3.5f, 1.5f, 2.6f, BlockKind::Stall));
    }
    p.blocks.push_back(block(-26.0f, 12.0f, 1.0f, 1.0f, 1.0f, BlockKind::Crate));
    p.blocks.push_back(block(27.0f, -20.0f, 1.0f, 1.0f, 1.0f, BlockKind::Crate));
    p.spinners.push_back({{-9.0f, 24.0f}, 70.0f, SpinnerKind::Sign});
    p.spinners.push_back({{15.0f, 24.0f}, -70.0f, SpinnerKind::Sign});
    p.walks.push_back({around({-9.0f, -6.0f}, {6.0f, 3.0f}), 5, 1.2f});
    p.walks.push_back({around({3.0f, 6.0f}, {6.0f, 3.0f}), 5, 1.3f});
    p.walks.push_back({around({15.0f, -6.0f}, {6.0f, 3.0f}), 5, 1.2f});
    p.runners = {{-20.0f, -20.0f}};
    p.gate = glm::vec2(31.0f, 18.0f);
    return p;
}

LevelPlan cityPark() {
    LevelPlan p = named("City Park", "park", {34.0f, 34.0f});
    p.groundColor = {0.3f, 0.58f, 0.3f, 1.0f};
    p.start = {0.0f, -29.0f};
    p.blocks.push_back(block(0.0f, 6.0f, 7.0f, 5.0f, 0.5f, BlockKind::Wall));  // the pond's rim
    for (glm::vec2 t : {glm::vec2(-20.0f, -18.0f), glm::vec2(-14.0f, 18.0f), glm::vec2(19.0f, -15.0f),
                        glm::vec2(22.0f, 20.0f), glm::vec2(-24.0f, 4.0f), glm::vec2(12.0f, 26.0f),
                        glm::vec2(-6.0f, -20.0f), glm::vec2(26.0f, 2.0f)}) {
        p.blocks.push_back(block(t.x, t.y, 0.8f, 0.8f, 5.0f, BlockKind::Tree));
    }
    p.spinners.push_back({{-20.0f, 26.0f}, 35.0f, SpinnerKind::Carousel});
    p.walks.push_back({around({0.0f, 6.0f}, {11.0f, 9.0f}), 7, 1.3f});
    p.walks.push_back({around({-16.0f, -6.0f}, {4.0f, 6.0f}), 5, 1.4f});
    p.walks.push_back({around({16.0f, 4.0f}, {5.0f, 8.0f}), 6, 1.2f});
    p.runners = {{-10.0f, -26.0f}, {10.0f, -26.0f}};
    p.gate = glm::vec2(-33.0f, 30.0f);
    return p;
}

LevelPlan harbourDocks() {
    LevelPlan p = named("Harbour Docks", "docks", {36.0f, 34.0f});
    p.groundColor = {0.5f, 0.5f, 0.55f, 1.0f};
    p.start = {-30.0f, 0.0f};
    p.startYaw = 90.0f;
    for (float z : {-20.0f, -8.0f, 8.0f, 20.0f}) {
        p.blocks.push_back(block(-8.0f, z, 6.0f, 1.3f, 2.6f, BlockKind::Container));
        p.blocks.push_back(block(14.0f, z, 6.0f, 1.3f, 2.6f, BlockKind::Container));
    }
    for (glm::vec2 c : {glm::vec2(28.0f, -28.0f), glm::vec2(-28.0f, 28.0f), glm::vec2(3.0f, 0.0f)}) {
        p.blocks.push_back(block(c.x, c.y, 1.0f, 1.0f, 1.2f, BlockKind::Crate));
    }
    p.spinners.push_back({{30.0f, 30.0f}, 90.0f, SpinnerKind::Fan});
    p.spinners.push_back({{-30.0f, -30.0f}, 90.0f, SpinnerKind::Fan});
    p.walks.push_back({around({3.0f, -14.0f}, {17.0f, 3.0f}), 8, 1.3f});
    p.walks.push_back({around({3.0f, 14.0f}, {17.0f, 3.0f}), 8, 1.4f});
    p.walks.push_back({around({3.0f, 0.0f}, {6.0f, 4.0f}), 8, 1.2f});
    p.runners = {{-22.0f, -28.0f}, {-22.0f, 28.0f}};
    p.gate = glm::vec2(35.0f, 0.0f);
    return p;
}

LevelPlan collegeCampus() {
    LevelPlan p = named("College Campus", "campus", {38.0f, 38.0f});
    p.groundColor = {0.38f, 0.6f, 0.34f, 1.0f};
    p.start = {0.0f, -33.0f};
    for (glm::vec2 c : {glm::vec2(-24.0f, 22.0f), glm::vec2(24.0f, 22.0f), glm::vec2(-24.0f, -16.0f),
                        glm::vec2(24.0f, -16.0f)}) {
        p.blocks.push_back(block(c.x, c.y, 7.0f, 6.0f, 10.0f, BlockKind::Building));
    }
    p.blocks.push_back(block(0.0f, 28.0f, 9.0f, 4.0f, 12.0f, BlockKind::Building));
    for (float x : {-6.0f, 6.0f}) {
        for (float z : {-6.0f, 6.0f}) p.blocks.push_back(block(x, z, 1.5f, 0.4f, 0.8f, BlockKind::Bench));
    }
    p.spinners.push_back({{0.0f, 0.0f}, 25.0f, SpinnerKind::Fountain});
    p.walks.push_back({around({0.0f, 0.0f}, {10.0f, 10.0f}), 9, 1.3f});
    p.walks.push_back({around({0.0f, 3.0f}, {15.0f, 18.0f}), 10, 1.5f});
    p.walks.push_back({around({-24.0f, 3.0f}, {9.0f, 4.0f}), 5, 1.2f});
    p.walks.push_back({around({24.0f, 3.0f}, {9.0f, 4.0f}), 5, 1.2f});
    p.runners = {{-12.0f, -30.0f}, {12.0f, -30.0f}, {0.0f, -22.0f}};
    p.gate = glm::vec2(-37.0f, 36.0f);
    return p;
}

LevelPlan stadiumGates() {
    LevelPlan p = named("Stadium Gates", "stadium", {40.0f, 36.0f});
    p.groundColor = {0.35f, 0.55f, 0.32f, 1.0f};
    p.start = {0.0f, -30.0f};
    p.blocks.push_back(block(0.0f, 33.0f, 30.0f, 2.0f, 6.0f, BlockKind::Stand));
    p.blocks.push_back(block(-37.0f, 0.0f, 2.0f, 24.0f, 6.0f, BlockKind::Stand));
    p.blocks.push_back(block(37.0f, 0.0f, 2.0f, 24.0f, 6.0f, BlockKind::Stand));
    for (float x : {-20.0f, 0.0f, 20.0f})
        p.blocks.push_back(block(x, 10.0f, 2.0f, 2.0f, 3.0f, BlockKind::Stall));
    p.spinners.push_back({{-20.0f, 10.0f}, 80.0f, SpinnerKind::Sign});
    p.spinners.push_back({{20.0f, 10.0f}, -80.0f, SpinnerKind::Sign});
    p.walks.push_back({around({-10.0f, 0.0f}, {8.0f, 6.0f}), 9, 1.3f});
    p.walks.push_back({around({10.0f, 0.0f}, {8.0f, 6.0f}), 9, 1.4f});
    p.walks.push_back({around({0.0f, 20.0f}, {24.0f, 4.0f}), 10, 1.5f});
    p.walks.push_back({around({0.0f, -14.0f}, {22.0f, 4.0f}), 9, 1.2f});
    p.runners = {{-30.0f, -30.0f}, {30.0f, -30.0f}, {0.0f, -20.0f}};
    p.gate = glm::vec2(0.0f, 35.5f);
    return p;
}

LevelPlan carnivalNight() {
    LevelPlan p = named("Carnival Night", "carnival", {42.0f, 40.0f});
    p.groundColor = {0.3f, 0.26f, 0.38f, 1.0f};
    p.start = {-36.0f, -34.0f};
    p.startYaw = 45.0f;
    for (float x : {-24.0f, -8.0f, 8.0f, 24.0f}) {
        p.blocks.push_back(block(x, 24.0f, 4.0f, 2.0f, 3.0f, BlockKind::Stall));
        p.blocks.push_back(block(x, -22.0f, 4.0f, 2.0f, 3.0f, BlockKind::Stall));
    }
    p.blocks.push_back(block(-20.0f, 2.0f, 3.0f, 3.0f, 1.0f, BlockKind::Wall));  // carousel platforms
    p.blocks.push_back(block(20.0f, 2.0f, 3.0f, 3.0f, 1.0f, BlockKind::Wall));
    p.spinners.push_back({{-20.0f, 2.0f}, 45.0f, SpinnerKind::Carousel});
    p.spinners.push_back({{20.0f, 2.0f}, -45.0f, SpinnerKind::Carousel});
    p.spinners.push_back({{0.0f, 36.0f}, 120.0f, SpinnerKind::Fan});
    p.walks.push_back({around({-20.0f, 2.0f}, {7.0f, 7.0f}), 9, 1.3f});
    p.walks.push_back({around({20.0f, 2.0f}, {7.0f, 7.0f}), 9, 1.3f});
    p.walks.push_back({around({0.0f, 14.0f}, {30.0f, 5.0f}), 10, 1.5f});
    p.walks.push_back({around({0.0f, -12.0f}, {30.0f, 5.0f}), 10, 1.4f});
    p.walks.push_back({around({0.0f, 2.0f}, {5.0f, 5.0f}), 8, 1.2f});
    p.runners = {{-30.0f, -32.0f}, {30.0f, -32.0f}, {-10.0f, -30.0f}, {10.0f, -30.0f}};
    p.gate = glm::vec2(0.0f, 39.0f);
    // The wind machine by the gate throws whoever strolls into it.
    p.pushVolumes.push_back({{0.0f, 32.0f}, {3.0f, 2.0f}});
    return p;
}

LevelPlan downtownRush() {
    LevelPlan p = named("Downtown Rush", "downtown", {45.0f, 45.0f});
    p.groundColor = {0.4f, 0.4f, 0.43f, 1.0f};
    p.start = {-40.0f, -40.0f};
    p.startYaw = 45.0f;
    // A street grid: blocks of buildings with 8 m streets between them.
    for (float x : {-26.0f, -6.0f, 14.0f, 34.0f}) {
        for (float z : {-26.0f, -6.0f, 14.0f, 34.0f}) {
            if (x == -6.0f && z == -6.0f) continue;  // the square in the middle
            p.blocks.push_back(block(x, z, 6.0f, 6.0f, 9.0f + (x + z) * 0.08f, BlockKind::Building));
        }
    }
    p.blocks.push_back(block(-6.0f, -6.0f, 1.5f, 1.5f, 1.2f, BlockKind::Wall));
    p.spinners.push_back({{-6.0f, -6.0f}, 40.0f, SpinnerKind::Fountain});
    p.spinners.push_back({{4.0f, 42.0f}, 90.0f, SpinnerKind::Sign});
    p.walks.push_back({around({-6.0f, -6.0f}, {5.0f, 5.0f}), 9, 1.3f});
    p.walks.push_back({around({-6.0f, -6.0f}, {10.0f, 10.0f}), 10, 1.5f});
    p.walks.push_back({around({4.0f, 4.0f}, {30.0f, 0.01f}), 10, 1.4f});
    p.walks.push_back({around({-16.0f, 24.0f}, {10.0f, 0.01f}), 8, 1.3f});
    p.walks.push_back({around({24.0f, -16.0f}, {0.01f, 10.0f}), 8, 1.3f});
    p.walks.push_back({around({24.0f, 24.0f}, {0.01f, 10.0f}), 7, 1.2f});
    p.walks.push_back({around({-36.5f, 4.0f}, {0.01f, 20.0f}), 7, 1.3f});
    p.runners = {{-36.0f, -16.0f}, {-16.0f, -36.0f}, {4.0f, -36.0f}, {-36.0f, 4.0f}, {4.0f, -16.0f}};
    p.gate = glm::vec2(44.0f, 44.0f);
    return p;
}

}  // namespace

float startDistance(const Walk& walk, int index) {
    float length = 0.0f;
    for (std::size_t i = 0; i < walk.loop.size(); ++i)
        length += glm::length(walk.loop[(i + 1) % walk.loop.size()] - walk.loop[i]);
    const float spacing = std::min(walk.spacing, length / static_cast<float>(std::max(1, walk.people)));
    return spacing * static_cast<float>(index);
}

int LevelPlan::peopleCount() const {
    return std::accumulate(walks.begin(), walks.end(), static_cast<int>(runners.size()),
                           [](int sum, const Walk& w) { return sum + w.people; });
}

const std::vector<LevelPlan>& catalogue() {
    static const std::vector<LevelPlan> plans{
        quietStreet(),  sunnyFarm(),     townPlaza(),    morningMarket(), cityPark(),
        harbourDocks(), collegeCampus(), stadiumGates(), carnivalNight(), downtownRush()};
    return plans;
}

int levelCount() { return static_cast<int>(catalogue().size()); }

int levelsPerMode(int /*mode*/) { return levelCount(); }

const std::vector<SkinInfo>& skins() {
    // Prices rise with the look; the first costs little more than a new player's coins.
    static const std::vector<SkinInfo> list{{"Classic", 0},  {"Midnight", 150}, {"Holstein", 300},
                                            {"Golden", 500}, {"Tiger", 800},    {"Candy", 1200}};
    return list;
}

}  // namespace stampede::levels
