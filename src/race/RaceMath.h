#pragma once

#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Quaternions.h"

// Small numeric helpers shared by the race code. Interpolations clamp their parameter; angles are degrees, headings
// are measured clockwise seen from above (0 looks along +z, 90 along +x).
namespace sv::race {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// 0 when the ends are equal; reversed ends work.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
/// Lands exactly on the target once within reach.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
/// The float test the standings, tricks and road code share.
inline bool Approximately(float a, float b) {
    float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}
/// Nearest integer, exact halves to the even neighbour.
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

/// Folds an angle into (-180, 180].
inline float Fold180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
/// The shortest signed difference from `current` to `target`, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    return Fold180(target - current);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

/// Heading of a direction seen from above; 0 for a vertical or zero vector.
inline float Heading(glm::vec3 direction) {
    if (direction.x == 0.0f && direction.z == 0.0f) return 0.0f;
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}
inline glm::quat YawRotation(float degrees) {
    return EulerToQuat({0.0f, degrees, 0.0f});
}
/// The direction turned by `degrees` about world up.
inline glm::vec3 TurnAboutUp(glm::vec3 direction, float degrees) {
    return YawRotation(degrees) * direction;
}

/// Normalises, giving zero for a zero (or non-finite length) vector instead of NaN.
inline glm::vec3 SafeNormalize(glm::vec3 v) {
    float len = glm::length(v);
    if (!(len > 1e-12f) || !std::isfinite(len)) return glm::vec3(0.0f);
    return v / len;
}
/// Unsigned angle between two directions, degrees; 0 when either is zero.
inline float Angle(glm::vec3 a, glm::vec3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(glm::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}
/// Angle from `from` to `to` about `axis`, signed by the left-handed rule (clockwise about +y is positive).
inline float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    float unsigned_ = Angle(from, to);
    float sign = glm::dot(axis, glm::cross(from, to)) >= 0.0f ? 1.0f : -1.0f;
    return unsigned_ * sign;
}
/// Turns `current` towards `target` by at most `maxDegrees`, keeping its length; lands exactly on the target
/// direction once within reach.
glm::vec3 RotateTowards(glm::vec3 current, glm::vec3 target, float maxDegrees);
/// A rotation turned towards another by at most `maxDegrees`.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
/// The angle of the shortest turn between two rotations, degrees.
float AngleBetween(glm::quat a, glm::quat b);

}  // namespace sv::race
