#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ObjectMemory.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/HandleTable.h"
#include "engine/physics/ParentFrames.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/WorldPoses.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::physics {

class Collider;
class Joint;
class Rigidbody;

// What the components hold: their entry in the world's tables.
using BodyHandle = Handle<struct WorldBodyTag>;
using ColliderHandle = Handle<struct WorldColliderTag>;
using JointHandle = Handle<struct WorldJointTag>;

// A body's speeds, as it moves in the step.
struct BodyMotion {
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

// The engine's side of the physics step. It owns every piece of physics
// state: which components are in the world, the backend's bodies and joints
// behind them, the forces waiting for the next step, the poses last written,
// and which trigger contacts began. The components are views: they keep
// their settings and a handle, and ask the world through it. One per
// runtime; the fixed step calls step().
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

    // Kinematic bodies that can touch something and moved colliders follow
    // their transforms, forces are applied, the backend steps, dynamic
    // bodies write their poses back, and the trigger contacts that began are
    // listed for delivery.
    void step(float seconds);
    // Off: the steps leave the world as it is (no motion, no contacts), and
    // forces asked for meanwhile wait for the next step that runs.
    bool autoSimulation() const { return autoSimulation_; }
    void setAutoSimulation(bool on) { autoSimulation_ = on; }
    const std::vector<TriggerContact>& contactsBegun() const { return begun_; }
    Stats stats() const;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // The running world, for a component holding `handle` into it: nothing
    // for an empty handle or once the runtime is gone.
    template <class Tag>
    static PhysicsWorld* holding(Handle<Tag> handle) {
        return handle.empty() ? nullptr : running();
    }

    // Used by the components. `add` gives an empty handle when the world
    // takes nothing in; a call with a handle that names nothing alive is
    // reported in the error log and changes nothing.
    BodyHandle add(Rigidbody& body);
    // The speeds the body had in the step, when it was in it: read in the
    // same visit that takes it out, as a level's unload removes thousands.
    std::optional<BodyMotion> remove(BodyHandle body);
    void settingsChanged(BodyHandle body);
    void kindChanged(BodyHandle body);
    bool isSimulated(BodyHandle body) const;
    glm::vec3 velocity(BodyHandle body) const;
    void setVelocity(BodyHandle body, const glm::vec3& velocity);
    glm::vec3 angularVelocity(BodyHandle body) const;
    void setAngularVelocity(BodyHandle body, const glm::vec3& velocity);
    void addForce(BodyHandle body, const glm::vec3& force, ForceMode mode);
    bool isSleeping(BodyHandle body) const;
    void setSleeping(BodyHandle body, bool sleeping);

    ColliderHandle add(Collider& collider);
    void remove(ColliderHandle collider);
    void shapeChanged(ColliderHandle collider);
    // The body whose shape the collider is part of, or that carries it.
    Rigidbody* attachedBody(ColliderHandle collider) const;

    JointHandle add(Joint& joint);
    void remove(JointHandle joint);
    void settingsChanged(JointHandle joint);

private:
    static PhysicsWorld* running();

    struct BodyRecord {
        Rigidbody* component = nullptr;
        BodyId id;  // in the backend, once built
        bool shapesDirty = true;
        std::uint32_t serial = 0;
        int depth = 0;  // in the hierarchy, taken when the write-back order is sorted
        // A level's unload frees thousands of these lists: they come from the
        // scene objects' pools.
        engine::ObjectVector<ColliderHandle> solids;
        engine::ObjectVector<ColliderHandle> triggers;
        engine::ObjectVector<JointHandle> joints;  // built against this body
        Pose written;
        bool leftOut = false;  // by the last step's sync, as a walking limb is
        glm::vec3 pendingForce{0.0f};
        glm::vec3 pendingAcceleration{0.0f};
        glm::vec3 pendingImpulse{0.0f};
        glm::vec3 pendingVelocityChange{0.0f};
    };
    struct ColliderRecord {
        Collider* component = nullptr;
        bool dirty = true;
        std::uint32_t serial = 0;
        BodyHandle attached;
        BodyId entry;  // its own backend entry: triggers and static solids
        int shapeIndex = 0;
        Pose written;
    };
    struct JointRecord {
        Joint* component = nullptr;
        BodyHandle own;  // the body on the joint's object, found when the world changes
        Pose frameA;
        Pose frameB;
        JointId id;  // in the backend, while built
        BodyHandle builtOwn;
        BodyHandle builtOther;
        BodyId builtA;
        BodyId builtB;
    };
    struct Owner {
        BodyHandle body;          // a body's compound of solid colliders
        ColliderHandle collider;  // a trigger or a static solid on its own
    };
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };

    BodyRecord* bodyRecord(BodyHandle body, const char* where);
    const BodyRecord* bodyRecord(BodyHandle body, const char* where) const;
    ColliderRecord* colliderRecord(ColliderHandle collider, const char* where);
    JointRecord* jointRecord(JointHandle joint, const char* where);
    // The rigid body in the step that owns an object's colliders: the
    // nearest one on the object or above it.
    BodyHandle bodyAbove(const GameObject& object) const;
    // The rigid body in the step that sits on the object itself, if any.
    BodyHandle bodyOn(const GameObject& object) const;
    // Walking limbs: kinematic, touching nothing, carrying no trigger. Their
    // poses matter to nobody until they are freed.
    bool needsSync(const BodyRecord& body) const;
    bool ready();
    void rebuild();
    void rebuildBody(BodyHandle handle, BodyRecord& body);
    void rebuildEntry(ColliderHandle handle, ColliderRecord& collider);
    void dropBody(BodyRecord& body);
    void dropEntry(ColliderRecord& collider);
    void syncPose(BodyRecord& body);
    void syncIn(float seconds);
    void syncJoints();
    void dropJoint(JointHandle handle, JointRecord& joint);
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

    HandleTable<BodyRecord, WorldBodyTag> bodies_;
    HandleTable<ColliderRecord, WorldColliderTag> colliders_;
    HandleTable<JointRecord, WorldJointTag> joints_;
    std::vector<Owner> owners_;  // by backend body slot
    bool structureDirty_ = false;
    bool orderDirty_ = false;
    // Joints are built and dropped only when a body comes, goes or changes
    // kind, or a joint changes: a walking crowd's joints are not looked at.
    bool jointsDirty_ = false;
    // Bodies whose poses are read each step, in the order of bodies_;
    // walking limbs are left out.
    bool syncDirty_ = false;
    std::vector<BodyHandle> synced_;
    std::vector<BodyHandle> writeOrder_;  // dynamic bodies, parents first

    std::vector<Overlap> overlaps_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<TriggerContact> begun_;
    std::vector<ShapeDesc> shapeScratch_;
    WorldPoses poses_;
    ParentFrames frames_;  // the write-back's parents
};

}  // namespace engine::physics
