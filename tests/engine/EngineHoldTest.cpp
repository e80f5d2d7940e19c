// A held object tree stands still with its timers; the physics world stands
// still when its simulation is switched off.
#include <gtest/gtest.h>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace stampede::test {
namespace {

using engine::GameObject;

// Waits one second of game time, then notes when it woke.
class Sleeper : public engine::Behaviour {
public:
    double wokeAt = -1.0;

protected:
    void Start() override { StartCoroutine(sleep()); }

private:
    engine::Coroutine sleep() {
        co_await engine::WaitForSeconds{1.0f};
        wokeAt = engine::Time::timeAsDouble();
    }
};

class EngineHold : public EngineFixture {
protected:
    static constexpr double kStep = 0.05;
    CallLog log;
};

TEST_F(EngineHold, AHeldTreeGetsNoFrameCallsAndItsTimersKeepWhatTheyHadLeft) {
    GameObject* level = nullptr;
    Probe* inside = nullptr;
    Probe* outside = nullptr;
    Sleeper* heldSleeper = nullptr;
    Sleeper* freeSleeper = nullptr;
    engine::Ref<GameObject> doomed;
    loadScene("Hold", [&](engine::Scene&) {
        level = &GameObject::Create("Level");
        GameObject& person = GameObject::Create("Person", level);
        inside = &person.AddComponent<Probe>(log, "Inside");
        heldSleeper = &person.AddComponent<Sleeper>();
        doomed = &GameObject::Create("Decoration", level);
        engine::Object::Destroy(doomed.get(), 1.0f);
        GameObject& hud = GameObject::Create("Hud");
        outside = &hud.AddComponent<Probe>(log, "Outside");
        freeSleeper = &hud.AddComponent<Sleeper>();
    });
    step(10, kStep);  // to 0.5 s
    level->setHeld(true);
    const int updates = inside->count("Update");
    const int fixedUpdates = inside->count("FixedUpdate");
    const int lateUpdates = inside->count("LateUpdate");
    step(40, kStep);  // two seconds held
    EXPECT_EQ(inside->count("Update"), updates);
    EXPECT_EQ(inside->count("FixedUpdate"), fixedUpdates);
    EXPECT_EQ(inside->count("LateUpdate"), lateUpdates);
    EXPECT_GT(outside->count("Update"), updates + 30) << "the rest of the scene goes on";
    EXPECT_NEAR(freeSleeper->wokeAt, 1.05, 1e-6);  // started with the first frame
    EXPECT_LT(heldSleeper->wokeAt, 0.0);
    EXPECT_TRUE(doomed) << "a delayed destroy waits too";

    level->setHeld(false);
    step(9, kStep);  // to 2.95 s: the wait had half a second and a frame left
    EXPECT_LT(heldSleeper->wokeAt, 0.0);
    EXPECT_TRUE(doomed);
    step(2, kStep);
    EXPECT_NEAR(heldSleeper->wokeAt, 3.05, 1e-6);
    EXPECT_FALSE(doomed);
    EXPECT_GT(inside->count("Update"), updates);
}

TEST_F(EngineHold, WithoutAutoSimulationBodiesKeepTheirPlaceAndVelocity) {
    engine::physics::Rigidbody* body = nullptr;
    loadScene("Fall", [&](engine::Scene&) {
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().localPosition = {0.0f, 10.0f, 0.0f};
        ball.AddComponent<engine::physics::SphereCollider>();
        body = &ball.AddComponent<engine::physics::Rigidbody>();
    });
    step(10, 0.02);
    const glm::vec3 at = body->transform().position();
    const glm::vec3 falling = body->velocity();
    ASSERT_LT(falling.y, -1.0f);
    engine::physics::Physics::setAutoSimulation(false);
    step(50, 0.02);
    EXPECT_EQ(body->transform().position(), at);
    EXPECT_EQ(body->velocity(), falling);
    engine::physics::Physics::setAutoSimulation(true);
    step(1, 0.02);
    EXPECT_LT(body->transform().position().y, at.y) << "and falls on from there";
}

}  // namespace
}  // namespace stampede::test
