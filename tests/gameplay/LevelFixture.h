#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace stampede::test {

// A bare level scene: the game state controller with its save data store and
// the two result overlays, nothing else. Gameplay components are added by
// the test in `build`.
class LevelFixture : public EngineFixture {
protected:
    // Loads a scene with the level basics plus whatever `build` adds; Starts
    // run with the first frame.
    void loadLevel(const std::function<void()>& build);

    // Steps 1/60 s frames until game time reaches `seconds`.
    void runUntil(double seconds);

    int gamesEnded() const;
    bool winShown() const;
    bool lossShown() const;
};

}  // namespace stampede::test
