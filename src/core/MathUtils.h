#pragma once

#include <glm/glm.hpp>

namespace sv {

/// Small geometric primitives of the road and track code.
class MathUtils {
public:
    /// Folds a heading in degrees: the floating remainder by 360 (keeping the sign of `degrees`), minus 360 when
    /// above 180. Only the upper side is folded: -200 stays -200.
    static float AngleSigned(float degrees);
    /// Which side of the line p2-p3 the point p1 lies on (the sign of a 2D cross product).
    static float sign(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3);
    /// True inside the triangle abc or on its edges, for either winding.
    static bool PointInTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
    /// Where the infinite lines a1-a2 and b1-b2 cross; `found` false and (0, 0) for parallel lines.
    static glm::vec2 GetIntersectionPointCoordinates(glm::vec2 a1, glm::vec2 a2, glm::vec2 b1, glm::vec2 b2,
                                                     bool& found);
};

/// A cubic Bezier curve.
class Bezier {
public:
    /// The point at t (clamped to 0..1) of the curve from `start` to `end` with two control points.
    static glm::vec3 Interpolate(glm::vec3 start, glm::vec3 control1, glm::vec3 control2, glm::vec3 end, float t);
};

class Vector2Extension {
public:
    /// Rotates `point` about `pivot`, counter-clockwise for positive angles.
    static glm::vec2 Rotate(glm::vec2 point, float degrees, glm::vec2 pivot = glm::vec2(0.0f));
    static glm::vec2 RotateRad(glm::vec2 point, float radians, glm::vec2 pivot = glm::vec2(0.0f));
};

/// Angle folding of single components, and 2D views of a 3D vector.
class Vector3Extension {
public:
    /// The component minus 360 when above 180.
    static float x180(glm::vec3 v) { return v.x > 180.0f ? v.x - 360.0f : v.x; }
    static float y180(glm::vec3 v) { return v.y > 180.0f ? v.y - 360.0f : v.y; }
    static float z180(glm::vec3 v) { return v.z > 180.0f ? v.z - 360.0f : v.z; }
    /// The component plus 360 when below 0.
    static float x360(glm::vec3 v) { return v.x < 0.0f ? v.x + 360.0f : v.x; }
    static float y360(glm::vec3 v) { return v.y < 0.0f ? v.y + 360.0f : v.y; }
    static float z360(glm::vec3 v) { return v.z < 0.0f ? v.z + 360.0f : v.z; }
    static glm::vec2 XY(glm::vec3 v) { return {v.x, v.y}; }
    static glm::vec2 XZ(glm::vec3 v) { return {v.x, v.z}; }
    static glm::vec2 YZ(glm::vec3 v) { return {v.y, v.z}; }
};

/// A triangle in space.
struct Triangle {
    glm::vec3 t0{0.0f};
    glm::vec3 t1{0.0f};
    glm::vec3 t2{0.0f};

    Triangle() = default;
    Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) : t0(a), t1(b), t2(c) {}

    /// The point of the triangle (its inside or edges) closest to p.
    glm::vec3 GetNearestPoint(glm::vec3 p) const;
};

/// A triangle in the plane.
struct Triangle2D {
    glm::vec2 t0{0.0f};
    glm::vec2 t1{0.0f};
    glm::vec2 t2{0.0f};

    Triangle2D() = default;
    Triangle2D(glm::vec2 a, glm::vec2 b, glm::vec2 c) : t0(a), t1(b), t2(c) {}

    /// Strictly inside: points on an edge are outside.
    bool IsPointInside(glm::vec2 p) const;
};

}  // namespace sv
