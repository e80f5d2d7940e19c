#pragma once

namespace engine::physics {

// How AddForce's vector changes a body's velocity at the next step.
enum class ForceMode {
    Force,           // newtons, over one step: dv = F * dt / m
    Acceleration,    // over one step, whatever the mass: dv = a * dt
    Impulse,         // at once: dv = J / m
    VelocityChange,  // at once, whatever the mass: dv = v
};

}  // namespace engine::physics
