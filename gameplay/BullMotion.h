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
// hard, and turns only while moving, less sharply at full gallop. Pure
// state, so it can be tuned and tested without a scene.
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

    // State.
    glm::vec2 position{0.0f};
    float yaw = 0.0f;  // degrees about +y; 0 faces +z
    float speed = 0.0f;
    float steer = 0.0f;

    void step(const Steering& input, float dt);
    glm::vec2 forward() const;
    // Turns a blocked move into a slide along the obstacle and loses the
    // speed that went into it.
    void collide(glm::vec2 resolvedPosition, glm::vec2 attemptedPosition);
    // A step on the level's ground: out of any block it ran into, sliding
    // along it.
    void stepAmong(const Steering& input, float dt, const LevelObstacles& level, float radius);
};

}  // namespace stampede
