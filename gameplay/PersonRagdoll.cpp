#include "gameplay/PersonRagdoll.h"

#include "engine/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Vectors.h"

namespace stampede {

void PersonRagdoll::Start() { rigidbodies = freezeBodies(gameObject()); }

void PersonRagdoll::ActivateRagdoll() { releaseBodies(rigidbodies); }

ENGINE_REGISTER_AS(PersonRagdoll, "RagdollController1") {
    cls.base<engine::Behaviour>()
        .operation("ActivateRagdoll", &PersonRagdoll::ActivateRagdoll)
        .field("rigidbodies", &PersonRagdoll::rigidbodies);
}

}  // namespace stampede
