#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

class LevelObstacles;

// Follows the bull from behind and above, easing after it so turns read
// well, and pulls in closer whenever a wall would come between the two.
class ChaseCamera : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.5f;
    // The point on the bull the camera looks at, above its feet.
    float lookHeight = 1.5f;
    // How quickly the camera catches up, per second.
    float followSharpness = 4.0f;
    // Kept between the camera and any wall.
    float wallMargin = 0.4f;

    // Where the camera may stand on the way from `look` to `wanted`: short
    // of the first block in between, and inside the ground's fence.
    // A jolt of `strength` metres that dies away within a third of a second.
    void shake(float strength);

    static glm::vec3 clearOfWalls(const LevelObstacles& level, const glm::vec3& look, const glm::vec3& wanted,
                                  float margin);

protected:
    void LateUpdate() override;

private:
    engine::Ref<LevelObstacles> level_;
    bool placed_ = false;
    float shake_ = 0.0f;
    float shakeTime_ = 0.0f;
};

}  // namespace stampede
