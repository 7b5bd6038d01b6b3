#include "core/JarvisMarchAlgorithm.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Maths.h"

namespace sv {
namespace {

/// > 0 when c lies left of a->b seen from above (x right, z up the page), < 0 when right.
float Cross(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

float DistanceXZ(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

std::vector<glm::vec3> JarvisMarchAlgorithm::GetConvexHull(const std::vector<glm::vec3>& points) {
    if (points.size() < 3) return points;
    std::size_t start = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3& p = points[i];
        const glm::vec3& s = points[start];
        if (p.x < s.x || (p.x == s.x && p.z < s.z)) start = i;
    }
    std::vector<glm::vec3> hull;
    std::vector<bool> used(points.size(), false);
    std::size_t current = start;
    // A hull visits each point at most once; the bound guards against rounding loops.
    for (std::size_t guard = 0; guard <= points.size(); ++guard) {
        hull.push_back(points[current]);
        used[current] = true;
        // The candidate with every other point on its left or on its line is the next hull vertex.
        std::size_t next = current == 0 ? 1 : 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == current) continue;
            float side = Cross(points[current], points[next], points[i]);
            if (side > kCollinearTolerance ||
                (std::abs(side) <= kCollinearTolerance &&
                 DistanceXZ(points[current], points[i]) > DistanceXZ(points[current], points[next]))) {
                next = i;
            }
        }
        // Points on the edge just found, nearest first, then the edge's far end.
        std::vector<std::size_t> onEdge;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == current || i == next || used[i]) continue;
            if (std::abs(Cross(points[current], points[next], points[i])) > kCollinearTolerance) continue;
            float along = glm::dot(glm::vec2(points[i].x - points[current].x, points[i].z - points[current].z),
                                   glm::vec2(points[next].x - points[current].x, points[next].z - points[current].z));
            if (along > 0.0f) onEdge.push_back(i);
        }
        std::sort(onEdge.begin(), onEdge.end(), [&](std::size_t a, std::size_t b) {
            return DistanceXZ(points[current], points[a]) < DistanceXZ(points[current], points[b]);
        });
        for (std::size_t i : onEdge) {
            hull.push_back(points[i]);
            used[i] = true;
        }
        if (next == start) break;
        current = next;
    }
    return hull;
}

std::vector<glm::vec3> JarvisMarchAlgorithm::WeldByDistance(const std::vector<glm::vec3>& hull, float minDistance) {
    std::vector<glm::vec3> kept;
    for (const glm::vec3& p : hull) {
        if (kept.empty() || DistanceXZ(kept.back(), p) >= minDistance) kept.push_back(p);
    }
    // The outline closes: the last point may sit on the first.
    if (kept.size() > 1 && DistanceXZ(kept.back(), kept.front()) < minDistance) kept.pop_back();
    return kept;
}

std::vector<glm::vec3> JarvisMarchAlgorithm::WeldByAngle(const std::vector<glm::vec3>& hull, float minDegrees) {
    if (hull.size() < 4) return hull;
    std::vector<glm::vec3> kept;
    std::size_t n = hull.size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 previous = kept.empty() ? hull[(i + n - 1) % n] : kept.back();
        glm::vec3 in = hull[i] - previous;
        glm::vec3 out = hull[(i + 1) % n] - hull[i];
        float turn = Angle(glm::vec3(in.x, 0.0f, in.z), glm::vec3(out.x, 0.0f, out.z));
        if (turn >= minDegrees) kept.push_back(hull[i]);
    }
    return kept.size() >= 3 ? kept : hull;
}

glm::vec3 JarvisMarchAlgorithm::GetCentroid(const std::vector<glm::vec3>& points) {
    if (points.empty()) return glm::vec3(0.0f);
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

glm::vec3 JarvisMarchAlgorithm::GetOutwardDirection(const std::vector<glm::vec3>& hull, int index) {
    int n = static_cast<int>(hull.size());
    if (n < 2) return glm::vec3(0.0f);
    index = ((index % n) + n) % n;
    glm::vec3 previous = hull[static_cast<std::size_t>((index + n - 1) % n)];
    glm::vec3 here = hull[static_cast<std::size_t>(index)];
    glm::vec3 next = hull[static_cast<std::size_t>((index + 1) % n)];
    // Wrapped clockwise, the outside lies to the left of each edge.
    auto leftOf = [](glm::vec3 a, glm::vec3 b) { return Normalized(glm::vec3(-(b.z - a.z), 0.0f, b.x - a.x)); };
    return Normalized(leftOf(previous, here) + leftOf(here, next));
}

}  // namespace sv
