#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using engine::GameObject;
using engine::physics::Collider;
using stampede::test::BodyType;
using stampede::test::heardBy;
using stampede::test::makeBall;

class PhysicsTriggerTest : public stampede::test::EngineFixture {};

// Every pairing of static, kinematic and dynamic, trigger or solid: a
// message needs a trigger on one side and a rigid body on at least one side.
TEST_F(PhysicsTriggerTest, PairTableDecidesWhoHearsOfAContact) {
    struct Case {
        BodyType typeA;
        bool triggerA;
        BodyType typeB;
        bool triggerB;
        GameObject* a = nullptr;
        GameObject* b = nullptr;
    };
    std::vector<Case> cases;
    const BodyType types[] = {BodyType::Static, BodyType::Kinematic, BodyType::Dynamic};
    for (int i = 0; i < 6; ++i) {
        for (int j = i; j < 6; ++j) {
            cases.push_back({types[i / 2], i % 2 == 1, types[j / 2], j % 2 == 1});
        }
    }
    loadScene("Pairs", [&](engine::Scene&) {
        float x = 0.0f;
        for (Case& c : cases) {
            // Far apart so that only the two of a case meet.
            c.a = &makeBall("A", {x, 0.0f, 0.0f}, c.typeA, c.triggerA);
            c.b = &makeBall("B", {x + 0.4f, 0.0f, 0.0f}, c.typeB, c.triggerB);
            x += 10.0f;
        }
    });
    step(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.typeA)) + (c.triggerA ? " trigger" : " solid") + " vs " +
                     nameOf(c.typeB) + (c.triggerB ? " trigger" : " solid"));
        const bool expected =
            (c.triggerA || c.triggerB) && (c.typeA != BodyType::Static || c.typeB != BodyType::Static);
        EXPECT_EQ(heardBy(*c.a), expected ? std::vector<std::string>{"B"} : std::vector<std::string>{});
        EXPECT_EQ(heardBy(*c.b), expected ? std::vector<std::string>{"A"} : std::vector<std::string>{});
    }
}

// A kinematic trigger swept through a wall: one message to each side per
// entry, however many steps the overlap lasts; leaving and coming back is a
// new contact.
TEST_F(PhysicsTriggerTest, OneMessageToBothObjectsPerContactBegin) {
    GameObject* sweeper = nullptr;
    GameObject* wall = nullptr;
    loadScene("Sweep", [&](engine::Scene&) {
        sweeper = &makeBall("Sweeper", {-3.0f, 0.0f, 0.0f}, BodyType::Kinematic, true);
        wall = &makeBall("Wall", {0.0f, 0.0f, 0.0f}, BodyType::Static, false);
    });
    const auto moveTo = [&](float x) {
        sweeper->transform().localPosition.x = x;
        step(3);
    };
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) moveTo(x);
    EXPECT_EQ(heardBy(*sweeper), std::vector<std::string>{"Wall"});
    EXPECT_EQ(heardBy(*wall), std::vector<std::string>{"Sweeper"});
    for (float x = 3.0f; x >= -3.0f; x -= 0.25f) moveTo(x);
    EXPECT_EQ(heardBy(*sweeper), (std::vector<std::string>{"Wall", "Wall"}));
    EXPECT_EQ(heardBy(*wall), (std::vector<std::string>{"Sweeper", "Sweeper"}));
}

// The message comes with the physics step right after FixedUpdate, before
// the frame's Update; disabled scripts hear it too.
TEST_F(PhysicsTriggerTest, DeliveredAfterFixedUpdateAlsoToDisabledScripts) {
    stampede::test::CallLog calls;
    GameObject* mover = nullptr;
    struct Heard : engine::Behaviour {
        stampede::test::CallLog* log = nullptr;
        void FixedUpdate() override { log->add("FixedUpdate"); }
        void Update() override { log->add("Update"); }
        void OnTriggerEnter(Collider&) override { log->add("OnTriggerEnter"); }
    };
    Heard* disabled = nullptr;
    Heard* enabled = nullptr;
    loadScene("Order", [&](engine::Scene&) {
        mover = &makeBall("Mover", {-5.0f, 0.0f, 0.0f}, BodyType::Kinematic, false);
        GameObject& gate = makeBall("Gate", {0.0f, 0.0f, 0.0f}, BodyType::Static, true);
        enabled = &gate.AddComponent<Heard>();
        enabled->log = &calls;
        disabled = &gate.AddComponent<Heard>();
        disabled->log = &calls;
        disabled->setEnabled(false);
    });
    step(2);
    calls.clear();
    mover->transform().localPosition.x = 0.0f;
    step(1, 0.02);
    EXPECT_EQ(calls.entries(),
              (std::vector<std::string>{"FixedUpdate", "OnTriggerEnter", "OnTriggerEnter", "Update"}));
}

TEST_F(PhysicsTriggerTest, InactiveObjectsHearNothing) {
    GameObject* mover = nullptr;
    GameObject* gate = nullptr;
    GameObject* sleeper = nullptr;
    loadScene("Inactive", [&](engine::Scene&) {
        mover = &makeBall("Mover", {-5.0f, 0.0f, 0.0f}, BodyType::Kinematic, false);
        gate = &makeBall("Gate", {0.0f, 0.0f, 0.0f}, BodyType::Static, true);
        sleeper = &makeBall("Sleeper", {0.0f, 0.0f, 0.3f}, BodyType::Static, true);
        sleeper->SetActive(false);
    });
    mover->transform().localPosition.x = 0.0f;
    step(3);
    EXPECT_EQ(heardBy(*gate), std::vector<std::string>{"Mover"});
    EXPECT_EQ(heardBy(*mover), std::vector<std::string>{"Gate"});
    EXPECT_TRUE(heardBy(*sleeper).empty());
}

// A collider switched off or destroyed while it overlaps ends the contact
// without a word: no exit, no second enter while it stays off. Switched on
// again after leaving, the next overlap is a new contact.
TEST_F(PhysicsTriggerTest, DisabledOrDestroyedColliderEndsTheContactSilently) {
    GameObject* mover = nullptr;
    GameObject* gate = nullptr;
    GameObject* doomed = nullptr;
    loadScene("Disable", [&](engine::Scene&) {
        mover = &makeBall("Mover", {0.0f, 0.0f, 0.0f}, BodyType::Kinematic, false);
        gate = &makeBall("Gate", {0.3f, 0.0f, 0.0f}, BodyType::Static, true);
        doomed = &makeBall("Doomed", {-0.3f, 0.0f, 0.0f}, BodyType::Static, true);
    });
    step(3);
    ASSERT_EQ(heardBy(*mover), (std::vector<std::string>{"Gate", "Doomed"}));

    auto* gateCollider = gate->GetComponent<Collider>();
    gateCollider->setEnabled(false);
    engine::Object::Destroy(doomed->GetComponent<Collider>());
    step(5);
    mover->transform().localPosition.x = 0.1f;  // still inside both shapes
    step(5);
    EXPECT_EQ(heardBy(*mover), (std::vector<std::string>{"Gate", "Doomed"}));

    mover->transform().localPosition.x = 5.0f;
    step(2);
    gateCollider->setEnabled(true);
    step(2);
    mover->transform().localPosition.x = 0.0f;
    step(2);
    EXPECT_EQ(heardBy(*mover), (std::vector<std::string>{"Gate", "Doomed", "Gate"}));
    EXPECT_EQ(heardBy(*gate), (std::vector<std::string>{"Mover", "Mover"}));
}

// A trigger riding on a body never hears that body's own colliders, and a
// collider on a child of a body reports to the body's object as well.
TEST_F(PhysicsTriggerTest, ABodyIgnoresItsOwnTriggerAndTellsItsRoot) {
    GameObject* bull = nullptr;
    GameObject* person = nullptr;
    loadScene("Own", [&](engine::Scene&) {
        bull = &makeBall("Bull", {0.0f, 0.0f, 0.0f}, BodyType::Kinematic, false);
        GameObject& horns = GameObject::Create("Horns", bull);
        horns.AddComponent<stampede::test::TriggerRecorder>();
        horns.AddComponent<engine::physics::BoxCollider>().setIsTrigger(true);
        person = &makeBall("Person", {5.0f, 0.0f, 0.0f}, BodyType::Kinematic, false);
    });
    step(3);
    EXPECT_TRUE(heardBy(*bull).empty());
    EXPECT_TRUE(heardBy(*bull->child("Horns")).empty());
    person->transform().localPosition.x = 0.8f;  // touches the horns only
    step(3);
    EXPECT_EQ(heardBy(*person), std::vector<std::string>{"Horns"});
    EXPECT_EQ(heardBy(*bull->child("Horns")), std::vector<std::string>{"Person"});
    EXPECT_EQ(heardBy(*bull), std::vector<std::string>{"Person"});
}

}  // namespace
