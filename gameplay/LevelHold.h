#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// While the game is paused nothing of the level moves: the objects it holds
// (the bull, the levels with their people) stand still with their timers,
// and the physics world stops; a resume goes on from where they stood. The
// HUD, the overlays, the sounds and the ads carry on as they are.
//
// It follows the game status rather than its events, which keep their
// designed subscribers. Put it in the scene before the objects it holds, so
// each frame it looks before any of them moves, and outside them.
class LevelHold : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;

    bool holding() const { return holding_; }

protected:
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

private:
    void follow();
    void hold(bool on);

    bool holding_ = false;
};

}  // namespace stampede
