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
    // High and far enough back to see the street ahead and the people in it.
    float distance = 11.0f;
    float height = 7.5f;
    // The camera looks at a point this high above the bull's feet and this
    // far ahead of it, so the way ahead fills the view.
    float lookHeight = 1.2f;
    float lookAhead = 3.0f;
    // Never closer to the bull than this: pulled in by a wall, it rises instead.
    float minimumDistance = 4.5f;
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
