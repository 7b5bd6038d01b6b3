#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace sv {

// Scalar and vector helpers with the game's conventions: interpolation clamps, moving towards a target lands on
// it exactly, normalising a zero vector gives zero, and halves round to the even neighbour.

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
/// Vectors shorter than this normalise to zero.
constexpr float kNormalizeEpsilon = 1e-5f;

float Clamp01(float value);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a equals b. Reversed ends work.
float InverseLerp(float a, float b, float value);
/// Steps from `current` towards `target` by at most `maxDelta`, landing exactly on the target.
float MoveTowards(float current, float target, float maxDelta);
/// The shortest difference from `current` to `target` in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
/// MoveTowards for angles in degrees, along the shortest way; lands exactly on `target`.
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
/// `t` wrapped into [0, length).
float Repeat(float t, float length);
/// `t` bouncing between 0 and length.
float PingPong(float t, float length);
/// Hermite interpolation between a and b, with t clamped.
float SmoothStep(float a, float b, float t);
/// Eases `current` towards `target` like a critically damped spring that takes about `smoothTime` seconds;
/// `velocity` carries the spring's state between calls. With dt 0 nothing moves and nothing is divided by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed = 1e30f);
/// |b - a| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float).
bool Approximately(float a, float b);
/// Nearest integer, exact halves to the even neighbour (2.5 gives 2, 3.5 gives 4), in any rounding mode.
float RoundHalfEven(float value);
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
/// 1 for zero and positive values, else -1.
float Sign(float value);

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t);
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt,
                     float maxSpeed = 1e30f);
/// The unit vector along v; zero for a vector shorter than kNormalizeEpsilon.
glm::vec2 Normalized(glm::vec2 v);
glm::vec3 Normalized(glm::vec3 v);
/// Angle between two directions in degrees, [0, 180]; 0 when either is zero.
float Angle(glm::vec3 from, glm::vec3 to);
/// Angle from `from` to `to` about `axis` in degrees, [-180, 180]; about +y a turn from +z to +x (clockwise seen
/// from above) is positive.
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal);

/// A number as text with `decimals` digits after the point. Always a point, whatever the process locale.
std::string FormatNumber(double value, int decimals);

}  // namespace sv
