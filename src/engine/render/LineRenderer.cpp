/*
 * Turns a list of points into a flat ribbon mesh, rebuilt at each call of PrepareMesh for the view
 * given. PrepareMesh brings the points to world space, measures how far along the line each one
 * lies, and hands both to BuildRibbon, which writes two vertices per point and two triangles per
 * segment. The vertices are thus in world space already and go with an identity draw matrix. The
 * mesh and scratch vectors are reused, so a returned mesh holds only the latest ribbon.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

namespace detail {

// The one material is shared by the lines that fall back to it, so a change to it shows on all of
// them. Throws when the Particle shader cannot be found.
std::shared_ptr<Material> DefaultRibbonMaterial() {
    std::shared_ptr<Material>& material = DefaultRibbonMaterialSlot();
    if (!material) {
        std::shared_ptr<Shader> shader = Shader::Find("Particle");
        if (!shader) throw std::runtime_error("the Particle shader is missing");
        material = std::make_shared<Material>(shader);
        material->name = "Default line";
        material->SetMainTexture(ParticleSystem::MakePlainTexture());
    }
    return material;
}

void BuildRibbon(Mesh& mesh, std::span<const glm::vec3> points, std::span<const float> along, const Curve& width,
                 float widthMultiplier, const Gradient& color, glm::vec3 viewPosition, const glm::vec3* fixedNormal,
                 bool tile, float totalLength) {
    const std::size_t n = points.size();
    std::vector<glm::vec3>& vertices = mesh.EditVertices();
    std::vector<glm::vec2>& uv = mesh.EditUV();
    std::vector<glm::vec4>& colors = mesh.EditColors();
    std::vector<std::uint32_t>& indices = mesh.EditIndices(0);
    // Resized on every call, so a shorter line leaves no old vertices behind. Four points give 8
    // vertices and 18 indices; fewer than two give no indices, which also keeps n - 1 from
    // wrapping when n is 0.
    vertices.resize(n * 2);
    uv.resize(n * 2);
    colors.resize(n * 2);
    indices.resize(n >= 2 ? (n - 1) * 6 : 0);
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // The tangent spans both neighbours, so a bend gets a direction between its two segments.
        // At either end the point itself stands in for the missing neighbour.
        glm::vec3 a = points[i == 0 ? 0 : i - 1];
        glm::vec3 b = points[i + 1 < n ? i + 1 : n - 1];
        glm::vec3 tangent = b - a;
        glm::vec3 facing = fixedNormal ? *fixedNormal : viewPosition - points[i];
        // Perpendicular to both the line and the facing direction, which turns the flat of the
        // ribbon toward the viewer or along the fixed normal. A tangent along +x with facing along
        // +z gives a side along -y.
        glm::vec3 side = glm::cross(tangent, facing);
        float len = glm::length(side);
        // A point seen end-on keeps the previous point's side.
        side = len > 1e-6f ? side / len : lastSide;
        lastSide = side;
        float t = along[i];
        glm::vec3 half = side * (width.Evaluate(t) * widthMultiplier * 0.5f);
        vertices[2 * i] = points[i] - half;
        vertices[2 * i + 1] = points[i] + half;
        // When tiling, u is a distance in world units: halfway along a length of 6 it is 3 instead
        // of 0.5.
        float u = tile ? t * totalLength : t;
        uv[2 * i] = {u, 0.0f};
        uv[2 * i + 1] = {u, 1.0f};
        colors[2 * i] = colors[2 * i + 1] = color.Evaluate(t);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        auto v = std::uint32_t(2 * i);
        // Even vertices lie on one edge and odd ones on the other. For i = 1, v is 2 and the
        // triangles are 2, 3, 5 and 2, 5, 4.
        std::uint32_t quad[6] = {v, v + 1, v + 3, v, v + 3, v + 2};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(i * 6));
    }
    mesh.RecalculateBounds();
}

}  // namespace detail

LineRenderer::LineRenderer() : _mesh(std::make_shared<Mesh>()) {
    _mesh->name = "Line";
    _mesh->MarkDynamic();
}

// Each copy gets a mesh of its own, because PrepareMesh overwrites it and a shared one would show
// the other line's ribbon.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other),
      useWorldSpace(other.useWorldSpace),
      loop(other.loop),
      widthMultiplier(other.widthMultiplier),
      widthCurve(other.widthCurve),
      colorGradient(other.colorGradient),
      alignment(other.alignment),
      tileTexture(other.tileTexture),
      _positions(other._positions),
      _mesh(std::make_shared<Mesh>()) {
    _mesh->name = "Line";
    _mesh->MarkDynamic();
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line.
    _positions.resize(std::size_t(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index >= 0 && index < PositionCount()) _positions[std::size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _positions[std::size_t(index)] : glm::vec3(0.0f);
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

Bounds LineRenderer::LocalBounds() const {
    if (_positions.empty()) return Bounds();
    Bounds b(_positions[0], glm::vec3(0.0f));
    for (glm::vec3 p : _positions) b.Encapsulate(p);
    // The ribbon reaches half its widest width beyond the points.
    float widest = widthMultiplier;
    // The search starts from the multiplier because a curve without keys means width 1. With a
    // multiplier of 2 and keys of 0.5 and 3, widest goes from 2 to 6.
    for (const Curve::Key& k : widthCurve.keys) widest = std::max(widest, k.value * widthMultiplier);
    b.Expand(widest);
    return b;
}

Bounds LineRenderer::WorldBounds() const {
    return useWorldSpace ? LocalBounds() : LocalBounds().Transformed(transform().LocalToWorld());
}

void LineRenderer::Awake() {
    // Only an empty list is filled, so materials given before Awake are kept.
    if (sharedMaterials.empty()) sharedMaterials.push_back(detail::DefaultRibbonMaterial());
}

Mesh* LineRenderer::PrepareMesh(const CameraView& view) {
    if (_positions.size() < 2) return nullptr;
    _scratch.clear();
    const glm::mat4 toWorld = transform().LocalToWorld();
    for (glm::vec3 p : _positions) _scratch.push_back(useWorldSpace ? p : glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    // Repeating the first point makes the closing segment count toward the length. The repeated
    // point has its own vertices, with the width and colour for 1 rather than 0.
    if (loop) _scratch.push_back(_scratch.front());
    // Width and colour follow the distance along the line.
    std::vector<float>& along = _alongScratch;
    along.resize(_scratch.size());
    float total = 0.0f;
    along[0] = 0.0f;
    for (std::size_t i = 1; i < _scratch.size(); ++i) {
        total += glm::length(_scratch[i] - _scratch[i - 1]);
        along[i] = total;
    }
    // Distances of 0, 2 and 6 become 0, 0.33 and 1. If all points coincide the total is 0, and
    // each share is set to 0 instead of dividing by it.
    for (float& a : along) a = total > 0.0f ? a / total : 0.0f;
    glm::vec3 normal = transform().Forward();
    detail::BuildRibbon(*_mesh, _scratch, along, widthCurve, widthMultiplier, colorGradient, view.position,
                        alignment == LineAlignment::TransformZ ? &normal : nullptr, tileTexture, total);
    return _mesh.get();
}

}  // namespace sv
