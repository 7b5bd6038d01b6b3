/*
 * Answers angle, line, curve, rotation and triangle questions from the values passed in, keeping
 * no state between calls. PointInTriangle combines three calls of sign, and Rotate converts its
 * angle and hands over to RotateRad. The two inside tests differ at the border: PointInTriangle
 * accepts it, Triangle2D::IsPointInside rejects it.
 */
#include "core/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace sv {

float MathUtils::AngleSigned(float degrees) {
    // Whole turns drop out first, so 630 leaves 270, which then folds to -90.
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

float MathUtils::sign(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3) {
    return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
}

bool MathUtils::PointInTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d1 = sign(p, a, b);
    float d2 = sign(p, b, c);
    float d3 = sign(p, c, a);
    // A zero counts as neither sign, so a point on an edge still passes; only a mix of signs means
    // outside.
    bool hasNegative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    bool hasPositive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(hasNegative && hasPositive);
}

glm::vec2 MathUtils::GetIntersectionPointCoordinates(glm::vec2 a1, glm::vec2 a2, glm::vec2 b1, glm::vec2 b2,
                                                     bool& found) {
    float den = (a2.y - a1.y) * (b2.x - b1.x) - (a2.x - a1.x) * (b2.y - b1.y);
    if (den == 0.0f) {
        found = false;
        return glm::vec2(0.0f);
    }
    // mu is the position along b1-b2 and is not clamped, so the crossing may lie beyond either
    // segment. For (0,0)-(2,2) and (0,2)-(2,0), den is 8 and mu is 0.5, giving (1,1).
    float mu = ((a2.y - a1.y) * (a1.x - b1.x) - (a2.x - a1.x) * (a1.y - b1.y)) / den;
    found = true;
    return b1 + (b2 - b1) * mu;
}

glm::vec3 Bezier::Interpolate(glm::vec3 start, glm::vec3 control1, glm::vec3 control2, glm::vec3 end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1.0f - t;
    return u * u * u * start + 3.0f * t * u * u * control1 + 3.0f * t * t * u * control2 + t * t * t * end;
}

glm::vec2 Vector2Extension::Rotate(glm::vec2 point, float degrees, glm::vec2 pivot) {
    // The factor the game has always used for degrees to radians.
    constexpr float kDegreesToRadians = 0.017453292f;
    return RotateRad(point, degrees * kDegreesToRadians, pivot);
}

glm::vec2 Vector2Extension::RotateRad(glm::vec2 point, float radians, glm::vec2 pivot) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    glm::vec2 d = point - pivot;
    return {d.x * c - d.y * s + pivot.x, d.y * c + d.x * s + pivot.y};
}

glm::vec3 Triangle::GetNearestPoint(glm::vec3 p) const {
    // Minimises |t0 + s*e0 + t*e1 - p| over the triangle: find the unconstrained minimum, then clamp by region.
    glm::vec3 e0 = t1 - t0;
    glm::vec3 e1 = t2 - t0;
    glm::vec3 v = t0 - p;
    float a = glm::dot(e0, e0);
    float b = glm::dot(e0, e1);
    float c = glm::dot(e1, e1);
    float d = glm::dot(e0, v);
    float e = glm::dot(e1, v);
    // Zero when the two edges are parallel or one has no length. s and t stay multiplied by det
    // until the inside case divides it out. Past the check below, a and c are above zero, so
    // dividing by them is defined.
    float det = a * c - b * b;
    float s = b * e - c * d;
    float t = b * d - a * e;
    if (det <= 0.0f) {
        // A degenerate triangle: the nearest of its three corners.
        glm::vec3 best = t0;
        for (glm::vec3 q : {t1, t2}) {
            if (glm::dot(q - p, q - p) < glm::dot(best - p, best - p)) best = q;
        }
        return best;
    }
    auto clamp01 = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    if (s + t < det) {
        if (s < 0.0f) {
            // Outside corner t0: a negative d means that moving towards t1 gets closer, so edge
            // t0-t1 is searched, otherwise edge t0-t2.
            if (t < 0.0f) {
                if (d < 0.0f) {
                    s = clamp01(-d / a);
                    t = 0.0f;
                } else {
                    s = 0.0f;
                    t = clamp01(-e / c);
                }
            } else {
                s = 0.0f;
                t = clamp01(-e / c);
            }
        } else if (t < 0.0f) {
            s = clamp01(-d / a);
            t = 0.0f;
        } else {
            float inv = 1.0f / det;
            s *= inv;
            t *= inv;
        }
    } else {
        // Beyond edge t1-t2, where s + t is held at 1. A negative s or t means a corner region,
        // and the slope of the distance at that corner picks which of its two edges to search.
        if (s < 0.0f) {
            float tmp0 = b + d;
            float tmp1 = c + e;
            if (tmp1 > tmp0) {
                float numer = tmp1 - tmp0;
                float denom = a - 2.0f * b + c;
                s = clamp01(numer / denom);
                t = 1.0f - s;
            } else {
                t = clamp01(-e / c);
                s = 0.0f;
            }
        } else if (t < 0.0f) {
            if (a + d > b + e) {
                float numer = c + e - b - d;
                float denom = a - 2.0f * b + c;
                s = clamp01(numer / denom);
                t = 1.0f - s;
            } else {
                s = clamp01(-d / a);
                t = 0.0f;
            }
        } else {
            float numer = c + e - b - d;
            float denom = a - 2.0f * b + c;
            s = clamp01(numer / denom);
            t = 1.0f - s;
        }
    }
    return t0 + s * e0 + t * e1;
}

bool Triangle2D::IsPointInside(glm::vec2 p) const {
    float area = 0.5f * (-t1.y * t2.x + t0.y * (-t1.x + t2.x) + t0.x * (t1.y - t2.y) + t1.x * t2.y);
    if (area == 0.0f) return false;
    float sign = area < 0.0f ? -1.0f : 1.0f;
    float s = (t0.y * t2.x - t0.x * t2.y + (t2.y - t0.y) * p.x + (t0.x - t2.x) * p.y) * sign;
    float t = (t0.x * t1.y - t0.y * t1.x + (t0.y - t1.y) * p.x + (t1.x - t0.x) * p.y) * sign;
    // s and t are scaled by twice the area, which saves a division, and sign makes either winding
    // work. With corners (0,0), (1,0) and (0,1), the point (0.25,0.25) sums to 0.5 < 1 and passes;
    // (0.5,0.5) sums to 1 and fails.
    return s > 0.0f && t > 0.0f && (s + t) < 2.0f * area * sign;
}

}  // namespace sv
