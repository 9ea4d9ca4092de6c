/*
 * Builds a capsule from two discs and a joining box, or from a single disc when the scaled sides
 * are about equal.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <array>

#include "engine/physics/ShapeChecks.h"
#include "engine/physics/ShapeSink.h"

namespace engine {

void CapsuleCollider::BuildShapes(ShapeSink& sink) const {
    const Vec2 size = Size * sink.Scale();
    const float radius = 0.5f * std::min(size.x, size.y);
    if (Size.x <= 0.0f || Size.y <= 0.0f || radius < ShortestShapeLength()) {
        ReportBadShape("CapsuleCollider Size must be above zero on both axes (and not vanish under the scale)");
        return;
    }
    const Vec2 center = Offset * sink.Scale();
    // Chosen from the scaled size, so an uneven scale can turn an upright capsule into a lying
    // one.
    const bool upright = size.y >= size.x;
    // From the centre to each end's circle centre, along the long side.
    const float reach = 0.5f * std::max(size.x, size.y) - radius;
    if (reach < ShortestShapeLength()) {
        sink.AddCircle(center, radius);  // as wide as it is long: a disc
        return;
    }
    const Vec2 along = upright ? Vec2(0.0f, reach) : Vec2(reach, 0.0f);
    const Vec2 across = upright ? Vec2(radius, 0.0f) : Vec2(0.0f, radius);
    sink.AddCircle(center + along, radius);
    sink.AddCircle(center - along, radius);
    // The box runs between the circle centres only. Size (0.5, 1) at scale 1 gives radius 0.25,
    // discs at (0, 0.25) and (0, -0.25), and a 0.5 x 0.5 box.
    const std::array<Vec2, 4> body{center - along - across, center - along + across, center + along + across,
                                   center + along - across};
    sink.AddPolygon(body);
}

}  // namespace engine
