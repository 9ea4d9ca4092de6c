#include "engine/physics/EdgeCollider.h"

#include "engine/physics/ShapeChecks.h"
#include "engine/physics/ShapeSink.h"

namespace engine {

std::string EdgeCollider::CheckPoints(std::span<const Vec2> points) { return CheckChain(points); }

// Separate two-sided segments rather than a Box2D chain: chains in Box2D 2.4 collide on one
// side only, and scenery lines here must stop a swimmer from either side.
void EdgeCollider::BuildShapes(ShapeSink& sink) const {
    const Vec2 scale = sink.Scale();
    std::vector<Vec2> placed;
    placed.reserve(Points.size());
    for (Vec2 point : Points) placed.push_back((Offset + point) * scale);
    if (auto problem = CheckPoints(placed); !problem.empty()) {
        ReportBadShape("EdgeCollider Points: " + problem);
        return;
    }
    for (std::size_t i = 0; i + 1 < placed.size(); ++i) sink.AddEdge(placed[i], placed[i + 1]);
}

}  // namespace engine
