/*
 * Measures a rotation's z turn from its up axis, and corrects it by premultiplying the missing
 * difference.
 */
#include "engine/physics/Box2DBridge.h"

#include <cmath>

namespace engine {

float ZAngle(Quat rotation) {
    const Vec3 up = rotation * kUp;
    return std::atan2(-up.x, up.y);
}

Quat WithZAngle(Quat rotation, float angle) {
    return glm::normalize(glm::angleAxis(angle - ZAngle(rotation), kForward) * rotation);
}

}  // namespace engine
