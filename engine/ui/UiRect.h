#pragma once

#include "engine/Math.h"

namespace engine {

/// An axis-aligned rectangle of the user interface, y down: `min` is the top-left corner.
struct UiRect {
    Vec2 min{0.0f, 0.0f};   ///< top-left corner
    Vec2 size{0.0f, 0.0f};  ///< width and height, not negative for a sensible rect

    /// The bottom-right corner.
    Vec2 Max() const { return min + size; }
    /// The middle point.
    Vec2 Center() const { return min + size * 0.5f; }
    /// Whether `point` lies inside; the top and left edges are in, the bottom and right out.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
    }
    /// The same rectangle with every length multiplied by `factor` (from the origin).
    UiRect Scaled(float factor) const { return {min * factor, size * factor}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
