#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace stampede {

class MyGamePlay;

// The 3D side of the gameplay scene: every level object (inactive; the
// level set-up activates the chosen one), the bull, the chase camera with a
// free-look camera behind F1, and the sun. Fills `game`'s Player and Levels.
//
//   Level0 .. Level9     LevelContent (builds the level when first activated)
//     StartPoint         the bull's start: first child
//   Bull                 BullController, BullTextureController, kinematic Rigidbody, BoxCollider
//     HitVolume          trigger BoxCollider tagged "BullHit"
//     Dust, Stars        ParticleSystem: a hit's bursts
//   MainCamera           Camera, ChaseCamera, PropFade, CameraSight, FreeLookSwitch
//   FreeLookCamera       Camera, MouseLookAdvanced (inactive)
//   Sun                  Light
void buildGameplayWorld(MyGamePlay& game, engine::Text& remainingLabel, engine::Text& gateLabel);

}  // namespace stampede
