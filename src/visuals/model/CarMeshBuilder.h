#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace sv {

class Mesh;

/// Collects vertices and triangles (clockwise front faces) and turns them into an engine mesh. The shape helpers
/// take a colour whose alpha is the surface code that the car shaders read (see CarSurface).
class CarMeshBuilder {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };

    /// Builds the shapes lighter, for views from afar: round shapes take a third of their segments (never fewer
    /// than kLightMinSegments) and rounded boxes come out as plain boxes just within the round ones.
    bool light = false;
    static constexpr int kLightMinSegments = 6;
    /// Units a round shape's chords may sink inside its round, for builds seen from further off still: above zero,
    /// a lathe, a cylinder or a disc takes no more segments than keep its chords within it of its widest round
    /// (never fewer than kLightMinSegments, nor more than it would take otherwise).
    float chordTolerance = 0.0f;

    std::uint32_t Add(const Vertex& v);
    std::uint32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec4 color, glm::vec2 uv = glm::vec2(0.0f));
    /// A triangle seen clockwise from its front.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// A quad a-b-c-d, clockwise from its front.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    /// A flat polygon (convex, points clockwise seen from the side `normal` points to).
    void Polygon(std::span<const glm::vec3> points, glm::vec3 normal, glm::vec4 color);
    /// A box with its own flat faces, placed by a matrix.
    void Box(const glm::mat4& place, glm::vec3 size, glm::vec4 color);
    /// A box with rounded edges (radius in units), placed by a matrix; `segments` per quarter round at most: a
    /// round small enough takes fewer, as long as its facets stay within kRoundTolerance of it.
    void RoundedBox(const glm::mat4& place, glm::vec3 size, float radius, glm::vec4 color, int segments = 3);
    /// Units a rounded box's facets may lie inside its true round: under a pixel with a car 6.5 units long filling
    /// a garage view 1920 pixels wide, so that a small part (a mirror's stalk, a wing's end plate) spends no
    /// triangles on a curve nobody can see.
    static constexpr float kRoundTolerance = 0.003f;
    /// A surface of revolution about the local x axis: each profile point is (x, radius); the profile runs so
    /// that its outside is to the left when walking along it seen from +z... in practice: pass `flip` when the
    /// surface comes out inside out.
    void Lathe(const glm::mat4& place, std::span<const glm::vec2> profile, int segments, glm::vec4 color,
               bool flip = false, bool smooth = true);
    /// A closed tube along local +z from z0 to z1 of the given radii (outer wall only), open at both ends.
    void Cylinder(const glm::mat4& place, float radius, float z0, float z1, int segments, glm::vec4 color,
                  bool inward = false);
    /// A disc in the local x-y plane facing local +z (or -z).
    void Disc(const glm::mat4& place, float radius, float z, int segments, glm::vec4 color, bool facingNegativeZ);
    /// A tube between two points with round section.
    void Tube(glm::vec3 from, glm::vec3 to, float radius, int segments, glm::vec4 color);

    /// Appends another builder's geometry.
    void Append(const CarMeshBuilder& other);
    /// Replaces normals by smooth area-weighted ones of the triangles sharing each vertex.
    void SmoothNormals();

    bool IsEmpty() const { return _indices.empty(); }
    std::size_t VertexCount() const { return _vertices.size(); }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    std::vector<Vertex>& EditVertices() { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    std::shared_ptr<Mesh> ToMesh() const;

private:
    /// Segments for a round shape asked with `segments`, after `light`.
    int RoundSegments(int segments) const;
    /// The same for a round of `radius` units, after `chordTolerance` too.
    int RoundSegments(int segments, float radius) const;

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace sv
