#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/settings/Settings.h"

namespace engine {

/// An open chain of two-sided segments (ground lines, walls); it has no inside.
class EdgeCollider : public Collider {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "EdgeCollider";

    /// Setting: the chain's points in the entity's units, relative to Offset; at least two,
    /// with no two neighbours in the same place.
    std::vector<Vec2> Points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field<EdgeCollider, bool>("IsTrigger", &EdgeCollider::IsTrigger),
                      Field<EdgeCollider, Vec2>("Offset", &EdgeCollider::Offset),
                      Field<EdgeCollider, bool>("PassThrough", &EdgeCollider::PassThrough),
                      Field<EdgeCollider, Vec2>("OneWay", &EdgeCollider::OneWay),
                      Field<EdgeCollider, float>("Friction", &EdgeCollider::Friction),
                      Field("Points", &EdgeCollider::Points));
    }

    /// Why `points` cannot make a chain, or "" when they can.
    static std::string CheckPoints(std::span<const Vec2> points);

    /// See Collider::BuildShapes.
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
