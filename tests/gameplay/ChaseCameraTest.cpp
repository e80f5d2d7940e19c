// The chase camera and what it does for the player: it swings round after
// the bull without snapping and never into it, frames the people nearest the
// bull, steps out of a block it would stand in, and the blocks between it and
// the bull fade instead of hiding the bull.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "gameplay/BullController.h"
#include "gameplay/CameraSight.h"
#include "gameplay/ChaseCamera.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HudProjection.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/MyGamePlay.h"
#include "gameplay/PropFade.h"

namespace stampede::test {
namespace {

using engine::GameObject;

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Degrees about +y, 0 facing +z, as the bull's heading.
glm::quat facing(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

// The heading from the bull to the camera, seen from above.
float bearing(glm::vec3 from, glm::vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

float turn(float from, float to) { return std::remainder(to - from, 360.0f); }

// A 120 m square level with the given blocks, each drawn, a bull on the start
// point at the middle facing +z (driven by its controller when `driven`), people standing
// at `people`, and the gameplay scene's camera rig.
class ChaseCameraFixture : public LevelFixture {
protected:
    struct Setup {
        std::vector<Footprint> blocks{};
        bool driven = false;
        std::vector<glm::vec2> people{};
    };

    void build(const Setup& setup) {
        loadLevel([&] {
            GameObject& level = GameObject::Create("Level0");
            GameObject::Create("StartPoint", &level);
            auto& obstacles = level.AddComponent<LevelObstacles>();
            obstacles.halfSize = {60.0f, 60.0f};
            obstacles.blocks = setup.blocks;
            for (std::size_t i = 0; i < setup.blocks.size(); ++i) {
                const Footprint& b = setup.blocks[i];
                GameObject& block = GameObject::Create("Block" + std::to_string(i), &level);
                block.transform().localPosition = {b.center.x, b.height / 2, b.center.y};
                block.transform().localScale = {b.half.x * 2, b.height, b.half.y * 2};
                block.AddComponent<engine::graphics::MeshFilter>().mesh =
                    engine::graphics::makeBox(glm::vec3(1));
                obstacles.looks.emplace_back(&block.AddComponent<engine::graphics::MeshRenderer>());
            }
            GameObject& people = GameObject::Create("People", &level);
            people.AddComponent<EnemyCounter>();
            for (std::size_t i = 0; i < setup.people.size(); ++i) {
                GameObject& person = GameObject::Create("Person" + std::to_string(i), &people);
                person.transform().localPosition = {setup.people[i].x, 0.0f, setup.people[i].y};
                people_.push_back(&person);
            }
            bull_ = &GameObject::Create("Bull");
            if (setup.driven) bull_->AddComponent<BullController>();
            auto& game = GameObject::Create("GamePlay").AddComponent<MyGamePlay>();
            game.Player = bull_;
            game.Levels.emplace_back(&level);

            GameObject& camera = GameObject::Create("MainCamera");
            camera.AddComponent<engine::graphics::Camera>();
            chase_ = &camera.AddComponent<ChaseCamera>();
            chase_->target = bull_;
            fade_ = &camera.AddComponent<PropFade>();
            fade_->Bull = bull_;
            camera.AddComponent<CameraSight>().Bull = bull_;
            camera_ = &camera;
            level_ = &level;
        });
        step();
    }

    glm::vec3 cameraAt() const { return camera_->transform().position(); }
    glm::vec3 bullAt() const { return bull_->transform().position(); }
    glm::vec3 bullBody() const { return bullAt() + glm::vec3(0.0f, chase_->lookHeight, 0.0f); }
    float drawnOpacity(std::size_t block) const {
        return level_->GetComponent<LevelObstacles>()->looks.at(block)->opacity;
    }
    static bool onScreen(glm::vec3 world) {
        const auto anchor = hudAnchorOf(world);
        return anchor && anchor->x >= 0.0f && anchor->x <= 1.0f && anchor->y >= 0.0f && anchor->y <= 1.0f;
    }

    GameObject* bull_ = nullptr;
    GameObject* camera_ = nullptr;
    GameObject* level_ = nullptr;
    std::vector<GameObject*> people_;
    ChaseCamera* chase_ = nullptr;
    PropFade* fade_ = nullptr;
};

// ---- easing after the bull: a table of ways it moves, each for 1.5 s, then
// 2 s standing still.

struct BullMove {
    std::string what;
    float speed;    // metres per second along its heading; negative backs up
    float yawRate;  // degrees per second
    float flip;     // degrees turned at once in the first frame
};

void PrintTo(const BullMove& move, std::ostream* out) { *out << move.what; }

class ChaseCameraEasing : public ChaseCameraFixture, public ::testing::WithParamInterface<BullMove> {};

TEST_P(ChaseCameraEasing, NeverSnapsNorComesCloserThanTheMinimumAndEndsBehindTheBull) {
    const BullMove move = GetParam();
    build({});
    float heading = 0.0f;
    float lastBearing = bearing(bullAt(), cameraAt());
    for (int frame = 0; frame < 210; ++frame) {
        if (frame < 90) {
            heading += (frame == 0 ? move.flip : 0.0f) + move.yawRate * static_cast<float>(kFrame);
            const glm::vec3 ahead = facing(heading) * glm::vec3(0.0f, 0.0f, 1.0f);
            bull_->transform().setPosition(bullAt() + ahead * move.speed * static_cast<float>(kFrame));
            bull_->transform().setRotation(facing(heading));
        }
        step();
        // On open ground, measured along the ground: it never comes over the bull.
        ASSERT_GE(glm::length(glm::vec2(cameraAt().x - bullAt().x, cameraAt().z - bullAt().z)),
                  chase_->minimumDistance - 1e-3f)
            << move.what << ", frame " << frame;
        const float now = bearing(bullAt(), cameraAt());
        ASSERT_LE(std::abs(turn(lastBearing, now)), 6.0f) << move.what << ": a snap in frame " << frame;
        lastBearing = now;
    }
    // Behind the bull: opposite its heading.
    EXPECT_LE(std::abs(turn(heading + 180.0f, lastBearing)), 3.0f) << move.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ChaseCameraEasing,
                         ::testing::Values(BullMove{"backing up", -4.0f, 0.0f, 0.0f},
                                           BullMove{"shoved backwards", -30.0f, 0.0f, 0.0f},
                                           BullMove{"turning on the spot", 0.0f, 105.0f, 0.0f},
                                           BullMove{"backing up and turning", -4.0f, -105.0f, 0.0f},
                                           BullMove{"turned round at once", 0.0f, 0.0f, 180.0f},
                                           BullMove{"galloping", 13.0f, 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<BullMove>& move) {
                             std::string name;
                             for (char c : move.param.what)
                                 if (c != ' ') name += c;
                             return name;
                         });

// ---- framing

TEST_F(ChaseCameraFixture, FramesTheNearestStandingPeopleWithTheBullNearTheMiddleAndNoJump) {
    // Three people ahead and to the left, one far off to the right.
    const std::vector<glm::vec2> people{{-13.0f, 9.0f}, {-10.0f, 15.0f}, {-16.0f, 3.0f}, {28.0f, 28.0f}};
    build({.driven = true, .people = people});
    advance(4.0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(onScreen({people[i].x, 1.0f, people[i].y})) << "person " << i << " is in view";
    }
    const auto bull = hudAnchorOf(bullBody());
    ASSERT_TRUE(bull);
    EXPECT_GT(bull->x, 0.3f);
    EXPECT_LT(bull->x, 0.7f);
    EXPECT_GT(bull->y, 0.25f);
    EXPECT_LT(bull->y, 0.75f);
    // Wider and higher than the plain chase.
    EXPECT_GT(glm::length(cameraAt() - bullAt()),
              glm::length(glm::vec2(chase_->distance, chase_->height)) + 1.0f);

    // Two of them go down and away: the framing eases back, no jump.
    people_.at(0)->SetActive(false);
    people_.at(1)->SetActive(false);
    glm::vec3 last = cameraAt();
    glm::vec3 lastView = camera_->transform().forward();
    for (int frame = 0; frame < 180; ++frame) {
        step();
        ASSERT_LE(glm::length(cameraAt() - last), 0.2f) << "frame " << frame;
        const glm::vec3 view = camera_->transform().forward();
        ASSERT_LE(glm::degrees(std::acos(std::min(1.0f, glm::dot(view, lastView)))), 1.5f)
            << "frame " << frame;
        last = cameraAt();
        lastView = view;
    }
}

// ---- fading what stands between the camera and the bull

TEST_F(ChaseCameraFixture, ABlockBetweenTheCameraAndTheBullFadesAndOneBesideItDoesNot) {
    // The camera stands some 11 m behind the bull (towards -z); a tall wall
    // halfway between, another as tall well beside the line of sight, and a
    // third just beyond the bull's horns.
    build({.blocks = {{{0.0f, -5.0f}, {3.0f, 0.5f}, 8.0f},
                      {{10.0f, -5.0f}, {2.0f, 0.5f}, 8.0f},
                      {{0.0f, 2.5f}, {3.0f, 0.5f}, 8.0f}}});
    advance(0.1);
    EXPECT_LT(drawnOpacity(0), 0.98f) << "fading";
    EXPECT_GT(drawnOpacity(0), fade_->fadedOpacity + 0.02f) << "eased, not at once";
    advance(0.5);
    EXPECT_FLOAT_EQ(drawnOpacity(0), fade_->fadedOpacity);
    EXPECT_FLOAT_EQ(drawnOpacity(1), 1.0f);
    EXPECT_FLOAT_EQ(drawnOpacity(2), 1.0f) << "what stands behind the bull never hides it";
    EXPECT_EQ(fade_->fadedNow(), 1);
    EXPECT_LT(cameraAt().z, -9.0f) << "the camera keeps its distance instead of pulling in before the wall";

    // Seen through the faded wall, the bull counts as seen.
    const int seenBefore = CameraSight::framesSeen;
    step(30);
    EXPECT_EQ(CameraSight::framesSeen, seenBefore + 30);

    // The bull turns to face +x; the camera swings round to its -x side,
    // clear of the wall, which comes back solid.
    bull_->transform().setRotation(facing(90.0f));
    advance(2.5);
    EXPECT_FLOAT_EQ(drawnOpacity(0), 1.0f);
    EXPECT_EQ(fade_->fadedNow(), 0);
}

// The camera swings round a bull that turned at once, past a tower: the
// tower fades before it covers the bull.
TEST_F(ChaseCameraFixture, ATowerTheSwingingCameraPassesIsFadedBeforeItCoversTheBull) {
    build({.blocks = {{{4.0f, -4.0f}, {1.0f, 1.0f}, 12.0f}}});
    step(10);
    ASSERT_FLOAT_EQ(drawnOpacity(0), 1.0f);
    bull_->transform().setRotation(facing(-90.0f));
    const int seenBefore = CameraSight::framesSeen;
    bool covered = false;
    for (int frame = 0; frame < 120; ++frame) {
        step();
        covered = covered || level_->GetComponent<LevelObstacles>()->firstHit(cameraAt(), bullBody()) < 1.0f;
    }
    ASSERT_TRUE(covered) << "the swing takes the tower between the camera and the bull";
    EXPECT_EQ(CameraSight::framesSeen, seenBefore + 120);
}

TEST_F(ChaseCameraFixture, AWallThatStillHidesTheBullCountsAsHidden) {
    build({.blocks = {{{0.0f, -5.0f}, {3.0f, 0.5f}, 8.0f}}});
    fade_->setEnabled(false);
    const int seenBefore = CameraSight::framesSeen;
    step(30);
    EXPECT_EQ(CameraSight::framesSeen, seenBefore);
    EXPECT_FLOAT_EQ(drawnOpacity(0), 1.0f);
}

// ---- where the camera may stand

struct StandCase {
    std::string what;
    Footprint block;
    glm::vec3 look, wanted;
    glm::vec3 expected;
    float overhang = 0.0f;
};

TEST(ChaseCameraStand, StepsOutOfABlockItWouldStandInAndOnlyThen) {
    const glm::vec3 look{0.0f, 1.5f, 0.0f};
    const glm::vec3 wanted{0.0f, 5.0f, -10.0f};
    const std::vector<StandCase> cases{
        // A wall in between is faded, not avoided.
        {"a tall wall in between", {{0.0f, -5.0f}, {6.0f, 0.5f}, 8.0f}, look, wanted, wanted},
        // Inside a house spanning z -12..-8: brought forward to 0.4 m short of its face.
        {"inside a house",
         {{0.0f, -10.0f}, {6.0f, 2.0f}, 8.0f},
         look,
         wanted,
         look + (wanted - look) * 0.76f},
        {"over a low fence", {{0.0f, -10.0f}, {6.0f, 2.0f}, 1.0f}, look, wanted, wanted},
        // Beyond the ground's edge (20 m): brought back along the way, to 0.4 m inside it.
        {"beyond the edge",
         {{10.0f, 10.0f}, {1.0f, 1.0f}, 1.0f},
         {0.0f, 1.5f, 14.0f},
         {0.0f, 5.0f, 24.0f},
         {0.0f, 1.5f + 3.5f * 0.56f, 19.6f}},
        {"beyond a corner",
         {{10.0f, 10.0f}, {1.0f, 1.0f}, 1.0f},
         {16.0f, 1.5f, 18.0f},
         {22.0f, 5.0f, 28.0f},
         {16.0f + 6.0f * 0.16f, 1.5f + 3.5f * 0.16f, 19.6f}},
        // Let hang 3 m out over the edge: brought back to 2.6 m beyond it.
        {"hanging out over the edge",
         {{10.0f, 10.0f}, {1.0f, 1.0f}, 1.0f},
         {0.0f, 1.5f, 14.0f},
         {0.0f, 5.0f, 24.0f},
         {0.0f, 1.5f + 3.5f * 0.86f, 22.6f},
         3.0f},
    };
    for (const StandCase& c : cases) {
        LevelObstacles level;
        level.halfSize = {20.0f, 20.0f};
        level.blocks.push_back(c.block);
        const glm::vec3 spot = ChaseCamera::clearOfWalls(level, c.look, c.wanted, 0.4f, c.overhang);
        EXPECT_LT(glm::length(spot - c.expected), 1e-3f)
            << c.what << ": " << spot.x << ", " << spot.y << ", " << spot.z;
    }
}

}  // namespace
}  // namespace stampede::test
