/*
 * Scalar and vector helpers for interpolating, stepping, easing, wrapping angles, rounding and
 * measuring directions. The angle functions build on each other: DeltaAngle reduces a difference
 * with Repeat, and LerpAngle and MoveTowardsAngle travel along the signed result. Nothing here
 * keeps state; SmoothDamp hands its velocity back through a reference that the caller must pass in
 * again on the next call.
 */
#include "engine/math/Maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace sv {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends need no special case: a 10, b 0, value 2.5
    // gives -7.5 / -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // A negative maxDelta never passes this test, so the value then moves away: from 5 with target
    // 8 and step -2 it goes to 3.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Repeat leaves 0 to 360, so anything past half a turn is shorter the other way: 10 to 350
    // gives 340, then -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so the step crosses the wrap: from 350 towards 10
    // by 5 aims at 370 and gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor, unlike fmod, wraps negative input upwards: -90 with length 360 gives 270. The clamp
    // catches rounding at either end.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // The doubled period folds back at its middle: t 5 with length 3 stays 5, then gives 3 - 2 =
    // 1.
    return length - std::abs(t - length);
}

float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    // The cubic has zero slope at both ends; t 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return b * t + a * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    if (dt <= 0.0f) return current;
    // Smallest smoothing time, in seconds: below it the spring's stiffness overflows.
    constexpr float kMinSmoothTime = 0.0001f;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A rational approximation of exp(-x), good for the frame times seen here.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Kept for the overshoot test, because target is rewritten below.
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the goal limits the speed: maxSpeed 10 and smoothTime 0.5 let the
    // spring see at most 5 units, however far the target is.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    // Uses the old velocity through temp, so temp must be computed first.
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // output was just set to the target, so this leaves the velocity at zero.
        velocity = (output - originalTarget) / dt;
    }
    return output;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the inputs: 1000 and 1000.0005 match, 0 and 1e-7 do not. The tiny
    // lower limit lets two zeros pass the strict comparison.
    float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

float RoundHalfEven(float value) {
    float floor = std::floor(value);
    float fraction = value - floor;
    if (fraction < 0.5f) return floor;
    if (fraction > 0.5f) return floor + 1.0f;
    // Only exact halves get here. For -2.5 the floor is -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundToInt(float value) {
    return static_cast<int>(RoundHalfEven(value));
}

int FloorToInt(float value) {
    // The cast alone cuts towards zero, turning -0.5 into 0 instead of -1. The value must fit an
    // int, as in the two neighbouring conversions.
    return static_cast<int>(std::floor(value));
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    glm::vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters for a negative maxDistance, which would otherwise reach a division by
    // zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt,
                     float maxSpeed) {
    if (dt <= 0.0f) return current;
    constexpr float kMinSmoothTime = 0.0001f;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    glm::vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float length = glm::length(change);
    // Shortens the whole vector instead of each component, so the direction of travel is kept.
    if (length > maxChange) change = change / length * maxChange;
    target = current - change;
    glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from the start.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / dt;
    }
    return output;
}

glm::vec2 Normalized(glm::vec2 v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : glm::vec2(0.0f);
}

glm::vec3 Normalized(glm::vec3 v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : glm::vec3(0.0f);
}

float Angle(glm::vec3 from, glm::vec3 to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos returns NaN.
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    float angle = Angle(from, to);
    float side = glm::dot(axis, glm::cross(from, to));
    // Only the sign of side counts, so axis need not be a unit vector. A zero side, as for
    // opposite directions, keeps the angle positive.
    return side < 0.0f ? -angle : angle;
}

glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal) {
    float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < 1e-15f) return v;
    // Dividing by the squared length allows a normal of any length: (1, 2, 0) against normal (0,
    // 2, 0) gives (1, 0, 0).
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrLength);
}

// A negative digit count is treated as 0.
std::string FormatNumber(double value, int decimals) {
    // fmt ignores the process locale unless asked, so the point stays a point.
    return fmt::format("{:.{}f}", value, std::max(0, decimals));
}

}  // namespace sv
