#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// Sets up the chosen level when the gameplay scene starts: activates its
// level object and puts the bull on that level's start point (the level
// object's first child). Also carries the HUD's pause button.
class MyGamePlay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Player;
    std::vector<engine::Ref<engine::GameObject>> Levels;

    void PauseButton();

    // The level object activated at start; empty before Start or without levels.
    engine::GameObject* activeLevel() const { return activeLevel_.get(); }
    // The level being played in the loaded scenes, if any.
    static engine::GameObject* playedLevel();

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> activeLevel_;
};

}  // namespace stampede
