#pragma once

#include <array>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace sv {

/// An axis-aligned box given by its centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(glm::vec3 c, glm::vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    void SetMinMax(glm::vec3 min, glm::vec3 max) { *this = FromMinMax(min, max); }

    void Encapsulate(glm::vec3 p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }

    bool Contains(glm::vec3 p) const {
        glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        glm::vec3 d = glm::abs(b.center - center);
        glm::vec3 e = b.extents + extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    glm::vec3 ClosestPoint(glm::vec3 p) const { return glm::clamp(p, Min(), Max()); }
    float SqrDistance(glm::vec3 p) const {
        glm::vec3 d = ClosestPoint(p) - p;
        return glm::dot(d, d);
    }

    /// The box around this box carried through an affine matrix.
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e{0.0f};
        for (int axis = 0; axis < 3; ++axis) {
            e += glm::abs(glm::vec3(m[axis])) * extents[axis];
        }
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// A half line from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(glm::length(d) > 0.0f ? glm::normalize(d) : d) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The plane of points p with dot(normal, p) + distance == 0; `normal` is a unit vector pointing to the
/// positive side.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(glm::vec3 n, float d) : normal(n), distance(d) {}
    Plane(glm::vec3 n, glm::vec3 point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}

    float GetDistanceToPoint(glm::vec3 p) const { return glm::dot(normal, p) + distance; }
    bool GetSide(glm::vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    /// The distance along the ray to the plane; false when the ray is parallel or points away.
    bool Raycast(const Ray& ray, float& enter) const {
        float denom = glm::dot(normal, ray.direction);
        if (std::abs(denom) < std::numeric_limits<float>::epsilon()) {
            enter = 0.0f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / denom;
        return enter > 0.0f;
    }
};

/// Six planes facing inward: left, right, bottom, top, near, far.
using FrustumPlanes = std::array<Plane, 6>;

/// The planes of a view-projection matrix (OpenGL clip space, z in -1..1).
inline FrustumPlanes CalculateFrustumPlanes(const glm::mat4& viewProjection) {
    const glm::mat4 m = glm::transpose(viewProjection);
    const glm::vec4 rows[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        glm::vec3 n(rows[i]);
        float len = glm::length(n);
        planes[i] = Plane(n / len, rows[i].w / len);
    }
    return planes;
}

/// True when the box lies at least partly on the inner side of every plane.
inline bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        float r = glm::dot(bounds.extents, glm::abs(p.normal));
        if (p.GetDistanceToPoint(bounds.center) < -r) return false;
    }
    return true;
}

}  // namespace sv
