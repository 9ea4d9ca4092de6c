#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerDegrees(float x, float y, float z) {
    const Quat aboutX = glm::angleAxis(glm::radians(x), kRight);
    const Quat aboutY = glm::angleAxis(glm::radians(y), kUp);
    const Quat aboutZ = glm::angleAxis(glm::radians(z), kForward);
    // Fixed axes, z first: the first turn stands rightmost.
    return glm::normalize(aboutY * aboutX * aboutZ);
}

float AngleBetween(Quat a, Quat b) {
    const float dot = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(dot));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    if (maxDegrees <= 0.0f) return from;
    // slerp takes the shortest arc when the quaternions lie in the same hemisphere.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along `up`: any right axis will do; pick one that is stable.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: where x, y and z go
    return glm::normalize(glm::quat_cast(basis));
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance) {
    const Vec3 step = to - from;
    const float distance = glm::length(step);
    if (distance <= maxDistance || distance == 0.0f) return to;
    return from + step / distance * maxDistance;
}

}  // namespace engine
