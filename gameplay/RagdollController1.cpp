#include "gameplay/RagdollController1.h"

#include "engine/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Vectors.h"

namespace stampede {

void RagdollController1::Start() { rigidbodies = freezeBodies(gameObject()); }

void RagdollController1::ActivateRagdoll() { releaseBodies(rigidbodies); }

ENGINE_REGISTER(RagdollController1) {
    cls.base<engine::Behaviour>()
        .operation("ActivateRagdoll", &RagdollController1::ActivateRagdoll)
        .field("rigidbodies", &RagdollController1::rigidbodies);
}

}  // namespace stampede
