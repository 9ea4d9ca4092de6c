#pragma once

#include "engine/Math.h"

namespace engine {

/// The angle, in degrees counter-clockwise on screen, at which a sprite on an entity with world
/// rotation `rotation` is drawn. The rule:
///   - take the entity's up axis (rotation × +y) and drop its z: the up vector projected on the
///     screen plane (x, y);
///   - the angle is atan2 of that vector measured from screen up: atan2(-up.x, up.y), so a turn of
///     +90° about z (up pointing to world -x) draws at +90°;
///   - when the projected up is (almost) zero long (the entity is tipped to face along z), take
///     the projected right axis (rotation × +x) instead and measure it from screen right:
///     atan2(right.y, right.x).
/// Turns out of the screen plane only turn the sprite; they do not squash it.
float ScreenAngleDegrees(Quat rotation);

}  // namespace engine
