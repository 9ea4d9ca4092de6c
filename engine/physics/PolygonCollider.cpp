/*
 * Builds one polygon from the corner list, or reports the problem and adds nothing when the scaled
 * corners fail the check.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/physics/ShapeChecks.h"
#include "engine/physics/ShapeSink.h"

namespace engine {

std::string PolygonCollider::CheckPoints(std::span<const Vec2> points) {
    return CheckConvexPolygon(points, kMaxPoints);
}

void PolygonCollider::BuildShapes(ShapeSink& sink) const {
    const Vec2 scale = sink.Scale();
    std::vector<Vec2> placed;
    placed.reserve(Points.size());
    // Offset scales too: corner 1, offset 2 and scale 3 give 9.
    for (Vec2 point : Points) placed.push_back((Offset + point) * scale);
    if (auto problem = CheckPoints(placed); !problem.empty()) {
        ReportBadShape("PolygonCollider Points: " + problem);
        return;
    }
    sink.AddPolygon(placed);
}

}  // namespace engine
