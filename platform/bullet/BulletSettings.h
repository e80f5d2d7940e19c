#pragma once

// Bullet's library-wide settings and the solver settings every world of ours
// uses, in one place. Bullet keeps some settings in globals shared by every
// world in the process, so they are set here once, before the first world
// steps, and nowhere else.

class btDiscreteDynamicsWorld;

namespace platform::bullet {

// Bullet's memory (bodies, shapes, joints) comes from the pools scene
// objects use (engine/ObjectMemory.h), from before main: a level's
// unload frees thousands of bodies at once, and on the general heap those
// frees merge with their neighbours and sweep its small free blocks.

// Ragdolls of loosely limited joints settle as well with six solver passes
// as with Bullet's ten, and the solver is most of a crowd's step.
inline constexpr int kSolverIterations = 6;

// Sets Bullet's globals, once per process (later calls do nothing):
// - gDeactivationTime 0.5 s: a body slower than Bullet's thresholds for half
//   a second sleeps (Bullet's default waits two), so a knocked-over person
//   lies still at once and then costs nothing.
void applyLibrarySettings();

// Sets up a world of ours: gravity, the solver passes above, capsule-box
// contacts found directly (CapsuleBoxContact.h), and AABBs refreshed each
// step only for awake bodies (Bullet refreshes every body's by default,
// resting and static ones too, though only awake ones move; a resting body
// moved by hand must then be refreshed by whoever moves it).
void configureWorld(btDiscreteDynamicsWorld& world);

}  // namespace platform::bullet
