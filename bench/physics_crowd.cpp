// A level's worth of physics: 200 people walking their paths (kinematic
// rigs, animated) and 30 knocked over and falling as ragdolls, with the
// engine's frame loop around them, against the same bodies stepped by raw
// Bullet alone.
//
// Counters:
//   x_real_time        simulated seconds per second of the thread's CPU time
//                      (one core's worth; *_wall: by the wall clock)
//   vs_raw_bullet      engine CPU time over raw Bullet's for the same seconds
//   sync_allocs_per_step  heap allocations per physics step (pose sync in,
//                      the step, pose write-back, contacts) once warmed up
//   bodies, triangles  what was simulated and what a renderer would draw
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
#include "platform/bullet/BulletPhysics.h"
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

constexpr int kWalkers = 200;
constexpr int kFallers = 30;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kFixed = 0.02f;
constexpr double kSimulated = 3.0;  // seconds per measured run: a fall and its settling

// The level: a ground, walkers on square loops in a grid, fallers beside them.
struct Crowd {
    std::vector<GameObject*> walkers;
    std::vector<GameObject*> fallers;

    void build() {
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.AddComponent<engine::physics::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
        for (int i = 0; i < kWalkers; ++i) {
            const glm::vec3 at(static_cast<float>(i % 20) * 4.0f - 40.0f, 0.0f,
                               static_cast<float>(i / 20) * 4.0f);
            person::Blueprint blueprint;
            blueprint.position = at;
            blueprint.path = {at, at + glm::vec3(3, 0, 0), at + glm::vec3(3, 0, 3), at + glm::vec3(0, 0, 3)};
            walkers.push_back(&person::build(blueprint));
        }
        for (int i = 0; i < kFallers; ++i) {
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

    EngineRun() {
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

// The same bodies, shapes, masses and joints, made straight in Bullet from a
// built crowd, under the same rules as the game's world: a walker's parts
// touch nothing (only its root's box is in the world, moved along its first
// side as the path follower would), and a ragdoll's parts never meet each
// other.
struct RawRun {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    struct Walking {
        btRigidBody* body;
        btTransform rest;
    };
    std::vector<Walking> walking;
    double time = 0.0;

    btRigidBody* add(const engine::GameObject& object, const Rigidbody& source, bool dynamic) {
        // One shape, placed at its centre, as the engine's backend does.
        btVector3 offset(0, 0, 0);
        float thinnest = 0.05f;
        const auto* box = object.GetComponent<engine::physics::BoxCollider>();
        if (box != nullptr && box->enabled()) {
            shapes.push_back(std::make_unique<btBoxShape>(bt(box->size() * 0.5f)));
            thinnest = std::min({box->size().x, box->size().y, box->size().z}) * 0.5f;
            offset = bt(box->center());
        } else if (const auto* sphere = object.GetComponent<engine::physics::SphereCollider>()) {
            shapes.push_back(std::make_unique<btSphereShape>(sphere->radius()));
            thinnest = sphere->radius();
            offset = bt(sphere->center());
        } else if (const auto* capsule = object.GetComponent<engine::physics::CapsuleCollider>()) {
            shapes.push_back(std::make_unique<btCapsuleShape>(capsule->radius(),
                                                              capsule->height() - 2 * capsule->radius()));
            offset = bt(capsule->center());
            thinnest = capsule->radius();
        } else {
            shapes.push_back(std::make_unique<btSphereShape>(0.05f));
        }
        btCollisionShape* shape = shapes.back().get();
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(source.mass(), inertia);
        const btTransform pose =
            btTransform(bt(object.transform().rotation()), bt(object.transform().position())) *
            btTransform(btQuaternion::getIdentity(), offset);
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? source.mass() : 0.0f, nullptr, shape,
                                                      inertia);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        if (!dynamic) {
            body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            // Kinematic parts only meet dynamic ones, as in the game.
            world.addRigidBody(body, 2, 1);
        } else {
            body->setCcdMotionThreshold(thinnest * 2.0f);  // swept as the engine's bodies are
            body->setCcdSweptSphereRadius(thinnest * 0.8f);
            world.addRigidBody(body, 1, 1 | 2 | 4);
        }
        return body;
    }

    explicit RawRun(const Crowd& crowd) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 6;  // as the game's world, so both do the same work
        auto groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, groundShape.get());
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        shapes.push_back(std::move(groundShape));
        bodies.push_back(std::make_unique<btRigidBody>(groundInfo));
        world.addRigidBody(bodies.back().get(), 4, 1);

        for (const GameObject* walker : crowd.walkers) {
            btRigidBody* body = add(*walker, *walker->GetComponent<Rigidbody>(), false);
            walking.push_back({body, body->getWorldTransform()});
        }
        for (const GameObject* faller : crowd.fallers) {
            std::vector<std::pair<const Rigidbody*, btRigidBody*>> made;
            for (const Rigidbody* source : person::bodies(*faller)) {
                btRigidBody* body = add(source->gameObject(), *source, true);
                body->applyCentralImpulse(bt(faller->transform().forward() * 10.0f));
                for (const auto& [other, otherBody] : made) body->setIgnoreCollisionCheck(otherBody, true);
                made.push_back({source, body});
            }
            for (const auto& [source, body] : made) {
                const auto* joint = source->gameObject().GetComponent<engine::physics::Joint>();
                if (joint == nullptr) continue;
                btRigidBody* other = nullptr;
                for (const auto& [s, b] : made) {
                    if (s == joint->connectedBody()) other = b;
                }
                if (other == nullptr) continue;
                const btTransform jointWorld(bt(source->transform().rotation()),
                                             bt(source->transform().TransformPoint(joint->anchor())));
                const btTransform inA = body->getWorldTransform().inverse() * jointWorld;
                const btTransform inB = other->getWorldTransform().inverse() * jointWorld;
                std::unique_ptr<btTypedConstraint> constraint;
                if (dynamic_cast<const engine::physics::HingeJoint*>(joint) != nullptr) {
                    auto hinge = std::make_unique<btHingeConstraint>(*body, *other, inA, inB, false);
                    hinge->setLimit(-2.0f, 0.0f);
                    constraint = std::move(hinge);
                } else {
                    auto cone = std::make_unique<btConeTwistConstraint>(*body, *other, inA, inB);
                    cone->setLimit(0.5f, 1.0f, 0.5f);
                    constraint = std::move(cone);
                }
                world.addConstraint(constraint.get(), true);
                joints.push_back(std::move(constraint));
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
    Spent engineSpent;
    Spent rawSpent;
    double simulated = 0.0;
    long long allocationsPerStep = 0;
    int bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engineRun = std::make_unique<EngineRun>();
        auto raw = std::make_unique<RawRun>(engineRun->crowd);
        state.ResumeTiming();

        engineSpent += engineRun->simulate(kSimulated);
        rawSpent += raw->simulate(kSimulated);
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
    state.counters["triangles"] =
        static_cast<double>((kWalkers + kFallers) * person::triangleCount(engine::graphics::Detail::Low));
}

BENCHMARK(BM_PhysicsCrowd)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

STAMPEDE_BENCHMARK_MAIN();
