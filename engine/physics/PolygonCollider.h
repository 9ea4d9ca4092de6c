#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/settings/Settings.h"

namespace engine {

/// A convex polygon of 3 to 8 corners, in either winding.
class PolygonCollider : public Collider {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "PolygonCollider";

    /// The most corners a polygon shape can have (Box2D's limit).
    static constexpr int kMaxPoints = 8;

    /// Setting: the corners in the entity's units, relative to Offset.
    std::vector<Vec2> Points;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field<PolygonCollider, bool>("IsTrigger", &PolygonCollider::IsTrigger),
                      Field<PolygonCollider, Vec2>("Offset", &PolygonCollider::Offset),
                      Field<PolygonCollider, bool>("PassThrough", &PolygonCollider::PassThrough),
                      Field<PolygonCollider, Vec2>("OneWay", &PolygonCollider::OneWay),
                      Field<PolygonCollider, float>("Friction", &PolygonCollider::Friction),
                      Field("Points", &PolygonCollider::Points));
    }

    /// Why `points` cannot make a polygon shape (too few or too many, corners too close
    /// together, no area, not convex), or "" when they can. Scene loading uses it to reject a
    /// bad Points field; building checks the scaled points again.
    static std::string CheckPoints(std::span<const Vec2> points);

    /// See Collider::BuildShapes.
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
