#include "gameplay/RagdollController1.h"

#include "engine/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Vectors.h"

namespace stampede {

void RagdollController1::Start() {
    rigidbodies.clear();
    for (auto* body : bodiesOf(gameObject())) {
        body->setIsKinematic(true);
        rigidbodies.emplace_back(body);
    }
}

void RagdollController1::ActivateRagdoll() {
    for (const auto& body : rigidbodies) {
        if (body) body->setIsKinematic(false);
    }
}

ENGINE_REGISTER(RagdollController1) {
    cls.base<engine::Behaviour>()
        .operation("ActivateRagdoll", &RagdollController1::ActivateRagdoll)
        .field("rigidbodies", &RagdollController1::rigidbodies);
}

}  // namespace stampede
