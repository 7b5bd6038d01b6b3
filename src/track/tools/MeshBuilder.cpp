/*
 * Collects triangle meshes in parallel vertex arrays plus an index list, and copies, filters and
 * measures them. The shape builders compute corners, pass them through the quad and triangle
 * helpers, and end in AddVertex and AddTriangle, which append to the one shared mesh. Nothing
 * already there is touched, so shapes can be added in any order. Winding and normal must agree: a
 * front face runs clockwise, and its normal is cross(b - a, c - a). Callers either give corners in
 * that order or use AddOutwardTriangle, which turns the face away from an interior point.
 */
#include "track/tools/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sv {

namespace {
constexpr float kTwoPi = 6.2831855f;

// The unit normal of the side from which a, b, c run clockwise: (0,0,0), (0,0,1), (1,0,1) gives
// (0,1,0). The cross product's length is twice the triangle's area, so coincident or collinear
// corners give about zero; they get straight up instead of a division by zero.
glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    return length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
}
}  // namespace

// Replacing the whole object empties all the arrays together, so none can be left longer than
// another.
void MeshData::Clear() {
    *this = MeshData{};
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Taken before any vertex is pushed: it is the offset that the other mesh's indices need here.
    // With 4 vertices already present, its index 2 becomes 6.
    auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    // Scaling x by 2 turns the slope (1,-1,0) into (2,-1,0), and its normal (1,1,0) into
    // (0.5,1,0), still at right angles. The transform must be invertible, so no axis may be scaled
    // to zero.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        // Normals, uv and colours may be missing in the other mesh; up, zero and white fill in, so
        // that one entry is added to each array per position.
        glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        normals.push_back(glm::normalize(normalMatrix * n));
        uv.push_back(i < other.uv.size() ? other.uv[i] : glm::vec2(0.0f));
        colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
    }
    for (std::uint32_t index : other.indices) indices.push_back(base + index);
}

// Goes through all positions, including vertices that no triangle uses.
glm::vec3 MeshData::Min() const {
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 m = positions.front();
    for (glm::vec3 p : positions) m = glm::min(m, p);
    return m;
}

glm::vec3 MeshData::Max() const {
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 m = positions.front();
    for (glm::vec3 p : positions) m = glm::max(m, p);
    return m;
}

// Sorts by the signed distance of the corners. Distances -2, 0, 3 set both flags, so the triangle
// is in both halves; 0, 0, 3 sets only beyond, so it is ahead only; 0, 0, 0 sets neither and
// counts as behind. No triangle is lost between the two calls. The tolerance is in units only if
// the normal has length one.
MeshData MeshData::Side(glm::vec3 point, glm::vec3 normal, bool ahead, float tolerance) const {
    return Where([&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        bool before = false;
        bool beyond = false;
        for (glm::vec3 corner : {a, b, c}) {
            float d = glm::dot(corner - point, normal);
            before = before || d < -tolerance;
            beyond = beyond || d > tolerance;
        }
        return ahead ? beyond : (before || !beyond);
    });
}

MeshData MeshData::Where(const std::function<bool(glm::vec3, glm::vec3, glm::vec3)>& keep) const {
    MeshData kept;
    // Maps an old vertex index to its new one; UINT32_MAX marks a vertex not copied yet. Vertices
    // are therefore numbered by first use and shared ones stay shared: triangles 5,2,7 and 7,2,9
    // become 0,1,2 and 2,1,3.
    std::vector<std::uint32_t> remap(positions.size(), UINT32_MAX);
    auto take = [&](std::uint32_t i) {
        if (remap[i] == UINT32_MAX) {
            remap[i] = static_cast<std::uint32_t>(kept.positions.size());
            kept.positions.push_back(positions[i]);
            // An optional array that is empty in the source stays empty in the result.
            if (i < normals.size()) kept.normals.push_back(normals[i]);
            if (i < uv.size()) kept.uv.push_back(uv[i]);
            if (i < colors.size()) kept.colors.push_back(colors[i]);
        }
        kept.indices.push_back(remap[i]);
    };
    // Adding 2 to t, rather than subtracting from the size, keeps the unsigned test right for an
    // empty list; one or two leftover indices are ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!keep(positions[indices[t]], positions[indices[t + 1]], positions[indices[t + 2]])) continue;
        for (std::size_t k = 0; k < 3; ++k) take(indices[t + k]);
    }
    return kept;
}

// Pushes to the four vertex arrays at once, which keeps them equally long, and returns the new
// vertex's index for AddTriangle.
std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, glm::vec4 color) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    mesh.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void MeshBuilder::AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    glm::vec3 n = FaceNormal(a, b, c);
    std::uint32_t i0 = AddVertex(a, n, {0, 0}, color);
    std::uint32_t i1 = AddVertex(b, n, {0, 1}, color);
    std::uint32_t i2 = AddVertex(c, n, {1, 1}, color);
    AddTriangle(i0, i1, i2);
}

// The normal comes from the first three corners alone and the quad is split along p0 to p2, so a
// quad that isn't flat is still shaded as if it lay in the plane of p0, p1, p2. Those three should
// not lie on one line, or the normal falls back to straight up.
void MeshBuilder::AddQuad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec4 color, glm::vec2 uv0,
                          glm::vec2 uv1, glm::vec2 uv2, glm::vec2 uv3) {
    glm::vec3 n = FaceNormal(p0, p1, p2);
    std::uint32_t i0 = AddVertex(p0, n, uv0, color);
    std::uint32_t i1 = AddVertex(p1, n, uv1, color);
    std::uint32_t i2 = AddVertex(p2, n, uv2, color);
    std::uint32_t i3 = AddVertex(p3, n, uv3, color);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::vec4 color) {
    AddBox(center, size, rotation, color, color);
}

void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::vec4 color, glm::vec4 bottomColor) {
    AddBox(center, size, rotation, color, bottomColor, boxface::kAll);
}

// Builds up to six separate faces, 24 vertices and 12 triangles with kAll. Corners are not shared
// between faces, since each face needs its own normal.
void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::vec4 color, glm::vec4 bottomColor,
                         unsigned faces) {
    glm::vec3 h = size * 0.5f;
    // Scales the signs by the half size, then rotates about the box's centre, then moves: for size
    // (2,4,6), signs (1,1,-1) give the offset (1,2,-3) before rotation.
    auto corner = [&](float x, float y, float z) { return center + rotation * glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Corners named by (x, y, z) signs.
    glm::vec3 lbb = corner(-1, -1, -1), rbb = corner(1, -1, -1), lbf = corner(-1, -1, 1), rbf = corner(1, -1, 1);
    glm::vec3 ltb = corner(-1, 1, -1), rtb = corner(1, 1, -1), ltf = corner(-1, 1, 1), rtf = corner(1, 1, 1);
    // Takes a wall's corners clockwise seen from outside, starting at the bottom; the two lower
    // ones get bottomColor, so the wall fades upward into color.
    auto side = [&](glm::vec3 bottomA, glm::vec3 topA, glm::vec3 topB, glm::vec3 bottomB) {
        glm::vec3 n = FaceNormal(bottomA, topA, topB);
        std::uint32_t i0 = AddVertex(bottomA, n, {0, 0}, bottomColor);
        std::uint32_t i1 = AddVertex(topA, n, {0, 1}, color);
        std::uint32_t i2 = AddVertex(topB, n, {1, 1}, color);
        std::uint32_t i3 = AddVertex(bottomB, n, {1, 0}, bottomColor);
        AddTriangle(i0, i1, i2);
        AddTriangle(i0, i2, i3);
    };
    if (faces & boxface::kBack) side(lbb, ltb, rtb, rbb);  // seen from -z
    if (faces & boxface::kFront) side(rbf, rtf, ltf, lbf);
    if (faces & boxface::kLeft) side(lbf, ltf, ltb, lbb);
    if (faces & boxface::kRight) side(rbb, rtb, rtf, rbf);
    if (faces & boxface::kTop) AddQuad(ltb, ltf, rtf, rtb, color);
    if (faces & boxface::kBottom) AddQuad(lbf, lbb, rbb, rbf, bottomColor);
}

// Lifts each bottom corner by the same height, so the top keeps the bottom's clockwise order and
// faces up. The height must be positive, or the faces turn inside out.
void MeshBuilder::AddPrism(const glm::vec3 (&bottom)[4], float height, glm::vec4 color, bool withBottom) {
    glm::vec3 up(0.0f, height, 0.0f);
    glm::vec3 top[4] = {bottom[0] + up, bottom[1] + up, bottom[2] + up, bottom[3] + up};
    AddQuad(top[0], top[1], top[2], top[3], color);
    // Walls: bottom corners run clockwise seen from above, so each wall seen from outside runs the other way.
    for (int i = 0; i < 4; ++i) {
        // Wraps round, so that the last wall joins corner 3 to corner 0.
        int j = (i + 1) % 4;
        AddQuad(bottom[j], top[j], top[i], bottom[i], color);
    }
    // Reversing the corners makes this face look down.
    if (withBottom) AddQuad(bottom[3], bottom[2], bottom[1], bottom[0], color);
}

void MeshBuilder::AddOutwardTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside, glm::vec4 colorA,
                                     glm::vec4 colorB, glm::vec4 colorC) {
    glm::vec3 n = FaceNormal(a, b, c);
    // Compares the normal with the direction from the inside point to the triangle's middle. If it
    // points inward, two corners swap, and their colours must swap with them to stay on the same
    // points; the normal is then just negated.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        std::swap(colorB, colorC);
        n = -n;
    }
    std::uint32_t i0 = AddVertex(a, n, {0, 0}, colorA);
    std::uint32_t i1 = AddVertex(b, n, {0, 1}, colorB);
    std::uint32_t i2 = AddVertex(c, n, {1, 1}, colorC);
    AddTriangle(i0, i1, i2);
}

void MeshBuilder::AddFrustum(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides,
                             glm::vec4 color, glm::vec4 topColor, bool capTop) {
    // Fewer than three sides would enclose no volume.
    sides = std::max(3, sides);
    glm::vec3 apex = base + glm::vec3(0, height, 0);
    glm::vec3 inside = base + glm::vec3(0, height * 0.5f, 0);
    // Each direction round the axis bounds two sides: worked out once.
    std::vector<glm::vec3> around(static_cast<std::size_t>(sides) + 1);
    // One direction more than there are sides, so that side i can read i + 1 without wrapping.
    // They start at +z and turn toward +x: four sides give +z, +x, -z, -x and +z again.
    for (int i = 0; i <= sides; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
        around[static_cast<std::size_t>(i)] = glm::vec3(std::sin(a), 0, std::cos(a));
    }
    for (int i = 0; i < sides; ++i) {
        glm::vec3 d0 = around[static_cast<std::size_t>(i)];
        glm::vec3 d1 = around[static_cast<std::size_t>(i) + 1];
        glm::vec3 b0 = base + d0 * bottomRadius, b1 = base + d1 * bottomRadius;
        glm::vec3 t0 = apex + d0 * topRadius, t1 = apex + d1 * topRadius;
        // With no top radius, t0 and t1 are the same point, so a side is a single triangle and
        // there is no top to cap. The underside is left open in both cases.
        if (topRadius > 0.0f) {
            // A side is flat: its two triangles share their corners, each of which the driver then shades once.
            glm::vec3 n = FaceNormal(b0, t0, t1);
            // For an upright cylinder the order b0, t0, t1 gives a normal toward the axis, so this
            // is true there and the index order below is reversed. The normal and the winding must
            // flip together.
            const bool inward = glm::dot(n, (b0 + t0 + t1) / 3.0f - inside) < 0.0f;
            if (inward) n = -n;
            const std::uint32_t i0 = AddVertex(b0, n, {0, 0}, color);
            const std::uint32_t i1 = AddVertex(t0, n, {0, 1}, topColor);
            const std::uint32_t i2 = AddVertex(t1, n, {1, 1}, topColor);
            const std::uint32_t i3 = AddVertex(b1, n, {1, 0}, color);
            if (inward) {
                AddTriangle(i0, i2, i1);
                AddTriangle(i0, i3, i2);
            } else {
                AddTriangle(i0, i1, i2);
                AddTriangle(i0, i2, i3);
            }
            // Measured from the base, outward is up for a cap above it.
            if (capTop) AddOutwardTriangle(apex, t0, t1, base, topColor, topColor, topColor);
        } else {
            AddOutwardTriangle(b0, apex, b1, inside, color, topColor, color);
        }
    }
}

void MeshBuilder::AddBar(glm::vec3 from, glm::vec3 to, float side, glm::vec4 color) {
    // A bar's mean width across is its section's perimeter over pi: three sides of 4/3 the square's match its four.
    const float s = side * 4.0f / 3.0f;
    const glm::vec3 along = glm::normalize(to - from);
    // Level and at right angles to the bar. For an upright bar this cross product is zero and
    // can't be normalized; the line above likewise needs two distinct ends.
    const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    const glm::vec3 up = glm::cross(along, across);
    const float apothem = s / (2.0f * std::sqrt(3.0f));  // From the section's centre to the middle of a side.
    // An equilateral triangle centred on the bar's line: the first two corners lie one apothem
    // below it, the third two above. For s = 0.4 that is about 0.115 down and 0.231 up.
    const std::array<glm::vec3, 3> corners{-up * apothem + across * (s * 0.5f), -up * apothem - across * (s * 0.5f),
                                           up * (2.0f * apothem)};
    const glm::vec3 middle = (from + to) * 0.5f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3 c0 = corners[i], c1 = corners[(i + 1) % corners.size()];
        AddOutwardTriangle(from + c0, to + c0, to + c1, middle, color, color, color);
        AddOutwardTriangle(from + c0, to + c1, from + c1, middle, color, color, color);
    }
    // Closes the end at from; giving the far end as the inside point makes it face away from the
    // bar.
    AddOutwardTriangle(from + corners[0], from + corners[1], from + corners[2], to, color, color, color);
}

void MeshBuilder::AddBlob(glm::vec3 center, glm::vec3 radii, glm::vec4 color, glm::vec4 lowerColor) {
    // An octahedron with each face split in four, pushed out onto the ellipsoid.
    const std::array<glm::vec3, 6> axes{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                        glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    // Indices into axes, one triple for each octant. Their winding need not be consistent, because
    // tri orients each triangle away from the centre.
    const std::array<std::array<int, 3>, 8> faces{
        {{2, 4, 0}, {2, 0, 5}, {2, 5, 1}, {2, 1, 4}, {3, 0, 4}, {3, 5, 0}, {3, 1, 5}, {3, 4, 1}}};
    // Scaling a unit direction by the radii, axis by axis, puts the point on the ellipsoid.
    // Normalizing first matters for the edge midpoints below, where a + b is longer than one.
    auto onShape = [&](glm::vec3 d) { return center + glm::normalize(d) * radii; };
    auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // How high the face's middle lies within the blob, 0 at the bottom and 1 at the top: with
        // centre height 5 and vertical radius 2, a middle at 6 gives (6 - 3) / 4 = 0.75. The face
        // gets that one colour. The vertical radius must not be zero.
        float t = std::clamp(((a.y + b.y + c.y) / 3.0f - (center.y - radii.y)) / (2.0f * radii.y), 0.0f, 1.0f);
        glm::vec4 col = glm::mix(lowerColor, color, t);
        AddOutwardTriangle(a, b, c, center, col, col, col);
    };
    for (const auto& f : faces) {
        glm::vec3 a = axes[static_cast<std::size_t>(f[0])];
        glm::vec3 b = axes[static_cast<std::size_t>(f[1])];
        glm::vec3 c = axes[static_cast<std::size_t>(f[2])];
        glm::vec3 pa = onShape(a), pb = onShape(b), pc = onShape(c);
        glm::vec3 pab = onShape(a + b), pbc = onShape(b + c), pca = onShape(c + a);
        // Three corner triangles and the middle one, sharing the same midpoints, so neighbouring
        // faces meet without gaps.
        tri(pa, pab, pca);
        tri(pab, pb, pbc);
        tri(pca, pbc, pc);
        tri(pab, pbc, pca);
    }
}

void MeshBuilder::AddFarBlob(glm::vec3 center, glm::vec3 radii, glm::vec4 color, glm::vec4 lowerColor) {
    // The blob's corners at z = 0: the four axes and the four diagonals between them, in order round z.
    constexpr std::array<std::array<float, 2>, 8> kRing{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    auto onShape = [&](glm::vec3 d) { return center + glm::normalize(d) * radii; };
    auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // The same height blend as in AddBlob; the two must change together or the colours would
        // jump when one shape replaces the other.
        float t = std::clamp(((a.y + b.y + c.y) / 3.0f - (center.y - radii.y)) / (2.0f * radii.y), 0.0f, 1.0f);
        glm::vec4 col = glm::mix(lowerColor, color, t);
        AddOutwardTriangle(a, b, c, center, col, col, col);
    };
    std::array<glm::vec3, kRing.size()> ring;
    // Normalizing turns the diagonal (1,1) into about (0.707,0.707), the same point as AddBlob's
    // midpoint between the x and y axes.
    for (std::size_t i = 0; i < kRing.size(); ++i) ring[i] = onShape({kRing[i][0], kRing[i][1], 0.0f});
    const glm::vec3 front = onShape({0, 0, 1});
    const glm::vec3 back = onShape({0, 0, -1});
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3 a = ring[i];
        const glm::vec3 b = ring[(i + 1) % ring.size()];
        tri(front, a, b);
        tri(back, b, a);
    }
}

}  // namespace sv
