/*
 * Scales a disc's radius and centre and hands it to the sink.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>

#include "engine/physics/ShapeChecks.h"
#include "engine/physics/ShapeSink.h"

namespace engine {

void CircleCollider::BuildShapes(ShapeSink& sink) const {
    const Vec2 scale = sink.Scale();
    // Scale (2, 3) turns Radius 0.5 into 1.5, while Offset is still scaled axis by axis.
    const float radius = Radius * std::max(scale.x, scale.y);
    if (Radius <= 0.0f || radius < ShortestShapeLength()) {
        ReportBadShape("CircleCollider Radius must be above zero (and not vanish under the scale)");
        return;
    }
    sink.AddCircle(Offset * scale, radius);
}

}  // namespace engine
