#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Entity;

/// What a component hears when a trigger contact begins, stays or ends.
struct TriggerContact {
    /// The other side's collision shape.
    Collider* other = nullptr;
    /// The entity that carries the other shape.
    Entity* otherEntity = nullptr;
    /// This side's collision shape.
    Collider* self = nullptr;
};

/// What a component hears when a solid contact begins or ends.
struct SolidContact {
    Collider* other = nullptr;
    Entity* otherEntity = nullptr;
    Collider* self = nullptr;
    /// World points where the shapes touch (empty on end).
    std::vector<Vec2> points;
    /// Unit normal pointing from this side toward the other (zero on end).
    Vec2 normal{0.0f, 0.0f};
    /// Velocity of the other body relative to this one when the contact began.
    Vec2 relativeVelocity{0.0f, 0.0f};
};

}  // namespace engine
