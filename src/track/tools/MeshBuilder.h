#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sv {

/// Vertex and index arrays built on the CPU: road pieces, props and scenery. Front faces wind clockwise, so a
/// triangle's front normal is cross(b - a, c - a).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    void Clear();
    /// Appends another mesh moved by `transform` (normals follow its rotation).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    /// Smallest and largest positions; both zero for an empty mesh.
    glm::vec3 Min() const;
    glm::vec3 Max() const;
    /// The triangles with a corner more than `tolerance` units ahead of the plane through `point` facing `normal`
    /// (`ahead`), or behind it, with the vertices they use, unchanged. One reaching across the plane is on both
    /// sides; one lying in it, behind.
    MeshData Side(glm::vec3 point, glm::vec3 normal, bool ahead, float tolerance = 1e-3f) const;
    /// The triangles whose corners `keep` takes, with the vertices they use, unchanged and in their order.
    MeshData Where(const std::function<bool(glm::vec3, glm::vec3, glm::vec3)>& keep) const;
};

/// Faces of a box, named by the side they face before the box is turned: for leaving out faces that are always
/// hidden (standing on the ground, inside another shape).
namespace boxface {
constexpr unsigned kBack = 1u;     ///< -z
constexpr unsigned kFront = 2u;    ///< +z
constexpr unsigned kLeft = 4u;     ///< -x
constexpr unsigned kRight = 8u;    ///< +x
constexpr unsigned kTop = 16u;     ///< +y
constexpr unsigned kBottom = 32u;  ///< -y
constexpr unsigned kAll = 63u;
}  // namespace boxface

/// Appends shapes to a MeshData. Shapes are flat-shaded: each face has its own vertices.
class MeshBuilder {
public:
    MeshData mesh;

    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, glm::vec4 color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// A flat triangle; corners clockwise seen from the front.
    void AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
    /// A flat triangle wound so that its front faces away from `inside`.
    void AddOutwardTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside, glm::vec4 colorA, glm::vec4 colorB,
                            glm::vec4 colorC);
    /// A flat quad; corners clockwise seen from the front (p0 -> p1 -> p2 -> p3).
    void AddQuad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec4 color, glm::vec2 uv0 = {0, 0},
                 glm::vec2 uv1 = {0, 1}, glm::vec2 uv2 = {1, 1}, glm::vec2 uv3 = {1, 0});
    /// A box of `size` centred on `center`, turned by `rotation`; `bottomColor` shades the lower corners.
    void AddBox(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::vec4 color);
    void AddBox(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::vec4 color, glm::vec4 bottomColor);
    /// The box with only the `faces` named (boxface bits).
    void AddBox(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::vec4 color, glm::vec4 bottomColor,
                unsigned faces);
    /// A box given by its four bottom corners (clockwise seen from above) and a height: fits along curves.
    void AddPrism(const glm::vec3 (&bottom)[4], float height, glm::vec4 color, bool withBottom = false);
    /// An upright cylinder or cone frustum standing on `base`; `sides` faces around.
    void AddFrustum(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides, glm::vec4 color,
                    glm::vec4 topColor, bool capTop = true);
    /// A straight bar from `from` to `to`, not upright, of three flat sides with one face down and its end at `to`
    /// left open: as wide on average, seen from across it, as a square bar of `side` units, and within a third of
    /// `side` of that bar's width from any side.
    void AddBar(glm::vec3 from, glm::vec3 to, float side, glm::vec4 color);
    /// A low, faceted ball (an octahedron split once), for tree crowns and bushes.
    void AddBlob(glm::vec3 center, glm::vec3 radii, glm::vec4 color, glm::vec4 lowerColor);
    /// That blob's stand-in for views along z from afar (16 faces for 32): its ring of eight corners across z, the
    /// outline it shows along z, joined to its two corners on the z axis; colours as the blob's.
    void AddFarBlob(glm::vec3 center, glm::vec3 radii, glm::vec4 color, glm::vec4 lowerColor);
};

}  // namespace sv
