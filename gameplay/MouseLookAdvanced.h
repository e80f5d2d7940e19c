#pragma once

#include "engine/Component.h"

namespace stampede {

// A free-flying camera for looking around a level: the pointer turns it, the
// movement axes fly it, Space and Left Shift rise and sink, the scroll wheel
// jumps along the view. The secondary button frees or captures the pointer.
class MouseLookAdvanced : public engine::Behaviour {
public:
    float sensitivityX = 5.0f;
    float sensitivityY = 5.0f;
    // Declared yaw limits; the yaw turns freely.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -90.0f;
    float maximumY = 90.0f;
    float smoothSpeed = 20.0f;
    float verticalAcceleration = 0.0f;
    float rotationX = 0.0f;
    float smoothRotationX = 0.0f;
    float rotationY = 0.0f;
    float smoothRotationY = 0.0f;
    float Speed = 100.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace stampede
