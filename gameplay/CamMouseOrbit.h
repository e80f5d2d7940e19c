#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// An orbit camera: circles `target` with the pointer, zooms with the scroll
// wheel; the secondary button pauses it and frees the pointer.
class CamMouseOrbit : public engine::Behaviour {
public:
    float x = 0.0f;
    float y = 0.0f;
    float dist = 0.0f;
    bool locked = false;
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float xSpeed = 5.0f;
    float ySpeed = 2.5f;
    float distSpeed = 10.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distMinLimit = 5.0f;
    float distMaxLimit = 50.0f;
    float orbitDamping = 4.0f;
    float distDamping = 4.0f;

    // `angle` brought into [min, max] by whole turns; when no turn fits, the
    // nearer limit, judged in double precision.
    static float ClampAngle(float angle, float min, float max);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void applyPointerLock() const;
};

}  // namespace stampede
