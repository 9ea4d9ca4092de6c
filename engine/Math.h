#pragma once

#include <cmath>
#include <limits>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// World axes: x to the right, y up, z the depth axis. An entity's forward is its +z.
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// The rotation made of Euler angles in degrees applied about the fixed axes z, then x, then y.
Quat EulerDegrees(float x, float y, float z);
inline Quat EulerDegrees(Vec3 degrees) { return EulerDegrees(degrees.x, degrees.y, degrees.z); }

/// The angle in degrees between two rotations (0 to 180).
float AngleBetween(Quat a, Quat b);

/// `from` turned toward `to` along the shortest arc by at most `maxDegrees`;
/// exactly `to` when it is closer than that.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

/// The rotation whose forward (+z) points along `forward` and whose up is as close to `up`
/// as the forward allows. A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// `from` moved toward `to` by at most `maxDistance`; exactly `to` when closer than that.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance);

/// `whole` (already a whole number, or cut toward zero) as an int: INT_MAX and INT_MIN past
/// either end instead of an overflow, 0 for NaN. Pixels from world units and counts from
/// seconds pass through this or the two below: a file's value that is in range can still
/// multiply into more than an int holds (a tiny view of a large picture).
inline int SaturatingInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
/// The nearest int (halves away from zero, as std::lround), saturating as SaturatingInt.
inline int SaturatingRound(double value) { return SaturatingInt(std::round(value)); }
/// The least int not below `value`, saturating as SaturatingInt.
inline int SaturatingCeil(double value) { return SaturatingInt(std::ceil(value)); }

}  // namespace engine
