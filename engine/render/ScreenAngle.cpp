#include "engine/render/ScreenAngle.h"

#include <cmath>

namespace engine {

float ScreenAngleDegrees(Quat rotation) {
    // Below this squared length the projected up carries no usable direction.
    constexpr float kDegenerate = 1e-6f;
    const Vec3 up = rotation * kUp;
    if (up.x * up.x + up.y * up.y > kDegenerate) return glm::degrees(std::atan2(-up.x, up.y));
    const Vec3 right = rotation * kRight;
    if (right.x * right.x + right.y * right.y > kDegenerate) return glm::degrees(std::atan2(right.y, right.x));
    return 0.0f;
}

}  // namespace engine
