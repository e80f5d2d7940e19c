#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/bullet/BulletPhysics.h"
#include "scenes/PersonRig.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::physics::Rigidbody;
namespace person = stampede::person;

constexpr double kFixed = 0.02;

void buildGround() {
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<engine::physics::BoxCollider>().setSize({200.0f, 1.0f, 200.0f});
}

std::vector<glm::vec3> partPositions(const GameObject& root) {
    std::vector<glm::vec3> positions;
    for (const Rigidbody* body : person::bodies(root)) positions.push_back(body->transform().position());
    return positions;
}

class PersonRigTest : public stampede::test::EngineFixture {};

TEST_F(PersonRigTest, HasTheWholeRigKinematicWithinTheTriangleBudget) {
    GameObject* root = nullptr;
    loadScene("Rig", [&](engine::Scene&) { root = &person::build({}); });
    const auto bodies = person::bodies(*root);
    ASSERT_EQ(bodies.size(), 10u) << "the root and every part but the forearms";
    for (const char* part : {person::kPelvis, person::kChest, person::kHead, person::kUpperArmL,
                             person::kLowerArmL, person::kUpperArmR, person::kLowerArmR, person::kUpperLegL,
                             person::kLowerLegL, person::kUpperLegR, person::kLowerLegR}) {
        ASSERT_NE(root->find(part), nullptr) << part;
        EXPECT_NE(root->find(part)->GetComponent<engine::physics::Collider>(), nullptr) << part;
    }
    for (const char* forearm : {person::kLowerArmL, person::kLowerArmR}) {
        EXPECT_EQ(root->find(forearm)->GetComponent<Rigidbody>(), nullptr) << forearm;
        EXPECT_EQ(root->find(forearm)->GetComponent<engine::physics::Joint>(), nullptr) << forearm;
    }
    for (const Rigidbody* body : bodies) EXPECT_TRUE(body->isKinematic());
    step(2, kFixed);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    // 200 people of the crowd's looks, in equal numbers, must fit 50-100k triangles.
    std::size_t looks = 0;
    for (std::size_t i = 0; i < person::kLookCount; ++i)
        looks += person::triangleCount(engine::graphics::Detail::Low, person::crowdLook(i).head);
    const std::size_t crowd = 200 * looks / person::kLookCount;
    EXPECT_GE(crowd, 50'000u);
    EXPECT_LE(crowd, 100'000u);
}

// Walking, the legs swing opposite to each other, the kinematic bodies go
// with the animated parts, and the person moves along the path.
TEST_F(PersonRigTest, WalkCycleSwingsTheLimbsAlongThePath) {
    GameObject* root = nullptr;
    loadScene("Walk", [&](engine::Scene&) {
        buildGround();
        person::Blueprint blueprint;
        blueprint.path = {{0, 0, 0}, {0, 0, 20}};
        blueprint.loop = false;
        root = &person::build(blueprint);
    });
    GameObject& left = *root->find(person::kUpperLegL);
    GameObject& right = *root->find(person::kUpperLegR);
    const glm::quat rest = left.transform().localRotation;
    advance(0.25, kFixed);  // a quarter stride: the legs are furthest apart
    const float leftAngle = glm::degrees(glm::angle(left.transform().localRotation * glm::inverse(rest)));
    const glm::vec3 leftFoot = root->find(person::kLowerLegL)->transform().position();
    const glm::vec3 rightFoot = root->find(person::kLowerLegR)->transform().position();
    EXPECT_NEAR(leftAngle, 25.0f, 1.0f);
    EXPECT_LT((leftFoot.z - root->transform().position().z) * (rightFoot.z - root->transform().position().z),
              0.0f)
        << "one knee ahead of the hips, the other behind";
    EXPECT_FALSE(left.transform().localRotation == right.transform().localRotation);
    advance(2.0, kFixed);
    EXPECT_NEAR(root->transform().position().z, 1.4f * 2.25f, 0.05f);
    // The kinematic limbs stay on their parts and never fall.
    EXPECT_GT(root->find(person::kHead)->transform().position().y, 1.5f);
}

TEST_F(PersonRigTest, KnockedOverItFallsAsARagdollAndSettlesOnTheGround) {
    GameObject* root = nullptr;
    loadScene("Fall", [&](engine::Scene&) {
        buildGround();
        person::Blueprint blueprint;
        blueprint.path = {{0, 0, 0}, {0, 0, 50}};
        root = &person::build(blueprint);
    });
    advance(0.5, kFixed);
    const glm::vec3 start = root->find(person::kPelvis)->transform().position();
    person::knockOver(*root, 10.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 250; ++i) {  // five seconds
        step(1, kFixed);
        for (const Rigidbody* body : person::bodies(*root)) {
            const glm::vec3 p = body->transform().position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // Landing at speed may sink a corner for a step, never more.
            ASSERT_GT(p.y, -0.1f) << body->gameObject().name() << " went through the ground at step " << i;
            if (body->gameObject().name() != "Person")
                fastest = std::max(fastest, glm::length(body->velocity()));
        }
    }
    EXPECT_LT(fastest, 15.0f) << "no explosion";
    const glm::vec3 pelvis = root->find(person::kPelvis)->transform().position();
    EXPECT_LT(pelvis.y, 0.4f) << "lying down";
    EXPECT_GT(pelvis.z, start.z + 0.3f) << "thrown forward";
    EXPECT_LT(glm::distance(pelvis, start), 6.0f);
    for (const Rigidbody* body : person::bodies(*root)) {
        if (body->gameObject().name() == "Person") continue;
        EXPECT_LT(glm::length(body->velocity()), 0.2f) << body->gameObject().name() << " still moving";
        EXPECT_GT(body->transform().position().y, -0.03f)
            << body->gameObject().name() << " rests below the ground";
        // Held together: every part within reach of the pelvis.
        EXPECT_LT(glm::distance(body->transform().position(), pelvis), 1.2f) << body->gameObject().name();
    }
    // A forearm, with no body of its own, rests on the ground like every part.
    for (const char* forearm : {person::kLowerArmL, person::kLowerArmR}) {
        const engine::Transform& t = root->find(forearm)->transform();
        EXPECT_GT(t.TransformPoint({0.0f, -0.3f, 0.0f}).y, -0.03f)
            << forearm << "'s hand rests below the ground";
    }
}

// Same scene, same input: the same poses, frame by frame.
TEST_F(PersonRigTest, TheSameFallGivesTheSamePosesEveryFrame) {
    const auto run = [&](engine::Runtime& runtime) {
        GameObject* people[3] = {};
        runtime.registerScene("Fall", [&](engine::Scene&) {
            buildGround();
            for (int i = 0; i < 3; ++i) {
                person::Blueprint blueprint;
                blueprint.position = {static_cast<float>(i) * 0.6f, 0.0f, 0.0f};
                blueprint.path = {blueprint.position, blueprint.position + glm::vec3(0, 0, 10)};
                people[i] = &person::build(blueprint);
            }
        });
        runtime.loadFirstScene("Fall");
        std::vector<std::vector<glm::vec3>> frames;
        for (int frame = 0; frame < 200; ++frame) {
            if (frame == 20) {
                for (GameObject* p : people) person::knockOver(*p, 10.0f + static_cast<float>(frame % 3));
            }
            runtime.tick(1.0 / 60.0);
            std::vector<glm::vec3> poses;
            for (GameObject* p : people) {
                for (const glm::vec3& v : partPositions(*p)) poses.push_back(v);
            }
            frames.push_back(std::move(poses));
        }
        return frames;
    };
    const auto first = run(runtime());
    shutDownRuntime();
    engine::RuntimeOptions options;
    options.physics = platform::makeBulletPhysics();
    engine::Runtime again(std::move(options));
    const auto second = run(again);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t f = 0; f < first.size(); ++f) {
        ASSERT_EQ(first[f], second[f]) << "frame " << f;
    }
}

// A fallen person is no load for a walker: lying in a walker's way, it is
// neither carried nor shoved along by the walker's hit box; lying by a
// wall, a walker passing through it never presses it into the wall.
TEST_F(PersonRigTest, AFallenPersonNeitherRidesAWalkerNorIsPressedIntoAWall) {
    GameObject* walker = nullptr;
    GameObject* dropped = nullptr;
    GameObject* byTheWall = nullptr;
    GameObject* secondWalker = nullptr;
    constexpr float kWallFront = 3.0f;  // the wall fills z 3..3.3 around x = 20
    loadScene("Crowd", [&](engine::Scene&) {
        buildGround();
        person::Blueprint walking;
        walking.path = {{0, 0, 0}, {30, 0, 0}};
        walking.loop = false;
        walker = &person::build(walking);
        person::Blueprint inTheWay;
        inTheWay.name = "InTheWay";
        inTheWay.position = {3.0f, 0.0f, 0.0f};
        inTheWay.yaw = 90.0f;  // falls along the walker's way
        dropped = &person::build(inTheWay);

        GameObject& wall = GameObject::Create("Wall");
        wall.transform().localPosition = {20.0f, 1.0f, kWallFront + 0.15f};
        wall.AddComponent<engine::physics::BoxCollider>().setSize({6.0f, 2.0f, 0.3f});
        person::Blueprint lying;
        lying.name = "Lying";
        lying.position = {20.0f, 0.0f, kWallFront - 0.6f};
        lying.path = {};
        byTheWall = &person::build(lying);
        person::Blueprint towardsTheWall;
        towardsTheWall.name = "Pusher";
        towardsTheWall.position = {20.0f, 0.0f, -1.0f};
        towardsTheWall.path = {{20, 0, -1}, {20, 0, 8}};
        towardsTheWall.loop = false;
        secondWalker = &person::build(towardsTheWall);
    });
    person::knockOver(*dropped, 0.5f);
    person::knockOver(*byTheWall, 0.5f);
    step(75, kFixed);  // both lie still before the walkers come
    float deepest = 0.0f;
    for (int i = 0; i < 200; ++i) {  // four seconds
        step(1, kFixed);
        for (const Rigidbody* body : person::bodies(*byTheWall)) {
            if (body->gameObject().name() == "Lying") continue;
            const glm::vec3 p = body->transform().position();
            if (std::abs(p.x - 20.0f) < 3.0f && p.y < 2.0f) deepest = std::max(deepest, p.z - kWallFront);
        }
    }
    EXPECT_GT(walker->transform().position().x, 5.0f) << "the walker went past";
    for (const Rigidbody* body : person::bodies(*dropped)) {
        if (body->gameObject().name() == "InTheWay") continue;
        EXPECT_LT(body->transform().position().x, 5.5f) << body->gameObject().name() << " was carried along";
    }
    EXPECT_GT(secondWalker->transform().position().z, kWallFront + 1.0f) << "the walker went through";
    EXPECT_LT(deepest, 0.1f) << "a part was pressed into the wall";
}

bool isRed(glm::vec4 c) { return c.r > 0.7f && c.g < 0.35f && c.b < 0.35f; }

// A crowd of different people, none of them in the runners' red; a runner
// always in it, head and shirt, whatever face it has.
TEST(PersonLooks, TheCrowdHasTenLooksAndOnlyRunnersWearRed) {
    std::set<std::tuple<float, float, float, int, int, float>> looks;
    for (std::size_t i = 0; i < person::kLookCount; ++i) {
        const person::Look look = person::crowdLook(i);
        const glm::vec4 shirt = look.shirt->color;
        looks.insert({shirt.r, shirt.g, shirt.b, static_cast<int>(look.head.hair),
                      static_cast<int>(look.head.hat), look.head.skin.r});
        EXPECT_FALSE(isRed(shirt)) << i;
        EXPECT_FALSE(look.head.hat != person::Hat::None && isRed(look.head.hatColor)) << i;
        const person::Look runner = person::runnerLook(i);
        EXPECT_TRUE(isRed(runner.shirt->color)) << i;
        EXPECT_TRUE(runner.head.hat != person::Hat::None && isRed(runner.head.hatColor)) << i;
    }
    EXPECT_EQ(looks.size(), person::kLookCount);
    EXPECT_GE(person::kLookCount, 8u);
}

}  // namespace
