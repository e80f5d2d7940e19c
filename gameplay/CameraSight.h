#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

class LevelObstacles;

// Counts, over the whole run, the frames of play in which the camera it
// sits on sees the bull: in front of it, on screen, and with no block of the
// level between the two. The scripts read the share through `get`.
class CameraSight : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Bull;

    static inline int framesInPlay = 0;
    static inline int framesSeen = 0;
    // framesSeen / framesInPlay, 1 before any frame of play.
    static inline float seenShare = 1.0f;

protected:
    void LateUpdate() override;

private:
    engine::Ref<LevelObstacles> level_;
};

}  // namespace stampede
