#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

class LevelObstacles;

// Follows the bull from behind and above. It swings round after the bull's
// heading with a lag, so a turn on the spot or a reversal never snaps the
// view, frames the nearest people still standing by easing its look point
// and its distance, and never comes closer to the bull than
// `minimumDistance`. Blocks in between are faded (PropFade), not avoided;
// the camera only steps out of a block it would stand in.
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
    // Never closer to the bull than this: pushed by a bull backing into it,
    // the camera gives way; pulled in by a wall, it rises instead.
    float minimumDistance = 4.5f;
    // How quickly the camera catches up with the bull's position, per second.
    float followSharpness = 4.0f;
    // About how long, in seconds, the camera takes to swing round behind a
    // bull that turned.
    float turnLag = 0.45f;
    // Kept between the camera and any wall.
    float wallMargin = 0.4f;
    // How far out beyond the ground's fence the camera may hang: from there,
    // looking down at the bull, it still sees only ground at the bottom of
    // the view, and a bull starting by the fence is not seen from right above.
    float fenceOverhang = 3.0f;
    // Framing: up to `framedPeople` of the standing people within
    // `framingReach` metres of the bull. The look point moves towards them by
    // at most `maxLookShift` metres, so the bull stays near the middle, and
    // the camera backs off and rises, by at most `maxWiden` of its distance,
    // when they are spread wider than `framingSpread` around that point.
    int framedPeople = 3;
    float framingReach = 22.0f;
    float maxLookShift = 3.0f;
    float framingSpread = 8.0f;
    float maxWiden = 0.45f;
    // How quickly the framing follows a change of the people framed, per second.
    float framingSharpness = 1.5f;

    // A jolt of `strength` metres that dies away within a third of a second.
    void shake(float strength);

    // Where the camera may stand on the way from `look` to `wanted`: no
    // further than `overhang` beyond the ground's fence and out of any block
    // (grown by `margin`) that `wanted` lies in, brought forward along the
    // way to just short of them.
    static glm::vec3 clearOfWalls(const LevelObstacles& level, const glm::vec3& look, const glm::vec3& wanted,
                                  float margin, float overhang);

protected:
    void LateUpdate() override;

private:
    struct Framing {
        glm::vec3 shift{0.0f};
        float widen = 1.0f;
    };
    Framing framing(const glm::vec3& bull) const;
    void followHeading(float heading, float dt);

    engine::Ref<LevelObstacles> level_;
    bool placed_ = false;
    glm::vec3 pivot_{0.0f};
    float yaw_ = 0.0f;  // degrees, as the bull's: 0 faces +z
    float yawSpeed_ = 0.0f;
    Framing framed_;
    float shake_ = 0.0f;
    float shakeTime_ = 0.0f;
};

}  // namespace stampede
