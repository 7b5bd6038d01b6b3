#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"

// Angle and heading helpers of the race code, over the engine's maths. Headings are degrees measured clockwise
// seen from above (0 looks along +z, 90 along +x).
namespace sv::race {

using sv::Angle;
using sv::Approximately;
using sv::Clamp01;
using sv::InverseLerp;
using sv::Lerp;
using sv::MoveTowards;
using sv::MoveTowardsAngle;
using sv::RoundToInt;
using sv::SignedAngle;

/// Folds an angle into (-180, 180].
float Fold180(float degrees);
/// Heading of a direction seen from above; 0 for a vertical or zero vector.
float Heading(glm::vec3 direction);
inline glm::quat YawRotation(float degrees) {
    return EulerToQuat({0.0f, degrees, 0.0f});
}
/// The direction turned by `degrees` about world up.
inline glm::vec3 TurnAboutUp(glm::vec3 direction, float degrees) {
    return YawRotation(degrees) * direction;
}
/// Unit vector, or zero for a (nearly) zero one.
inline glm::vec3 SafeNormalize(glm::vec3 v) {
    return Normalized(v);
}
/// Turns `current` towards `target` by at most `maxDegrees`, keeping its length; lands exactly on the target
/// direction once within reach.
glm::vec3 RotateTowards(glm::vec3 current, glm::vec3 target, float maxDegrees);

}  // namespace sv::race
