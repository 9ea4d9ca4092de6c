#pragma once

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/Math.h"

namespace engine {

class Collider;

/// Our 2D vector as Box2D's.
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
/// Box2D's 2D vector as ours.
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// The collider a fixture was made for (fixtures made by this layer always have one).
inline Collider* ColliderOf(b2Fixture& fixture) { return reinterpret_cast<Collider*>(fixture.GetUserData().pointer); }

/// The turn of `rotation` about the world z axis in radians, read from where it sends the up
/// axis. A mirror turn about the vertical axis (180 degrees about y, a sprite facing left)
/// therefore reads as no turn at all.
float ZAngle(Quat rotation);

/// `rotation` turned further about the world z axis so that its ZAngle becomes `angle`;
/// whatever turn it has about x and y is kept.
Quat WithZAngle(Quat rotation, float angle);

}  // namespace engine
