#pragma once

#include "engine/physics/Collider.h"
#include "engine/settings/Settings.h"

namespace engine {

/// A disc. Under an uneven scale the radius grows with the larger of the two scale factors.
class CircleCollider : public Collider {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "CircleCollider";

    /// Setting: the radius in the entity's units; must be above zero.
    float Radius = 0.5f;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field<CircleCollider, bool>("IsTrigger", &CircleCollider::IsTrigger),
                      Field<CircleCollider, Vec2>("Offset", &CircleCollider::Offset),
                      Field<CircleCollider, bool>("PassThrough", &CircleCollider::PassThrough),
                      Field<CircleCollider, Vec2>("OneWay", &CircleCollider::OneWay),
                      Field<CircleCollider, float>("Friction", &CircleCollider::Friction),
                      Field("Radius", &CircleCollider::Radius));
    }

    /// See Collider::BuildShapes.
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
