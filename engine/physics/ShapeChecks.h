#pragma once

#include <span>
#include <string>

#include "engine/Math.h"

namespace engine {

/// Why `points` cannot be a convex polygon shape, or "" when they can. The shared test behind
/// PolygonCollider::CheckPoints and the box and capsule shapes.
std::string CheckConvexPolygon(std::span<const Vec2> points, int maxPoints);

/// Why `points` cannot be a chain of segments, or "" when they can.
std::string CheckChain(std::span<const Vec2> points);

/// The shortest length Box2D keeps apart; closer corners melt into one.
float ShortestShapeLength();

}  // namespace engine
