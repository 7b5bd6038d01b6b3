#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sv {

/// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw). Positive pitch is nose down.
glm::quat EulerToQuat(glm::vec3 degrees);
/// The Euler angles of a rotation, each folded into [0, 360).
glm::vec3 QuatToEuler(glm::quat q);
/// A rotation looking along `forward` with `up` as the up hint (left-handed, +z forward).
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace sv

namespace sv {

/// Angle between two rotations in degrees, [0, 180]. Accurate for tiny angles too.
float Angle(glm::quat a, glm::quat b);
/// Turns `from` towards `to` by at most `maxDegrees`, along the shortest way, landing exactly on `to`.
/// A negative step turns away, up to the opposite rotation.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
/// Spherical interpolation along the shortest way, t clamped to [0, 1].
glm::quat Slerp(glm::quat a, glm::quat b, float t);
/// A rotation of `degrees` about `axis`; identity for a zero axis.
glm::quat AngleAxis(float degrees, glm::vec3 axis);
/// The shortest rotation that turns direction `from` onto `to`; identity when either is zero.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

}  // namespace sv
