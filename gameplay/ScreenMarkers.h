#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// Markers on the HUD, drawn over the world so walls never hide them: a red
// pointer over every runner still on its feet, and at the screen's edge an
// arrow towards each runner out of sight and, once only a few are left,
// towards everyone still standing.
class ScreenMarkers : public engine::Behaviour {
public:
    // With this many people standing or fewer, each gets an edge arrow.
    static constexpr int kFewLeft = 3;

    // Labels reused each frame; unused ones are blanked.
    std::vector<engine::Ref<engine::Text>> Labels;

    // The edge arrow for a point at `anchor` (HUD anchor, off screen when
    // outside 0..1): where it goes, inside the edge, and its glyph.
    struct EdgeArrow {
        float x, y;
        const char* glyph;
    };
    static EdgeArrow edgeArrow(float anchorX, float anchorY);

protected:
    void LateUpdate() override;
};

}  // namespace stampede
