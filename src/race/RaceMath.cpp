#include "race/RaceMath.h"

namespace sv::race {

glm::vec3 RotateTowards(glm::vec3 current, glm::vec3 target, float maxDegrees) {
    float currentLength = glm::length(current);
    glm::vec3 from = SafeNormalize(current);
    glm::vec3 to = SafeNormalize(target);
    if (from == glm::vec3(0.0f) || to == glm::vec3(0.0f)) return current;
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to * currentLength;
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-7f) {
        // Opposite directions: any perpendicular axis will do; prefer world up for horizontal vectors.
        axis = std::abs(from.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        axis = glm::normalize(glm::cross(glm::cross(from, axis), from));
    } else {
        axis = glm::normalize(axis);
    }
    glm::vec3 turned = glm::angleAxis(maxDegrees * kDegToRad, axis) * from;
    return SafeNormalize(turned) * currentLength;
}

float AngleBetween(glm::quat a, glm::quat b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sv::race
