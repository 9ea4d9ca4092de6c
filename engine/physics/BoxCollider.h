#pragma once

#include "engine/physics/Collider.h"
#include "engine/settings/Settings.h"

namespace engine {

/// A rectangle along the entity's axes.
class BoxCollider : public Collider {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "BoxCollider";

    /// Setting: width and height in the entity's units; both must be above zero.
    Vec2 Size{1.0f, 1.0f};

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field<BoxCollider, bool>("IsTrigger", &BoxCollider::IsTrigger),
                      Field<BoxCollider, Vec2>("Offset", &BoxCollider::Offset),
                      Field<BoxCollider, bool>("PassThrough", &BoxCollider::PassThrough),
                      Field<BoxCollider, Vec2>("OneWay", &BoxCollider::OneWay),
                      Field<BoxCollider, float>("Friction", &BoxCollider::Friction), Field("Size", &BoxCollider::Size));
    }

    /// See Collider::BuildShapes.
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
