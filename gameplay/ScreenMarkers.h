#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "gameplay/HudProjection.h"

namespace stampede {

// The people's markers. On the HUD, drawn over the world so walls never hide
// them: a red pointer over every runner still on its feet, and at the edge
// of the HUD's free area an arrow towards each runner out of sight and, once
// only a few are left, towards everyone still standing (or a pointer over
// one a wall hides). In the world, each person's own marker shows only while
// the camera can see the person, so markers never float over walls.
class ScreenMarkers : public engine::Behaviour {
public:
    // With this many people standing or fewer, each gets an edge arrow.
    static constexpr int kFewLeft = 3;

    // Labels reused each frame; unused ones are blanked.
    std::vector<engine::Ref<engine::Text>> Labels;

    // The edge arrow for a point at `anchor` (a HUD anchor, outside `box`
    // when off screen): where it goes, on the edge of `box` along the line
    // from the box's middle, and its glyph.
    struct EdgeArrow {
        glm::vec2 at;
        const char* glyph;
    };
    static EdgeArrow edgeArrow(glm::vec2 anchor, const AnchorBox& box);

protected:
    void LateUpdate() override;
};

}  // namespace stampede
