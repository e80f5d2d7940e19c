#pragma once

#include "engine/Component.h"

namespace stampede {

// Stand-in for the main-menu panels until they exist: one play button that
// plays the current mode's last selected level.
class MenuPlaceholder : public engine::Behaviour {
public:
    void PlayBtnClick();
};

}  // namespace stampede
