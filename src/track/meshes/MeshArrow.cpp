/*
 * Builds a flat arrow as one strip of left and right point pairs: the body, then the head base,
 * then the tip. Even indices are left points and odd ones right, and the narrowing, the UVs, the
 * triangles and the outline all rely on that order. The outline copies the points after narrowing,
 * so it follows the same waist.
 */
#include "track/meshes/MeshArrow.h"

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

constexpr float kHeadBaseGap = 0.01f;       ///< Units between the body's end and the head's base.
constexpr float kTipHalfWidth = 0.01f;      ///< The tip is two points this far from the centre line.
constexpr float kHeadOutlineSpread = 1.8f;  ///< The outline spreads more at the head base, less at the tip.
constexpr float kTipOutlineSpread = 0.5f;

}  // namespace

void MeshArrow::UpdateMesh() {
    const int p = sectionsPoints;
    // One pair would make the spacing below divide by zero; the meshes already in place are kept.
    if (p < 2) return;
    const float w = sectionsWidth;
    const float L = sectionsLength;
    std::vector<glm::vec3> v;
    v.reserve(std::size_t(2 * p + 4));
    for (int i = 0; i < p; ++i) {
        float z = L / float(p - 1) * float(i);
        v.push_back({-w / 2, 0, z});
        v.push_back({w / 2, 0, z});
    }
    v.push_back({-w / 2 * arrowWidthMultiplier, 0, L + kHeadBaseGap});
    v.push_back({w / 2 * arrowWidthMultiplier, 0, L + kHeadBaseGap});
    v.push_back({-kTipHalfWidth, 0, L + arrowLength});
    v.push_back({kTipHalfWidth, 0, L + arrowLength});

    for (const Tightness& t : tightnesses) {
        // Only body pairs can be narrowed, since the end must stay below p. Stretches that overlap
        // multiply: 0.5 twice leaves 0.25 of the width.
        if (t.tightnessStartPoint < 0 || t.tightnessStartPoint > t.tightnessEndPoint || t.tightnessEndPoint >= p) {
            continue;
        }
        bool left = t.tightnessType == TightnessType::Both || t.tightnessType == TightnessType::Left;
        bool right = t.tightnessType == TightnessType::Both || t.tightnessType == TightnessType::Right;
        for (int i = t.tightnessStartPoint; i <= t.tightnessEndPoint; ++i) {
            if (left) v[std::size_t(2 * i)].x *= t.tightnessPercent;
            if (right) v[std::size_t(2 * i + 1)].x *= t.tightnessPercent;
        }
    }

    float total = arrowLength + L;
    std::vector<glm::vec2> uv;
    for (std::size_t j = 0; j < v.size(); ++j) {
        uv.push_back({total != 0.0f ? v[j].z / total : 0.0f, j % 2 == 1 ? 1.0f : 0.0f});
    }
    std::vector<std::uint32_t> triangles;
    // p + 2 pairs enclose p + 1 quads, the thin one between body and head included: 4 body pairs
    // give 12 points and 10 triangles.
    for (int i = 0; i <= p; ++i) {
        std::uint32_t l = std::uint32_t(2 * i);
        triangles.insert(triangles.end(), {l + 3, l + 1, l, l + 2, l + 3, l});
    }

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetUV(uv);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    if (MeshFilter* filter = GetComponent<MeshFilter>()) filter->sharedMesh = mesh;

    if (MeshFilter* outline = outlineMeshFilter.Get()) {
        std::vector<glm::vec3> o = v;
        std::size_t headBase = std::size_t(2 * p);
        std::size_t tip = headBase + 2;
        for (std::size_t j = 0; j < o.size(); ++j) {
            float outward = j % 2 == 0 ? -outlineWidth : outlineWidth;
            std::size_t pair = j - j % 2;
            // Inner body pairs only move sideways, while the tail, the body's end and the head
            // base also move back and the tip moves forward. With the default sizes the tail lands
            // at z -0.1, the body's end at 4.9 and the tip at 6.1.
            float spread = pair == headBase ? kHeadOutlineSpread : pair == tip ? kTipOutlineSpread : 1.0f;
            o[j].x += outward * spread;
            bool firstPair = pair == 0;
            bool lastBodyPair = pair == headBase - 2;
            if (firstPair || lastBodyPair || pair == headBase) o[j].z -= outlineWidth;
            if (pair == tip) o[j].z += outlineWidth;
        }
        auto outlineMesh = std::make_shared<Mesh>();
        outlineMesh->SetVertices(o);
        outlineMesh->SetTriangles(triangles);
        outlineMesh->RecalculateNormals();
        outline->sharedMesh = outlineMesh;
    }
}

}  // namespace sv
