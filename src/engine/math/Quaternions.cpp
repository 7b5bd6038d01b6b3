#include "engine/math/Quaternions.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Maths.h"

namespace sv {
namespace {

float Fold360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
    glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat q) {
    // Rotation matrix of qy * qx * qz; pitch comes from the z axis' y component.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sinPitch = -m[2][1];
    sinPitch = glm::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {Fold360(pitch * kRadToDeg), Fold360(yaw * kRadToDeg), Fold360(roll * kRadToDeg)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(glm::quat a, glm::quat b) {
    glm::quat delta = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    // atan2 of the vector part against the scalar part stays exact where acos of a dot product near 1 does not.
    float s = glm::length(glm::vec3(delta.x, delta.y, delta.z));
    return 2.0f * std::atan2(s, std::abs(delta.w)) * kRadToDeg;
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDegrees) return to;
    float step = std::max(maxDegrees, angle - 180.0f);
    glm::quat delta = glm::inverse(glm::normalize(from)) * glm::normalize(to);
    if (delta.w < 0.0f) delta = -delta;
    glm::vec3 axis(delta.x, delta.y, delta.z);
    float length = glm::length(axis);
    if (length == 0.0f) return to;
    // Turning by exactly the step about the remaining axis makes progress even when the step is tiny.
    return glm::normalize(glm::normalize(from) * glm::angleAxis(step * kDegToRad, axis / length));
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    float length = glm::length(axis);
    if (length < 1e-12f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDegToRad, axis / length);
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    float lengths = glm::length(from) * glm::length(to);
    if (lengths < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(from);
    glm::vec3 t = glm::normalize(to);
    float cosine = glm::dot(f, t);
    if (cosine < -0.999999f) {
        // Opposite directions: any axis at right angles serves.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    glm::vec3 axis = glm::cross(f, t);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

}  // namespace sv
