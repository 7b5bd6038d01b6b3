/*
 * Builds a flat arrow mesh from a chain of sections, each starting on the edge where the last one
 * ended, and closes it with a tip. RecreateMesh checks the list, has CreateMesh build the mesh,
 * then repeats the work on a linked arrow that serves as the outline. GenerateVertices carries the
 * current end edge and heading from section to section in member fields. The vertices, UVs,
 * triangles and counts are produced by separate walks over the same list, so a change to a
 * section's point count or order has to be made in all of them.
 */
#include "track/meshes/ProceduralMeshArrow.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

using Section = ProceduralMeshArrow::Section;

constexpr float kCurveDegrees = 45.0f;
constexpr int kCurveSteps = 6;       ///< Pairs of points along a curve.
constexpr float kTipDepth = -0.01f;  ///< The tip lies just below the body so the two never fight.
constexpr float kOutlineDepth = -0.01f;

/// The frame of a section: origin and its across (right) and along (forward) axes at a heading in degrees.
struct Frame {
    glm::vec3 origin;
    glm::vec3 right;
    glm::vec3 forward;
    glm::vec3 At(float x, float z, float y = 0.0f) const {
        return origin + right * x + forward * z + glm::vec3(0, y, 0);
    }
};

// Heading 0 is +z and 90 is +x, so a growing heading turns right; RightAt is this direction a
// quarter turn further on.
glm::vec3 ForwardAt(float headingDegrees) {
    float h = glm::radians(headingDegrees);
    return {std::sin(h), 0.0f, std::cos(h)};
}

glm::vec3 RightAt(float headingDegrees) {
    float h = glm::radians(headingDegrees);
    return {std::cos(h), 0.0f, -std::sin(h)};
}

}  // namespace

void ProceduralMeshArrow::Start() {
    RecreateMesh();
}

// An empty list passes and gives a tip alone. Tip is refused because CreateMesh appends it itself.
std::string ProceduralMeshArrow::CheckValidArrow(const std::vector<Section>& sections) {
    for (Section s : sections) {
        if (s == Section::Tip) return kTipPlacedError;
    }
    return {};
}

// Must match the number of points GenerateVertices pushes for each section: GenerateTriangles
// advances its base index by this, and a mismatch would tie later triangles to the wrong points.
int ProceduralMeshArrow::GetSectionVertices(Section section) {
    switch (section) {
        case Section::Tip:
        case Section::Straight: return 4;
        case Section::StraightWideLeft:
        case Section::StraightWideRight: return 6;
        case Section::StraightWideBoth: return 8;
        case Section::CurveLeft:
        case Section::CurveRight: return 2 * kCurveSteps;
    }
    return 0;
}

int ProceduralMeshArrow::GetSectionTriangles(Section section) {
    switch (section) {
        case Section::Tip:
        case Section::Straight: return 2;
        case Section::StraightWideLeft:
        case Section::StraightWideRight: return 4;
        case Section::StraightWideBoth: return 6;
        case Section::CurveLeft:
        case Section::CurveRight: return 2 * (kCurveSteps - 1);
    }
    return 0;
}

int ProceduralMeshArrow::GetTotalVertices(const std::vector<Section>& sections) {
    int n = 0;
    for (Section s : sections) n += GetSectionVertices(s);
    return n;
}

int ProceduralMeshArrow::GetTotalTriangles(const std::vector<Section>& sections) {
    int n = 0;
    for (Section s : sections) n += GetSectionTriangles(s);
    return n;
}

void ProceduralMeshArrow::RecreateMesh() {
    std::string error = CheckValidArrow(sectionsWithoutTip);
    // A refused list leaves the current mesh and the outline as they were.
    if (!error.empty()) {
        Log::Error("{}", error);
        return;
    }
    if (!_meshFilter.Get()) {
        if (MeshFilter* filter = GetComponent<MeshFilter>()) _meshFilter = *filter;
    }
    _mesh = CreateMesh();
    if (MeshFilter* filter = _meshFilter.Get()) filter->sharedMesh = _mesh;
    // The outline gets the same shape settings, but its own extra width and height. Comparing with
    // this keeps an arrow linked to itself from calling RecreateMesh without end.
    if (ProceduralMeshArrow* outline = _outline.Get(); outline && outline != this) {
        outline->sectionsWithoutTip = sectionsWithoutTip;
        outline->startArrowWidth = startArrowWidth;
        outline->endArrowWidth = endArrowWidth;
        outline->arrowWidthEase = arrowWidthEase;
        outline->arrowTipWidth = arrowTipWidth;
        outline->arrowTipHeight = arrowTipHeight;
        outline->straightSectionLength = straightSectionLength;
        outline->curveCenterOffset = curveCenterOffset;
        outline->extraWideStraightSection = extraWideStraightSection;
        outline->extraWidth = outlineExtraWidth;
        outline->extraHeight = outlineExtraHeight;
        outline->RecreateMesh();
        Transform& t = outline->transform();
        t.SetLocalPosition({0.0f, kOutlineDepth, 0.0f});
        // glm's quaternion takes w first, so this is no rotation.
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    }
}

std::shared_ptr<Mesh> ProceduralMeshArrow::CreateMesh() {
    std::vector<Section> sections = sectionsWithoutTip;
    sections.push_back(Section::Tip);
    auto mesh = std::make_shared<Mesh>();
    // Vertices come first because their count sizes the UV list; normals come last because they
    // need both points and triangles.
    std::vector<glm::vec3> vertices = GenerateVertices(sections);
    mesh->SetVertices(vertices);
    mesh->SetUV(GenerateUVs(sections, int(vertices.size())));
    mesh->SetColors(GenerateColors(sections));
    mesh->SetTriangles(GenerateTriangles(sections));
    mesh->RecalculateNormals();
    return mesh;
}

float ProceduralMeshArrow::WidthAt(float fraction) const {
    return startArrowWidth + (endArrowWidth - startArrowWidth) * EaseValue(arrowWidthEase, fraction);
}

std::vector<glm::vec3> ProceduralMeshArrow::GenerateVertices(const std::vector<Section>& sections) {
    std::vector<glm::vec3> v;
    v.reserve(std::size_t(GetTotalVertices(sections)));
    int n = int(sections.size());
    // The tip is in the list, so the n - 1 body sections share the easing range 0 to 1. Two
    // sections and a tip give n = 3 and a step of 0.5: the first covers 0 to 0.5, the second 0.5
    // to 1. A lone tip takes 1 instead of dividing by zero.
    float step = n < 2 ? 1.0f : 1.0f / float(n - 1);
    // Reset here so that a rebuild does not continue from where the last one ended.
    _lastLeftGenerator = {-startArrowWidth / 2.0f, 0.0f, 0.0f};
    _lastRightGenerator = {startArrowWidth / 2.0f, 0.0f, 0.0f};
    _currentAngleGenerator = 0.0f;
    const float e = extraWidth;
    const float E = extraHeight;
    const float L = straightSectionLength;
    const float W = extraWideStraightSection;
    for (int i = 0; i < n; ++i) {
        Section s = sections[std::size_t(i)];
        bool first = i == 0;
        float w0 = WidthAt(float(i) * step);
        float w1 = WidthAt(float(i + 1) * step);
        float wm = WidthAt((float(i) + 0.5f) * step);
        // The origin is the middle of the last end edge. The extra e / 2 on either side cancels
        // out there, so an outline follows the same path as its arrow.
        Frame f{(_lastLeftGenerator + _lastRightGenerator) * 0.5f, RightAt(_currentAngleGenerator),
                ForwardAt(_currentAngleGenerator)};
        // Only the first section reaches back, by half the extra height; a later one has to start
        // on the edge it joins.
        float z0 = first ? -E / 2.0f : 0.0f;
        float zM = L / 2.0f;
        // Depth of the widened corner. In the first section it moves to the tail, so the arrow
        // starts out wide; later it waits until half-length, which leaves the near edge as wide as
        // the one it joins.
        float zMPrime = first ? z0 : L / 2.0f;
        std::size_t b = v.size();
        // Takes indices counted from the section's first vertex b, so it can only run after the
        // section's points are pushed.
        auto next = [&](int left, int right) {
            _lastLeftGenerator = v[b + std::size_t(left)];
            _lastRightGenerator = v[b + std::size_t(right)];
        };
        switch (s) {
            case Section::Straight:
                v.push_back(f.At(-w0 / 2 - e / 2, z0));
                v.push_back(f.At(w0 / 2 + e / 2, z0));
                v.push_back(f.At(-w1 / 2 - e / 2, L));
                v.push_back(f.At(w1 / 2 + e / 2, L));
                next(2, 3);
                break;
            // The end edge lies W to the right of the start, so the path itself shifts sideways;
            // StraightWideRight mirrors this to the left.
            case Section::StraightWideLeft:
                v.push_back(f.At(-w0 / 2 - e / 2, z0));
                v.push_back(f.At(w0 / 2 + e / 2, z0));
                v.push_back(f.At(W + w0 / 2 + e / 2, zMPrime));
                v.push_back(f.At(-wm / 2 - e / 2, zM));
                v.push_back(f.At(W - w1 / 2 - e / 2, L));
                v.push_back(f.At(W + w1 / 2 + e / 2, L));
                next(4, 5);
                break;
            case Section::StraightWideRight:
                v.push_back(f.At(-W - w0 / 2 - e / 2, zMPrime));
                v.push_back(f.At(-w0 / 2 - e / 2, z0));
                v.push_back(f.At(w0 / 2 + e / 2, z0));
                v.push_back(f.At(-W - w1 / 2 - e / 2, L));
                v.push_back(f.At(-W + w1 / 2 + e / 2, L));
                v.push_back(f.At(wm / 2 + e / 2, zM));
                next(3, 4);
                break;
            // Wide from its start to the middle, then tapering; the end edge is points 5 and 6, so
            // the path stays centred.
            case Section::StraightWideBoth:
                v.push_back(f.At(-W - w0 / 2 - e / 2, z0));
                v.push_back(f.At(-w0 / 2 - e / 2, z0));
                v.push_back(f.At(w0 / 2 + e / 2, z0));
                v.push_back(f.At(W + w0 / 2 + e / 2, z0));
                v.push_back(f.At(-W - wm / 2 - e / 2, zM));
                v.push_back(f.At(-w1 / 2 - e / 2, L));
                v.push_back(f.At(w1 / 2 + e / 2, L));
                v.push_back(f.At(W + wm / 2 + e / 2, zM));
                next(5, 6);
                break;
            // A kite whose rear point reaches behind the body's end, so the two overlap. With a
            // height of 1 and no extra height, the side corners sit at z 0.1, the front at 1 and
            // the rear at -0.1.
            case Section::Tip: {
                float half = (e + arrowTipWidth) / 2.0f;
                v.push_back(f.At(-half, 0.1f * arrowTipHeight, kTipDepth));
                v.push_back(f.At(0.0f, arrowTipHeight + E / 2.0f, kTipDepth));
                v.push_back(f.At(half, 0.1f * arrowTipHeight, kTipDepth));
                v.push_back(f.At(0.0f, -E / 2.0f - 0.1f * arrowTipHeight, kTipDepth));
                break;
            }
            case Section::CurveLeft:
            case Section::CurveRight: {
                bool left = s == Section::CurveLeft;
                float side = left ? -1.0f : 1.0f;  // where the centre lies, across the section
                float oldHeading = _currentAngleGenerator;
                float newHeading = oldHeading + side * kCurveDegrees;
                // Placed so that the inner edge keeps one radius through the turn, while the outer
                // edge takes up any change in width.
                glm::vec3 centre = f.origin + f.right * side * (curveCenterOffset + w0 / 2.0f);
                for (int k = 0; k < kCurveSteps; ++k) {
                    // The heading moves 45 / 5 = 9 degrees per pair, the first pair lying on the
                    // old heading and the last on the new one.
                    float t = float(k) / float(kCurveSteps - 1);
                    float hk = oldHeading + (newHeading - oldHeading) * t;
                    float wk = WidthAt(float(i) * step + step * t);
                    // From the centre back toward the origin side, across heading hk.
                    glm::vec3 across = -side * RightAt(hk);
                    glm::vec3 inner = centre + across * (curveCenterOffset - e / 2.0f);
                    glm::vec3 outer = centre + across * (curveCenterOffset + wk + e / 2.0f);
                    if (k == 0 && first) {
                        glm::vec3 back = ForwardAt(hk) * (E / 2.0f);
                        inner -= back;
                        outer -= back;
                    }
                    // The inner edge is the left one on a left turn and the right one on a right
                    // turn. The swap keeps each pair in left, right order, as the triangles and
                    // next expect.
                    v.push_back(left ? inner : outer);
                    v.push_back(left ? outer : inner);
                }
                _currentAngleGenerator = newHeading;
                next(2 * kCurveSteps - 2, 2 * kCurveSteps - 1);
                break;
            }
        }
    }
    return v;
}

std::vector<std::uint32_t> ProceduralMeshArrow::GenerateTriangles(const std::vector<Section>& sections) const {
    std::vector<std::uint32_t> t;
    t.reserve(std::size_t(GetTotalTriangles(sections)) * 3);
    // First vertex of the current section. After one straight, the tip's triangles become 4, 5, 7
    // and 5, 6, 7.
    std::uint32_t b = 0;
    auto tri = [&](std::uint32_t a, std::uint32_t c, std::uint32_t d) {
        t.push_back(b + a);
        t.push_back(b + c);
        t.push_back(b + d);
    };
    for (Section s : sections) {
        switch (s) {
            case Section::Straight:
            case Section::CurveLeft:
            case Section::CurveRight: {
                std::uint32_t pairs = std::uint32_t(GetSectionVertices(s) / 2);
                for (std::uint32_t k = 0; k + 1 < pairs; ++k) {
                    // Splits the quad between two pairs into two triangles, both clockwise seen
                    // from above.
                    tri(2 * k, 2 * k + 2, 2 * k + 1);
                    tri(2 * k + 1, 2 * k + 2, 2 * k + 3);
                }
                break;
            }
            case Section::Tip:
                tri(0, 1, 3);
                tri(1, 2, 3);
                break;
            case Section::StraightWideLeft:
            case Section::StraightWideRight:
                // Both layouts list points 0 to 2 and then 3 to 5 from left to right, so one set
                // of triangles fits either.
                tri(0, 3, 4);
                tri(0, 4, 1);
                tri(1, 4, 5);
                tri(1, 5, 2);
                break;
            case Section::StraightWideBoth:
                tri(0, 4, 5);
                tri(0, 5, 1);
                tri(1, 5, 6);
                tri(1, 6, 2);
                tri(2, 6, 7);
                tri(2, 7, 3);
                break;
        }
        b += std::uint32_t(GetSectionVertices(s));
    }
    return t;
}

std::vector<glm::vec2> ProceduralMeshArrow::GenerateUVs(const std::vector<Section>& sections, int meshVertices) const {
    std::vector<glm::vec2> uv;
    uv.reserve(std::size_t(meshVertices));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Follows zMPrime in GenerateVertices: the widened corner lies at the start of the first
        // section and halfway along a later one.
        float s = i == 0 ? 0.0f : 0.5f;
        switch (sections[i]) {
            case Section::Tip: uv.insert(uv.end(), {{0, 0}, {1, 0.5f}, {0, 1}, {0, 0.5f}}); break;
            case Section::Straight: uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}}); break;
            case Section::StraightWideLeft:
                uv.insert(uv.end(), {{0, 0}, {0, 0}, {s, 1}, {0.5f, 0}, {1, 0}, {1, 1}});
                break;
            case Section::StraightWideRight:
                uv.insert(uv.end(), {{s, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 0}, {0.5f, 1}});
                break;
            case Section::StraightWideBoth:
                uv.insert(uv.end(), {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0.5f, 0}, {1, 0}, {1, 0}, {0.5f, 1}});
                break;
            case Section::CurveLeft:
            case Section::CurveRight:
                for (int k = 0; k < kCurveSteps; ++k) {
                    float u = float(k) / float(kCurveSteps - 1);
                    uv.push_back({u, 0});
                    uv.push_back({u, 0});
                }
                break;
        }
    }
    // Pads with zeros or trims, so the list ends up with one entry per vertex.
    uv.resize(std::size_t(meshVertices), glm::vec2(0.0f));
    return uv;
}

std::vector<glm::vec4> ProceduralMeshArrow::GenerateColors(const std::vector<Section>& sections) const {
    return std::vector<glm::vec4>(std::size_t(GetTotalVertices(sections)), glm::vec4(1.0f));
}

}  // namespace sv
