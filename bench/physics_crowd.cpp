// A level's worth of physics: people walking their paths (kinematic rigs,
// animated) and some knocked over and falling as ragdolls, with the
// engine's frame loop around them, against the same bodies, shapes, joints,
// limits and damping stepped by raw Bullet alone; and a walking crowd on its
// own against the least Bullet can do for it.
//
// BM_PhysicsCrowd/walkers/ragdolls:
//   x_real_time        simulated seconds per second of the thread's CPU time
//                      (one core's worth; *_wall: by the wall clock)
//   vs_raw_bullet      engine CPU time over raw Bullet's for the same seconds:
//                      the engine's whole overhead on the physics
//   sync_allocs_per_step  heap allocations per physics step (pose sync in,
//                      the step, pose write-back, contacts) once warmed up
//   bodies, triangles  what was simulated and what a renderer would draw
// BM_WalkerVsFloor/walkers:
//   walker_vs_floor    the engine's frame loop for a walking crowd over Bullet
//                      stepping one kinematic box per walker, moved every step
//   us_per_walker_step the engine's cost of one walker for one physics step
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldPoses.h"
#include "platform/bullet/BodyShapes.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/bullet/BulletSettings.h"
#include "platform/bullet/SingleSweepWorld.h"
#include "scenes/PersonRig.h"

// Every heap allocation of the program is counted, so a stretch of code can
// be checked for allocating.
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Seconds of CPU this thread has used: the machine may be shared, and the
// figures are about one core's worth of work.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Spent {
    double cpu = 0.0;
    double wall = 0.0;
    Spent& operator+=(const Spent& other) {
        cpu += other.cpu;
        wall += other.wall;
        return *this;
    }
};

template <class Work>
Spent measure(Work&& work) {
    const double cpu = threadSeconds();
    const auto wall = std::chrono::steady_clock::now();
    work();
    return {threadSeconds() - cpu,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

using engine::GameObject;
using engine::physics::Rigidbody;
namespace person = stampede::person;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kFixed = 0.02f;
constexpr double kSimulated = 3.0;  // seconds per measured run: a fall and its settling
// The engine and what it is compared with take turns every 0.3 simulated
// seconds (a whole number of frames and of steps), so a change in the
// machine's speed during a run falls on both sides of the ratio.
constexpr int kTurns = 10;

// Simulates kSimulated seconds on each of `a` and `b`, in turns.
template <class A, class B>
void inTurns(A& a, B& b, Spent& spentA, Spent& spentB) {
    for (int turn = 0; turn < kTurns; ++turn) {
        spentA += a.simulate(kSimulated / kTurns);
        spentB += b.simulate(kSimulated / kTurns);
    }
}

// The level: a ground, walkers on square loops in a grid, fallers beside them.
struct Crowd {
    int walking = 0;
    int falling = 0;
    std::vector<GameObject*> walkers;
    std::vector<GameObject*> fallers;

    void build() {
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.AddComponent<engine::physics::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
        for (int i = 0; i < walking; ++i) {
            const glm::vec3 at(static_cast<float>(i % 20) * 4.0f - 40.0f, 0.0f,
                               static_cast<float>(i / 20) * 4.0f);
            person::Blueprint blueprint;
            blueprint.position = at;
            blueprint.path = {at, at + glm::vec3(3, 0, 0), at + glm::vec3(3, 0, 3), at + glm::vec3(0, 0, 3)};
            walkers.push_back(&person::build(blueprint));
        }
        for (int i = 0; i < falling; ++i) {
            person::Blueprint blueprint;
            blueprint.position = {static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f,
                                  -10.0f - static_cast<float>(i / 10) * 4.0f};
            blueprint.path = {blueprint.position, blueprint.position + glm::vec3(0, 0, -5)};
            fallers.push_back(&person::build(blueprint));
        }
    }
};

struct EngineRun {
    std::unique_ptr<engine::Runtime> runtime;
    Crowd crowd;

    EngineRun(int walking, int falling) {
        crowd.walking = walking;
        crowd.falling = falling;
        engine::Logger::setStderrEnabled(false);
        engine::RuntimeOptions options;
        options.physics = platform::makeBulletPhysics();
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        runtime->registerScene("Crowd", [this](engine::Scene&) { crowd.build(); });
        runtime->loadFirstScene("Crowd");
        runtime->tick(kFrame);
        for (GameObject* faller : crowd.fallers) person::knockOver(*faller, 10.0f);
    }

    Spent simulate(double seconds) {
        return measure([&] {
            for (double t = 0.0; t < seconds - 1e-9; t += kFrame) runtime->tick(kFrame);
        });
    }
};

// ---------------------------------------------------------------- raw Bullet

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform bt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(bt(rotation), bt(position));
}

// Drag as the engine hands it to Bullet: the fraction of speed lost per second.
float damping(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

// The joint's frame in its own body, from its axes, as the engine sets it.
glm::quat jointFrame(const engine::physics::Joint& joint) {
    const glm::vec3 x = glm::normalize(joint.axis());
    glm::vec3 y = joint.secondaryAxis();
    y = glm::normalize(y - x * glm::dot(x, y));
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

// The same bodies, shapes, masses, damping and joints with their limits,
// made straight in Bullet from a built crowd, under the same rules as the
// game's world: a walker's parts touch nothing (only its root's box is in
// the world, moved along its first side as the path follower would, and it
// pushes nothing), and a ragdoll's parts never meet each other.
struct RawRun {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    platform::bullet::SingleSweepWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    platform::bullet::ShapeLibrary library;                             // shared as the engine shares them
    std::vector<std::unique_ptr<platform::bullet::BodyEntry>> entries;  // the bodies' shapes
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    struct Walking {
        btRigidBody* body;
        btTransform rest;
    };
    std::vector<Walking> walking;
    double time = 0.0;

    // The shapes of a body: its own enabled solid colliders and those of its
    // parts without a body of their own (a forearm's on the upper arm), in
    // the body's frame, as the engine collects them.
    static void collectShapes(const engine::GameObject& object, const engine::Transform& frame,
                              std::vector<engine::physics::ShapeDesc>& out) {
        for (const auto* collider : object.GetComponents<engine::physics::Collider>()) {
            engine::physics::ShapeDesc shape;
            if (!collider->enabled() || collider->isTrigger() ||
                !collider->describe(collider->transform().lossyScale(), shape))
                continue;
            if (&object.transform() != &frame)
                shape = engine::physics::inBodyFrame(shape, engine::physics::worldPose(object.transform()),
                                                     engine::physics::worldPose(frame));
            out.push_back(shape);
        }
        for (const auto& child : object.children()) {
            if (child->GetComponent<Rigidbody>() == nullptr) collectShapes(*child, frame, out);
        }
    }

    // The body's shape built by the engine's backend from those shapes
    // (around their centre of mass; a knocked-over root, which has lost
    // its box, floats shapeless). `made.centerOfMass` is its offset in the
    // body's frame.
    btCollisionShape* shapeOf(const engine::GameObject& object, platform::bullet::BodyEntry& made) {
        std::vector<engine::physics::ShapeDesc> found;
        collectShapes(object, object.transform(), found);
        platform::bullet::buildShape(found, library, made);
        return made.shape.get();
    }

    btRigidBody* add(const engine::GameObject& object, const Rigidbody& source, bool dynamic) {
        platform::bullet::BodyEntry& made =
            *entries.emplace_back(std::make_unique<platform::bullet::BodyEntry>());
        btCollisionShape* shape = shapeOf(object, made);
        const btVector3 inertia =
            dynamic ? platform::bullet::inertiaOf(made, source.mass()) : btVector3(0, 0, 0);
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? source.mass() : 0.0f, nullptr, shape,
                                                      inertia);
        info.m_startWorldTransform = bt(object.transform().position(), object.transform().rotation()) *
                                     btTransform(btQuaternion::getIdentity(), made.centerOfMass);
        info.m_linearDamping = damping(source.drag());
        info.m_angularDamping = damping(source.angularDrag());
        info.m_friction = 0.7f;
        info.m_rollingFriction = 0.02f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        if (!source.useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (source.freezeRotation()) body->setAngularFactor(0.0f);
        if (!dynamic) {
            body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            body->setActivationState(DISABLE_DEACTIVATION);
            // A walker's box meets only triggers, and there are none here.
            world.addRigidBody(body, 2, 0);
        } else {
            if (made.thinnest > 0.0f) {
                body->setCcdMotionThreshold(made.thinnest * 2.0f);  // swept as the engine's bodies are
                body->setCcdSweptSphereRadius(made.thinnest * 0.8f);
            }
            world.addRigidBody(body, 1, 1 | 4);
        }
        return body;
    }

    // The joint on `source`'s object as the engine's backend makes it.
    void join(const Rigidbody& source, btRigidBody& body, btRigidBody& other, const btVector3& bodyOffset,
              const btVector3& otherOffset) {
        const auto* joint = source.gameObject().GetComponent<engine::physics::Joint>();
        const engine::Transform& own = source.transform();
        const engine::Transform& held = joint->connectedBody()->transform();
        const glm::quat local = jointFrame(*joint);
        const btTransform worldFrame = bt(own.TransformPoint(joint->anchor()), own.rotation() * local);
        const btTransform inA = btTransform(btQuaternion::getIdentity(), -bodyOffset) *
                                btTransform(bt(local), bt(joint->anchor()));
        const btTransform inB = btTransform(btQuaternion::getIdentity(), -otherOffset) *
                                bt(held.position(), held.rotation()).inverse() * worldFrame;
        std::unique_ptr<btTypedConstraint> constraint;
        if (const auto* hingeJoint = dynamic_cast<const engine::physics::HingeJoint*>(joint)) {
            const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
            auto hinge = std::make_unique<btHingeConstraint>(body, other, inA * zToX, inB * zToX, false);
            hinge->setLimit(glm::radians(hingeJoint->lowerLimit()), glm::radians(hingeJoint->upperLimit()),
                            0.9f, 0.3f, 1.0f);
            constraint = std::move(hinge);
        } else {
            const auto& character = dynamic_cast<const engine::physics::CharacterJoint&>(*joint);
            const float low = glm::radians(character.lowTwistLimit());
            const float high = glm::radians(character.highTwistLimit());
            const btTransform centred =
                inA * btTransform(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high)));
            auto cone = std::make_unique<btConeTwistConstraint>(body, other, centred, inB);
            cone->setLimit(glm::radians(character.swing2Limit()), glm::radians(character.swing1Limit()),
                           0.5f * (high - low));
            constraint = std::move(cone);
        }
        world.addConstraint(constraint.get(), true);
        joints.push_back(std::move(constraint));
    }

    explicit RawRun(const Crowd& crowd) {
        platform::bullet::applyLibrarySettings();
        platform::bullet::configureWorld(world);
        auto groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, groundShape.get());
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        groundInfo.m_friction = 0.7f;
        groundInfo.m_rollingFriction = 0.02f;
        shapes.push_back(std::move(groundShape));
        bodies.push_back(std::make_unique<btRigidBody>(groundInfo));
        world.addRigidBody(bodies.back().get(), 4, 1);

        for (const GameObject* walker : crowd.walkers) {
            btRigidBody* body = add(*walker, *walker->GetComponent<Rigidbody>(), false);
            walking.push_back({body, body->getWorldTransform()});
        }
        for (const GameObject* faller : crowd.fallers) {
            struct Made {
                const Rigidbody* source;
                btRigidBody* body;
                btVector3 offset;
            };
            std::vector<Made> made;
            for (const Rigidbody* source : person::bodies(*faller)) {
                btRigidBody* body = add(source->gameObject(), *source, true);
                body->applyCentralImpulse(bt(faller->transform().forward() * 10.0f));
                for (const Made& other : made) body->setIgnoreCollisionCheck(other.body, true);
                const btTransform at =
                    bt(source->transform().position(), source->transform().rotation()).inverse() *
                    body->getWorldTransform();
                made.push_back({source, body, at.getOrigin()});
            }
            for (const Made& part : made) {
                const auto* joint = part.source->gameObject().GetComponent<engine::physics::Joint>();
                if (joint == nullptr) continue;
                for (const Made& other : made) {
                    if (other.source == joint->connectedBody())
                        join(*part.source, *part.body, *other.body, part.offset, other.offset);
                }
            }
        }
    }

    ~RawRun() {
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    Spent simulate(double seconds) {
        return measure([&] { run(seconds); });
    }

    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFixed) {
            time += kFixed;
            const btVector3 along(static_cast<float>(time) * 1.4f, 0, 0);
            for (Walking& w : walking) {
                btTransform pose = w.rest;
                pose.setOrigin(pose.getOrigin() + along);
                w.body->setWorldTransform(pose);
            }
            world.stepSimulation(kFixed, 0);
        }
    }
};

void BM_PhysicsCrowd(benchmark::State& state) {
    const auto walkers = static_cast<int>(state.range(0));
    const auto fallers = static_cast<int>(state.range(1));
    Spent engineSpent;
    Spent rawSpent;
    double simulated = 0.0;
    long long allocationsPerStep = 0;
    int bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engineRun = std::make_unique<EngineRun>(walkers, fallers);
        auto raw = std::make_unique<RawRun>(engineRun->crowd);
        state.ResumeTiming();

        inTurns(*engineRun, *raw, engineSpent, rawSpent);
        simulated += kSimulated;

        state.PauseTiming();
        // Warmed up, the physics step on its own must not allocate.
        engine::physics::PhysicsWorld& physics = engineRun->runtime->physics();
        bodies = physics.stats().bodies;
        const long long before = allocations.load();
        for (int i = 0; i < 50; ++i) physics.step(kFixed);
        allocationsPerStep = (allocations.load() - before) / 50;
        raw.reset();
        engineRun.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = simulated / engineSpent.cpu;
    state.counters["vs_raw_bullet"] = engineSpent.cpu / rawSpent.cpu;
    state.counters["raw_x_real_time"] = simulated / rawSpent.cpu;
    // The same by the wall clock, which a busy machine slows down.
    state.counters["x_real_time_wall"] = simulated / engineSpent.wall;
    state.counters["vs_raw_bullet_wall"] = engineSpent.wall / rawSpent.wall;
    state.counters["sync_allocs_per_step"] = static_cast<double>(allocationsPerStep);
    state.counters["bodies"] = bodies;
    state.counters["triangles"] = static_cast<double>(static_cast<std::size_t>(walkers + fallers) *
                                                      person::triangleCount(engine::graphics::Detail::Low));
}

// ---------------------------------------------------------------- the floor

// The least Bullet does for a walking crowd: one kinematic box per walker,
// moved every step, in a world with the ground, as Bullet's world comes (it
// refreshes the resting ground's AABB every step, which ours skips: with our
// world settings this floor is about a fifth cheaper).
struct FloorRun {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{btVector3(0.275f, 0.9f, 0.175f)};
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btTransform> rest;
    double time = 0.0;

    explicit FloorRun(const Crowd& crowd) {
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape);
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(groundInfo));
        world.addRigidBody(bodies.back().get());
        for (const GameObject* walker : crowd.walkers) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &box);
            info.m_startWorldTransform =
                bt(walker->transform().position() + glm::vec3(0, 0.9f, 0), walker->transform().rotation());
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
            body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body);
            rest.push_back(info.m_startWorldTransform);
        }
    }

    ~FloorRun() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    Spent simulate(double seconds) {
        return measure([&] {
            for (double t = 0.0; t < seconds - 1e-9; t += kFixed) {
                time += kFixed;
                const btVector3 along(static_cast<float>(time) * 1.4f, 0, 0);
                for (std::size_t i = 0; i < rest.size(); ++i) {
                    btTransform pose = rest[i];
                    pose.setOrigin(pose.getOrigin() + along);
                    bodies[i + 1]->setWorldTransform(pose);
                }
                world.stepSimulation(kFixed, 0);
            }
        });
    }
};

void BM_WalkerVsFloor(benchmark::State& state) {
    const auto walkers = static_cast<int>(state.range(0));
    Spent engineSpent;
    Spent floorSpent;
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engineRun = std::make_unique<EngineRun>(walkers, 0);
        auto floor = std::make_unique<FloorRun>(engineRun->crowd);
        engineRun->simulate(0.5);  // warmed up: every walker on its way
        floor->simulate(0.5);
        state.ResumeTiming();

        inTurns(*engineRun, *floor, engineSpent, floorSpent);
        simulated += kSimulated;

        state.PauseTiming();
        floor.reset();
        engineRun.reset();
        state.ResumeTiming();
    }
    state.counters["walker_vs_floor"] = engineSpent.cpu / floorSpent.cpu;
    state.counters["walker_vs_floor_wall"] = engineSpent.wall / floorSpent.wall;
    const double steps = simulated / kFixed;
    state.counters["us_per_walker_step"] = engineSpent.cpu / steps / walkers * 1e6;
    state.counters["floor_us_per_walker_step"] = floorSpent.cpu / steps / walkers * 1e6;
}

BENCHMARK(BM_PhysicsCrowd)
    ->ArgNames({"walkers", "ragdolls"})
    ->Args({200, 30})
    ->Args({200, 100})
    ->Args({800, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WalkerVsFloor)
    ->ArgName("walkers")
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
