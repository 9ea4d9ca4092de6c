#pragma once

#include "engine/Math.h"

namespace engine {

/// Where physics last left an entity and its body, so that a move made by hand (the entity's
/// placement differs from the mark) can be told apart from one physics made itself.
struct PlacementMark {
    /// The entity's world placement as read back after physics last wrote or pushed it.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The body's placement at that moment.
    Vec2 bodyPosition{0.0f};
    float bodyAngle = 0.0f;
};

}  // namespace engine
