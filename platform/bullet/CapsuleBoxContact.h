#pragma once

// Contacts between a capsule and a box, worked out directly. A ragdoll's
// limbs are capsules and the ground, walls and torsos are boxes, so nearly
// every contact of a fallen crowd is one of these, and Bullet finds each
// with its general convex search (GJK): about 7,000 instructions a pair a
// step, an eighth of the largest level's frame. A capsule is a segment
// grown by its radius, so the contact is the closest point between the
// segment and the box: a few clamps along a handful of stretches of the
// segment. It gives the contact GJK gives, one point a step, the same
// normal, point and depth (GJK rounds the box's edges by its 4 cm margin;
// here they are sharp). A segment that has sunk into the box has no closest
// point, and goes to Bullet's own search, which also measures how deep.
// docs/decisions.md, "A capsule's contact with a box is found directly".

#include <btBulletCollisionCommon.h>

namespace platform::bullet {

// Finds capsule-box contacts this way in `dispatcher`, in both orders; every
// world of ours has it from configureWorld (BulletSettings.h).
void useCapsuleBoxContacts(btCollisionDispatcher& dispatcher);

}  // namespace platform::bullet
