#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// Counts, over the whole run, the frames of play in which the camera it
// sits on sees the bull: in front of it, on screen, and with no block of the
// level between the two that is drawn more than half opaque (a block the
// camera's PropFade has faded shows the bull through it). The scripts read
// the share through `get`.
class CameraSight : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Bull;

    static inline int framesInPlay = 0;
    static inline int framesSeen = 0;
    // framesSeen / framesInPlay, 1 before any frame of play.
    static inline float seenShare = 1.0f;

protected:
    void LateUpdate() override;
};

}  // namespace stampede
