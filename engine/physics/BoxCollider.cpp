/*
 * Turns Size and Offset into one four-cornered polygon, scaled and checked before it reaches the
 * sink.
 */
#include "engine/physics/BoxCollider.h"

#include <array>

#include "engine/physics/ShapeChecks.h"
#include "engine/physics/ShapeSink.h"

namespace engine {

void BoxCollider::BuildShapes(ShapeSink& sink) const {
    if (Size.x <= 0.0f || Size.y <= 0.0f) {
        ReportBadShape("BoxCollider Size must be above zero on both axes");
        return;
    }
    const Vec2 scale = sink.Scale();
    const Vec2 center = Offset * scale;
    const Vec2 half = 0.5f * Size * scale;
    // Corners run counter-clockwise from the lower left: Size (2, 1) at scale 1 without Offset
    // gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    const std::array<Vec2, 4> corners{center + Vec2(-half.x, -half.y), center + Vec2(half.x, -half.y),
                                      center + Vec2(half.x, half.y), center + Vec2(-half.x, half.y)};
    if (auto problem = CheckConvexPolygon(corners, 4); !problem.empty()) {
        ReportBadShape("BoxCollider is too small at this scale: " + problem);
        return;
    }
    sink.AddPolygon(corners);
}

}  // namespace engine
