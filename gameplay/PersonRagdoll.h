#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::physics {
class Rigidbody;
}

namespace stampede {

// Holds a person's ragdoll bodies frozen (moved by the walk) until
// ActivateRagdoll lets physics take them.
class PersonRagdoll : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::physics::Rigidbody>> rigidbodies;

    void ActivateRagdoll();

protected:
    void Start() override;
};

}  // namespace stampede
