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
