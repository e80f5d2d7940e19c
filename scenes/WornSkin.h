#pragma once

#include "engine/Component.h"

namespace stampede {

// Scene glue of the inventory: when the player leaves for a level, the skin
// saved as selected (always an owned one; a locked skin is only ever
// previewed) becomes the skin the bull wears.
class WornSkin : public engine::Behaviour {
public:
    void WearSelectedSkin();
};

}  // namespace stampede
