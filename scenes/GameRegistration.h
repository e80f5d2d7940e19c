#pragma once

namespace stampede {

// Describes every component class of the game (core/, ads/, audio/,
// gameplay/, ui/, scenes/) and its enumerations to the registry under their
// designed names, with their process-wide resets. Called after
// engine::registerEngine() and sdk::registerSdk(), before the first scene is
// built. Running it again changes nothing.
void registerGame();

}  // namespace stampede
