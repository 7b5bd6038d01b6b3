/*
 * Grows one indexed triangle list from simple solids: the shape helpers place points and normals,
 * add them as vertices and join the returned indices through Quad or Triangle. Triangle settles
 * the winding from the vertex normals, so vertices must be added with their final facing before
 * they are indexed. The light and chordTolerance settings are read while a shape is being built
 * and leave geometry already added alone. Builders can be joined, and their normals recomputed
 * from the triangles, before ToMesh copies everything into an engine mesh.
 */
#include "visuals/model/CarMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace sv {

namespace {

glm::vec3 Point(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

glm::vec3 Direction(const glm::mat4& m, glm::vec3 d) {
    // Normals go through the inverse transpose, which for the rigid and scaled placements used here keeps them
    // perpendicular to the surface.
    glm::vec3 n = glm::transpose(glm::inverse(glm::mat3(m))) * d;
    float len = glm::length(n);
    return len > 0.0f ? n / len : d;
}

}  // namespace

int CarMeshBuilder::RoundSegments(int segments) const {
    // The third is rounded up, and the floor never raises a smaller request: 24 segments become 8,
    // 12 become 6 rather than 4, and 4 stay 4.
    return light ? std::max(std::min(segments, kLightMinSegments), (segments + 2) / 3) : segments;
}

// Applies the light reduction first, then lowers the count further where a coarser round still
// meets the tolerance. It should run once per shape: a second pass in a light build would thin 24
// to 8 and then to 6.
int CarMeshBuilder::RoundSegments(int segments, float radius) const {
    segments = RoundSegments(segments);
    // The radius must exceed the tolerance from here on, which keeps the acos argument between 0
    // and 1 and rules out dividing by zero.
    if (chordTolerance <= 0.0f || radius <= chordTolerance) return segments;
    // A chord of a round of radius r spanning an angle a sinks r (1 - cos(a / 2)) inside it.
    const float widest = 2.0f * std::acos(1.0f - chordTolerance / radius);
    // With a tolerance of 0.01 and a radius of 0.5, acos(0.98) gives a widest angle of about
    // 0.401, so 15.7 chords go round and 16 are taken. Outside a light build a request for 24
    // drops to 16, while one for 12 stays at 12.
    const int within = int(std::ceil(glm::two_pi<float>() / widest));
    return std::min(segments, std::max(within, std::min(segments, kLightMinSegments)));
}

std::uint32_t CarMeshBuilder::Add(const Vertex& v) {
    _vertices.push_back(v);
    return std::uint32_t(_vertices.size() - 1);
}

std::uint32_t CarMeshBuilder::Add(glm::vec3 position, glm::vec3 normal, glm::vec4 color, glm::vec2 uv) {
    return Add(Vertex{position, normal, uv, color});
}

void CarMeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The winding follows the vertex normals, so that callers need not track it: the front is where they point.
    glm::vec3 pa = _vertices[a].position;
    glm::vec3 face = glm::cross(_vertices[b].position - pa, _vertices[c].position - pa);
    glm::vec3 normals = _vertices[a].normal + _vertices[b].normal + _vertices[c].normal;
    // For corners (0,0,0), (1,0,0) and (0,1,0) the cross product points to +z: normals along +z
    // keep the order, normals along -z swap b and c.
    if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

void CarMeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void CarMeshBuilder::Polygon(std::span<const glm::vec3> points, glm::vec3 normal, glm::vec4 color) {
    if (points.size() < 3) return;
    std::uint32_t first = Add(points[0], normal, color);
    std::uint32_t previous = Add(points[1], normal, color);
    for (std::size_t i = 2; i < points.size(); ++i) {
        std::uint32_t next = Add(points[i], normal, color);
        Triangle(first, previous, next);
        previous = next;
    }
}

void CarMeshBuilder::Box(const glm::mat4& place, glm::vec3 size, glm::vec4 color) {
    glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The next two axes in cyclic order span the face. For size (2, 4, 6) the -x face has
            // its centre at (-1, 0, 0) and half edges (0, 2, 0) and (0, 0, 3).
            glm::vec3 n = axes[axis] * sign;
            glm::vec3 u = axes[(axis + 1) % 3];
            glm::vec3 v = axes[(axis + 2) % 3];
            glm::vec3 c = n * h;
            glm::vec3 hu = u * h;
            glm::vec3 hv = v * h;
            glm::vec3 wn = Direction(place, n);
            std::uint32_t a = Add(Point(place, c - hu - hv), wn, color);
            std::uint32_t b = Add(Point(place, c + hu - hv), wn, color);
            std::uint32_t cc = Add(Point(place, c + hu + hv), wn, color);
            std::uint32_t d = Add(Point(place, c - hu + hv), wn, color);
            Quad(a, b, cc, d);
        }
    }
}

void CarMeshBuilder::RoundedBox(const glm::mat4& place, glm::vec3 size, float radius, glm::vec4 color, int segments) {
    // Each face is a grid on the outer box; a grid point is pulled onto the inner box (shrunk by the radius) and
    // pushed back out along the direction from there, so that edges and corners come out round. Grid lines crowd
    // into the bands where the round is.
    glm::vec3 h = size * 0.5f;
    // The radius is held to the smallest half size, so that the inner box never gets negative
    // extents, which would break the clamp below.
    float r = std::max(0.0f, std::min({radius, h.x, h.y, h.z}));
    // A corner of the plain box sits r / sqrt(3) beyond the inner corner on each axis, which is
    // distance r from it and so on the round. With half size 1 and radius 0.3 the side is 1.4 +
    // 0.346 = 1.746 instead of 2.
    if (light) {
        // A plain box that stays within the round one whichever way it is turned, and so within its bounds.
        Box(place, 2.0f * (h - glm::vec3(r)) + glm::vec3(2.0f * r / std::sqrt(3.0f)), color);
        return;
    }
    glm::vec3 inner = h - glm::vec3(r);
    // Each face carries half of each round along its edges (45 degrees) in `bands` facets. The widest chord is the
    // diagonal of the corner facet next to the flat, over atan(sqrt(2) / bands); a chord over an angle a lies up to
    // r (1 - cos(a / 2)) inside the round.
    int bands = std::max(1, segments);
    // With r = 0.05 and three segments, two facets stray 0.0023 and are accepted, one would stray
    // 0.0056 and is not, so `bands` ends at 2.
    auto stray = [r](int facets) {
        return r * (1.0f - std::cos(0.5f * std::atan(glm::root_two<float>() / float(facets))));
    };
    while (bands > 1 && stray(bands - 1) <= kRoundTolerance) --bands;
    // Grid values along one side: bands + 1 from the outer edge to the core and as many on the far
    // side, with one wide step across the flat. Half 1, core 0.7 and two bands give -1, -0.85,
    // -0.7, 0.7, 0.85, 1.
    auto coordinates = [&](float half, float core) {
        std::vector<float> c;
        for (int k = 0; k <= bands; ++k) c.push_back(-half + (half - core) * float(k) / float(bands));
        for (int k = 0; k <= bands; ++k) c.push_back(core + (half - core) * float(k) / float(bands));
        return c;
    };
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        int ua = (axis + 1) % 3;
        int va = (axis + 2) % 3;
        std::vector<float> us = coordinates(h[ua], inner[ua]);
        std::vector<float> vs = coordinates(h[va], inner[va]);
        for (float sign : {-1.0f, 1.0f}) {
            std::uint32_t base = std::uint32_t(_vertices.size());
            for (float vv : vs) {
                for (float uu : us) {
                    glm::vec3 grid = axes[axis] * (sign * h[axis]) + axes[ua] * uu + axes[va] * vv;
                    glm::vec3 core = glm::clamp(grid, -inner, inner);
                    glm::vec3 d = grid - core;
                    float len = glm::length(d);
                    // The distance drops this low only with a radius at or near zero; the face's
                    // own axis then serves as the normal.
                    glm::vec3 normal = len > 1e-6f ? d / len : axes[axis] * sign;
                    Add(Point(place, core + normal * r), Direction(place, normal), color);
                }
            }
            std::uint32_t nu = std::uint32_t(us.size());
            for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
                for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                    std::uint32_t a = base + j * nu + i;
                    Quad(a, a + 1, a + nu + 1, a + nu);
                }
            }
        }
    }
}

void CarMeshBuilder::Lathe(const glm::mat4& place, std::span<const glm::vec2> profile, int segments, glm::vec4 color,
                           bool flip, bool smooth) {
    if (profile.size() < 2 || segments < 3) return;
    float widest = 0.0f;
    for (glm::vec2 point : profile) widest = std::max(widest, std::abs(point.y));
    segments = RoundSegments(segments, widest);
    // Profile normals in the (x, r) plane: perpendicular to the profile, pointing away from the axis side chosen
    // by `flip`.
    std::size_t m = profile.size();
    auto profileNormal = [&](std::size_t a, std::size_t b) {
        // The step is turned a quarter left: a profile running along +x at constant radius gives
        // (0, 1), away from the axis, and `flip` makes that (0, -1).
        glm::vec2 d = profile[b] - profile[a];
        glm::vec2 n(-d.y, d.x);
        if (flip) n = -n;
        float len = glm::length(n);
        return len > 0.0f ? n / len : glm::vec2(0.0f, 1.0f);
    };
    auto emitRing = [&](std::size_t k, glm::vec2 n2, std::vector<std::uint32_t>& ring) {
        ring.clear();
        // One vertex more than there are segments: the last repeats the first after a full turn,
        // so that the quads can index s + 1 without wrapping.
        for (int s = 0; s <= segments; ++s) {
            float a = float(s) / float(segments) * glm::two_pi<float>();
            glm::vec3 radial(0.0f, std::cos(a), std::sin(a));
            glm::vec3 p(profile[k].x, 0.0f, 0.0f);
            p += radial * profile[k].y;
            glm::vec3 n = glm::vec3(n2.x, 0.0f, 0.0f) + radial * n2.y;
            ring.push_back(Add(Point(place, p), Direction(place, n), color));
        }
    };
    std::vector<std::uint32_t> ringA, ringB;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        glm::vec2 na, nb;
        if (smooth) {
            na = glm::normalize(profileNormal(k > 0 ? k - 1 : k, k) + profileNormal(k, k + 1));
            nb = glm::normalize(profileNormal(k, k + 1) + profileNormal(k + 1, k + 2 < m ? k + 2 : k + 1));
        } else {
            na = nb = profileNormal(k, k + 1);
        }
        // A smooth profile's sections share their rings: the normal at a point is the same from both sides.
        if (smooth && k > 0) {
            // The previous section's end ring becomes this one's start, and emitRing then clears
            // the other for reuse. Four profile points thus take four rings when smooth and six
            // when flat.
            std::swap(ringA, ringB);
        } else {
            emitRing(k, na, ringA);
        }
        emitRing(k + 1, nb, ringB);
        for (int s = 0; s < segments; ++s) Quad(ringA[s], ringA[s + 1], ringB[s + 1], ringB[s]);
    }
}

void CarMeshBuilder::Cylinder(const glm::mat4& place, float radius, float z0, float z1, int segments, glm::vec4 color,
                              bool inward) {
    segments = RoundSegments(segments, radius);
    std::vector<std::uint32_t> a, b;
    for (int s = 0; s <= segments; ++s) {
        float ang = float(s) / float(segments) * glm::two_pi<float>();
        glm::vec3 radial(std::cos(ang), std::sin(ang), 0.0f);
        glm::vec3 n = Direction(place, inward ? -radial : radial);
        a.push_back(Add(Point(place, radial * radius + glm::vec3(0, 0, z0)), n, color));
        b.push_back(Add(Point(place, radial * radius + glm::vec3(0, 0, z1)), n, color));
    }
    for (int s = 0; s < segments; ++s) Quad(a[s], a[s + 1], b[s + 1], b[s]);
}

void CarMeshBuilder::Disc(const glm::mat4& place, float radius, float z, int segments, glm::vec4 color,
                          bool facingNegativeZ) {
    segments = RoundSegments(segments, radius);
    glm::vec3 n = Direction(place, glm::vec3(0, 0, facingNegativeZ ? -1.0f : 1.0f));
    std::uint32_t centre = Add(Point(place, glm::vec3(0, 0, z)), n, color);
    std::uint32_t previous = 0;
    for (int s = 0; s <= segments; ++s) {
        float ang = float(s) / float(segments) * glm::two_pi<float>();
        std::uint32_t v = Add(Point(place, glm::vec3(std::cos(ang) * radius, std::sin(ang) * radius, z)), n, color);
        if (s > 0) Triangle(centre, previous, v);
        previous = v;
    }
}

void CarMeshBuilder::Tube(glm::vec3 from, glm::vec3 to, float radius, int segments, glm::vec4 color) {
    glm::vec3 axis = to - from;
    float length = glm::length(axis);
    if (length <= 0.0f) return;
    glm::vec3 z = axis / length;
    // The helper must not be nearly parallel to the tube, or the cross product shrinks towards
    // zero and cannot be normalised. A vertical tube has z.y = 1 and so takes the x axis.
    glm::vec3 helper = std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 x = glm::normalize(glm::cross(helper, z));
    glm::vec3 y = glm::cross(z, x);
    glm::mat4 place(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(from, 1));
    Cylinder(place, radius, 0.0f, length, segments, color);
}

void CarMeshBuilder::Append(const CarMeshBuilder& other) {
    // The offset is taken before the vertices are inserted: with 10 vertices here, the other
    // builder's index 3 becomes 13.
    std::uint32_t base = std::uint32_t(_vertices.size());
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (std::uint32_t i : other._indices) _indices.push_back(base + i);
}

void CarMeshBuilder::SmoothNormals() {
    std::vector<glm::vec3> sums(_vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        std::uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // The unnormalised cross product is twice the triangle's area long, so large triangles
        // weigh more. Vertices share a normal only through a common index; copies at the same
        // place, such as box corners, stay sharp.
        glm::vec3 n =
            glm::cross(_vertices[b].position - _vertices[a].position, _vertices[c].position - _vertices[a].position);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        float len = glm::length(sums[i]);
        // Vertices with no triangle, or whose sums cancel, keep their old normal.
        if (len > 0.0f) _vertices[i].normal = sums[i] / len;
    }
}

std::shared_ptr<Mesh> CarMeshBuilder::ToMesh() const {
    auto mesh = std::make_shared<Mesh>();
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    positions.reserve(_vertices.size());
    for (const Vertex& v : _vertices) {
        positions.push_back(v.position);
        normals.push_back(v.normal);
        uvs.push_back(v.uv);
        colors.push_back(v.color);
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetUV(uvs);
    mesh->SetColors(colors);
    mesh->SetTriangles(_indices);
    return mesh;
}

}  // namespace sv
