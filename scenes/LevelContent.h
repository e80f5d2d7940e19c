#pragma once

#include <cstddef>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// Builds a level's ground, blocks, decor, people and gate below the level
// object the first time it is activated, so the gameplay scene carries all
// its levels but loads only the one that is played.
class LevelContent : public engine::Behaviour {
public:
    // Index into levels::catalogue().
    std::size_t plan = 0;
    // The HUD label the level's enemy counter shows its count in.
    engine::Ref<engine::Text> remainingLabel;

protected:
    void Awake() override;
};

}  // namespace stampede
