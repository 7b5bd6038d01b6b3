#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sv {

/// Convex hulls of points on the XZ plane by gift wrapping (y is carried along, not used).
class JarvisMarchAlgorithm {
public:
    /// Points closer to a hull edge's line than this count as on it.
    static constexpr float kCollinearTolerance = 0.00001f;

    /// The hull, starting at the point of smallest x (ties: smaller z) and wrapping clockwise seen from above.
    /// Points lying on a hull edge are kept, in order of distance along it. Fewer than three points come back
    /// as they are.
    static std::vector<glm::vec3> GetConvexHull(const std::vector<glm::vec3>& points);
    /// Drops hull points closer than `minDistance` to the previous kept one.
    static std::vector<glm::vec3> WeldByDistance(const std::vector<glm::vec3>& hull, float minDistance);
    /// Drops hull points where the outline turns by less than `minDegrees`.
    static std::vector<glm::vec3> WeldByAngle(const std::vector<glm::vec3>& hull, float minDegrees);
    /// The mean of the points; zero for none.
    static glm::vec3 GetCentroid(const std::vector<glm::vec3>& points);
    /// The outward direction on the XZ plane at hull vertex `index`: the mean of its two edges' outward normals.
    static glm::vec3 GetOutwardDirection(const std::vector<glm::vec3>& hull, int index);
};

}  // namespace sv
