#pragma once

#include "engine/physics/Collider.h"
#include "engine/settings/Settings.h"

namespace engine {

/// A rectangle with round ends: upright when Size is taller than wide, else lying; the ends are
/// half circles as wide as the shorter side. Made of two discs and a box.
class CapsuleCollider : public Collider {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "CapsuleCollider";

    /// Setting: the overall width and height in the entity's units; both must be above zero.
    Vec2 Size{0.5f, 1.0f};

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field<CapsuleCollider, bool>("IsTrigger", &CapsuleCollider::IsTrigger),
                      Field<CapsuleCollider, Vec2>("Offset", &CapsuleCollider::Offset),
                      Field<CapsuleCollider, bool>("PassThrough", &CapsuleCollider::PassThrough),
                      Field<CapsuleCollider, Vec2>("OneWay", &CapsuleCollider::OneWay),
                      Field<CapsuleCollider, float>("Friction", &CapsuleCollider::Friction),
                      Field("Size", &CapsuleCollider::Size));
    }

    /// See Collider::BuildShapes.
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
