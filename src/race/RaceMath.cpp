/*
 * Wraps angles, reads headings and turns vectors by a limited step, with a fixed answer where a
 * direction is undefined.
 */
#include "race/RaceMath.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace sv::race {

float Fold180(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float Heading(glm::vec3 direction) {
    if (direction.x == 0.0f && direction.z == 0.0f) return 0.0f;
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}

glm::vec3 RotateTowards(glm::vec3 current, glm::vec3 target, float maxDegrees) {
    float currentLength = glm::length(current);
    glm::vec3 from = Normalized(current);
    glm::vec3 to = Normalized(target);
    if (from == glm::vec3(0.0f) || to == glm::vec3(0.0f)) return current;
    float angle = sv::Angle(from, to);
    if (angle <= maxDegrees) return to * currentLength;
    glm::vec3 axis = glm::cross(from, to);
    // Parallel vectors have no usable cross product, so the turn needs a substitute axis.
    if (glm::length(axis) < 1e-7f) {
        // Opposite directions: turn about world up for a horizontal vector, else about any perpendicular.
        axis = std::abs(from.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::normalize(glm::cross(from, glm::vec3(1, 0, 0)));
    }
    glm::vec3 turned = AngleAxis(maxDegrees, axis) * from;
    return Normalized(turned) * currentLength;
}

}  // namespace sv::race
