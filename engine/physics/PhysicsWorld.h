#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/WorldPoses.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::physics {

class Collider;
class Joint;
class Rigidbody;

// The engine's side of the physics step: which components are in the world,
// keeping the backend's bodies in step with the transforms, and which
// trigger contacts began. One per runtime; the fixed step calls step().
class PhysicsWorld {
public:
    // Without a backend nothing is simulated and the first body or collider
    // says so in the error log.
    explicit PhysicsWorld(std::unique_ptr<PhysicsBackend> backend);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    struct TriggerContact {
        Collider* a;
        Collider* b;
    };

    struct Stats {
        int bodies = 0;     // rigid bodies being simulated
        int colliders = 0;  // enabled colliders on active objects
        int contacts = 0;   // touching pairs in the last step
        int triggerContacts = 0;
    };

    // Kinematic bodies and moved colliders follow their transforms, forces
    // are applied, the backend steps, dynamic bodies write their poses back,
    // and the trigger contacts that began are listed for delivery.
    void step(float seconds);
    // Off: the steps leave the world as it is (no motion, no contacts), and
    // forces asked for meanwhile wait for the next step that runs.
    bool autoSimulation() const { return autoSimulation_; }
    void setAutoSimulation(bool on) { autoSimulation_ = on; }
    const std::vector<TriggerContact>& contactsBegun() const { return begun_; }
    Stats stats() const;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // Used by the components.
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void settingsChanged(Rigidbody& body);
    void kindChanged(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void shapeChanged(Collider& collider);
    void add(Joint& joint);
    void remove(Joint& joint);
    void settingsChanged(Joint& joint);
    PhysicsBackend* backend() const { return backend_.get(); }

private:
    struct Owner {
        Rigidbody* body = nullptr;     // a body's compound of solid colliders
        Collider* collider = nullptr;  // a trigger or a static solid on its own
    };
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };

    // The rigid body in the step that owns an object's colliders: the
    // nearest one on the object or above it.
    static Rigidbody* bodyAbove(const GameObject& object);
    // The rigid body in the step that sits on the object itself, if any.
    static Rigidbody* registeredBodyOn(const GameObject& object);
    bool ready();
    void rebuild();
    void rebuildBody(Rigidbody& body);
    void rebuildEntry(Collider& collider);
    void dropBody(Rigidbody& body);
    void dropEntry(Collider& collider);
    void dropJointsOf(BodyId id);
    void syncIn(float seconds);
    void syncJoints();
    void buildJoint(Joint& joint);
    void dropJoint(Joint& joint);
    void writeBack();
    void collectContacts();
    Collider* colliderAt(BodyId id, int shape) const;
    void setOwner(BodyId id, Owner owner);
    void forgetPairsOf(const Collider& collider);

    std::unique_ptr<PhysicsBackend> backend_;
    bool warned_ = false;
    bool autoSimulation_ = true;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t nextSerial_ = 1;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    std::vector<Owner> owners_;  // by backend body id
    bool structureDirty_ = false;
    bool orderDirty_ = false;
    std::vector<Rigidbody*> writeOrder_;  // dynamic bodies, parents first

    std::vector<Overlap> overlaps_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<TriggerContact> begun_;
    std::vector<ShapeDesc> shapeScratch_;
    WorldPoses poses_;
};

}  // namespace engine::physics
