#pragma once

#include <span>

#include "engine/Math.h"

namespace engine {

/// Takes the pieces of a collision shape while a collider builds it. Points are in world units
/// in the collider's entity frame: relative to the entity's origin, along its axes, with the
/// size of its scale already applied by the collider (see Scale). The sink turns, mirrors and
/// places them on the physics body.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    /// The size of the entity's scale along x and y (never negative; mirroring is the sink's job).
    virtual Vec2 Scale() const = 0;
    /// A solid disc.
    virtual void AddCircle(Vec2 center, float radius) = 0;
    /// A convex polygon of 3 to 8 points, in either winding; the caller has checked them.
    virtual void AddPolygon(std::span<const Vec2> points) = 0;
    /// A two-sided segment.
    virtual void AddEdge(Vec2 from, Vec2 to) = 0;
};

}  // namespace engine
