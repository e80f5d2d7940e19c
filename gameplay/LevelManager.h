#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// Only activates the chosen level object, for scenes that need no bull.
class LevelManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Levels;

protected:
    void Start() override;
};

}  // namespace stampede
