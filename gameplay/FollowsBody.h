#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// A hit's decoration (the dust, the ring of stars, the hat) stays with the
// knocked person's body as the ragdoll flies and lands, at the height it was
// made at, and is drawn only while the camera sees the body: it never hangs
// in the air where the hit was, nor shows over a wall.
class FollowsBody : public engine::Behaviour {
public:
    // The ragdoll's body; without one the decoration stays where it was made.
    engine::Ref<engine::GameObject> Body;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float height_ = 0.0f;
};

}  // namespace stampede
