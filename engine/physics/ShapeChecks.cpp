/*
 * Tests corner lists for use as shapes and answers with the first problem found as text, or an
 * empty string. The polygon check goes from count to spacing, area and convexity and stops at the
 * first failure; the chain check looks at count and spacing alone.
 */
#include "engine/physics/ShapeChecks.h"

#include <box2d/b2_common.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

std::string FindCloseCorners(std::span<const Vec2> points) {
    const float shortest = ShortestShapeLength();
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (glm::distance(points[i], points[j]) < shortest)
                return "points " + std::to_string(i) + " and " + std::to_string(j) + " are too close together";
    return {};
}

float SignedArea(std::span<const Vec2> points) {
    // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, so its area
    // is 1; the opposite winding gives -1.
    float twice = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) twice += Cross(points[i], points[(i + 1) % points.size()]);
    return 0.5f * twice;
}

// Convex means: every corner turns the same way, and the turns add up to one full circle (a
// five-pointed star turns the same way at every corner but goes round twice).
bool IsConvex(std::span<const Vec2> points) {
    const std::size_t n = points.size();
    int leftTurns = 0;
    int rightTurns = 0;
    float turning = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 in = points[(i + 1) % n] - points[i];
        const Vec2 out = points[(i + 2) % n] - points[(i + 1) % n];
        const float cross = Cross(in, out);
        // A cross of zero counts for neither side, so a corner in the middle of a straight edge is
        // allowed.
        if (cross > 0.0f) ++leftTurns;
        if (cross < 0.0f) ++rightTurns;
        // The signed angle from one edge to the next: a square's four turns of 90 degrees add up
        // to 360, a five-pointed star's five turns of 144 to 720.
        turning += std::atan2(cross, glm::dot(in, out));
    }
    const bool oneWay = leftTurns == 0 || rightTurns == 0;
    return oneWay && std::fabs(std::fabs(turning) - 2.0f * std::numbers::pi_v<float>) < 0.01f;
}

}  // namespace

float ShortestShapeLength() { return b2_linearSlop; }

std::string CheckConvexPolygon(std::span<const Vec2> points, int maxPoints) {
    const auto count = static_cast<int>(points.size());
    if (count < 3 || count > maxPoints)
        return "needs 3 to " + std::to_string(maxPoints) + " points, has " + std::to_string(count);
    if (auto close = FindCloseCorners(points); !close.empty()) return close;
    const float shortest = ShortestShapeLength();
    if (std::fabs(SignedArea(points)) < shortest * shortest) return "the points enclose no area";
    if (!IsConvex(points)) return "the points do not make a convex shape";
    return {};
}

std::string CheckChain(std::span<const Vec2> points) {
    if (points.size() < 2) return "needs at least 2 points, has " + std::to_string(points.size());
    // Compares neighbours alone, so a chain may come back to its first point.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (glm::distance(points[i], points[i + 1]) < ShortestShapeLength())
            return "points " + std::to_string(i) + " and " + std::to_string(i + 1) + " are too close together";
    return {};
}

}  // namespace engine
