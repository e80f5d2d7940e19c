#pragma once

#include <glm/vec2.hpp>

namespace stampede {

class LevelObstacles;

// The two controls of the bull, each in [-1, 1]: throttle forward (back to
// brake, then reverse) and steering (positive turns right).
struct Steering {
    float throttle = 0.0f;
    float steer = 0.0f;
};

// How the bull moves on the ground: it gathers speed, carries it, brakes
// hard, turns on the spot and more freely at a trot, less sharply at full
// gallop, and charges in short bursts. Pure state, so it can be tuned and
// tested without a scene.
struct BullMotion {
    // Tuning, in metres, seconds and degrees.
    float acceleration = 14.0f;
    float brakeDeceleration = 28.0f;
    float coastDeceleration = 5.0f;
    float topSpeed = 13.0f;
    float reverseSpeed = 4.0f;
    float turnRate = 150.0f;
    // How fast the steering follows the stick, per second: the bull's weight.
    float steerResponse = 6.0f;
    // Fraction of the turn rate lost at top speed.
    float gallopStiffness = 0.4f;
    // Fraction of the turn rate left at a standstill: it turns on the spot.
    float spotTurn = 0.7f;
    // A contact this square-on (the cosine to the wall's normal) or more
    // stops the bull; anything shallower turns it along the wall.
    float headOn = 0.95f;
    // The charge: a burst of speed, then a rest before the next one.
    float chargeSeconds = 0.7f;
    float chargeCooldown = 2.5f;
    float chargeTopSpeed = 20.0f;
    float chargeAcceleration = 45.0f;

    // State.
    glm::vec2 position{0.0f};
    float yaw = 0.0f;  // degrees about +y; 0 faces +z
    float speed = 0.0f;
    float steer = 0.0f;
    float chargeLeft = 0.0f;  // seconds of the running charge
    float restLeft = 0.0f;    // seconds until the next charge may start

    void step(const Steering& input, float dt);
    // Starts a charge unless one runs or the bull still rests; true when it started.
    bool charge();
    bool charging() const { return chargeLeft > 0.0f; }
    glm::vec2 forward() const;
    // Turns a blocked move into a slide along the obstacle: only the
    // velocity into it is lost.
    void collide(glm::vec2 resolvedPosition, glm::vec2 attemptedPosition);
    // A step on the level's ground: out of any block it ran into, sliding
    // along it.
    void stepAmong(const Steering& input, float dt, const LevelObstacles& level, float radius);
};

}  // namespace stampede
