#pragma once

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

}  // namespace engine
