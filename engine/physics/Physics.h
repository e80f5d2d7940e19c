#pragma once

namespace engine::physics {

// The game's switches of the running physics world.
struct Physics {
    // Whether the fixed steps move the world; a paused level turns it off.
    static bool autoSimulation();
    static void setAutoSimulation(bool on);
};

}  // namespace engine::physics
