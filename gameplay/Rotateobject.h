#pragma once

#include "engine/Component.h"

namespace stampede {

// Spins a decor object about its own up axis at a constant speed, from a
// random starting angle so a row of them does not turn in step.
class Rotateobject : public engine::Behaviour {
public:
    // Degrees per second.
    float speed = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace stampede
