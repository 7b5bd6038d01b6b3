/*
 * Simulates a field of fading triangles, draws it in one of two ways, and tints images or changes
 * their shader values. Each frame the field ages its triangles and respawns the expired ones in
 * place. One drawer turns the list into mesh vertices; the other scales the corners to fractions
 * of the rectangle and packs them with the colours into a small texture for a shader. Both drawers
 * only read the field, and triangle colours are rounded to 8 bits on either route.
 */
#include "ui/graphics/CustomGraphics.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {
constexpr int kCornerVertices = 4;

// An empty span gives 0, so a rectangle without size or a lifetime of zero causes no division by
// zero.
float InverseLerp01(float a, float b, float v) {
    return b != a ? std::clamp((v - a) / (b - a), 0.0f, 1.0f) : 0.0f;
}

std::uint8_t Byte(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// ---- AnimatedTriangles ---------------------------------------------------------------------------------------------

glm::vec2 AnimatedTriangles::GetSize() const {
    auto* rt = dynamic_cast<const RectTransform*>(&transform());
    return rt ? rt->Size() : glm::vec2(0.0f);
}

// A changed count rebuilds the whole list, so existing triangles restart too. With an unchanged
// count this is one comparison, cheap enough for Animate to call on each step.
void AnimatedTriangles::GenerateTriangles() {
    if (static_cast<int>(_triangles.size()) == _numTriangles) return;
    _triangles.assign(static_cast<std::size_t>(std::max(0, _numTriangles)), Triangle{});
    for (Triangle& t : _triangles) ReuseTriangle(t);
}

glm::vec4 AnimatedTriangles::GenerateTriangleColor() {
    glm::vec4 c(1.0f, 1.0f, 1.0f, 0.0f);
    const int channel = Random::Range(0, 3);
    c[channel] = Random::Range(1.0f - _triangleWhiteVariance, 1.0f);
    return c;
}

void AnimatedTriangles::ReuseTriangle(Triangle& t) {
    const glm::vec2 s = GetSize();
    auto point = [&] {
        float x = Random::Range(-s.x / 2.0f, s.x / 2.0f);
        float y = Random::Range(-s.y / 2.0f, s.y / 2.0f);
        return glm::vec2(x, y);
    };
    t.a = point();
    t.b = point();
    t.c = point();
    t.color = GenerateTriangleColor();
    // The defaults, 3 ± 2.5, give lives of 0.5 to 5.5 seconds, so triangles created together drift
    // out of step.
    t.totalTime = _triangleDuration + Random::Range(-_triangleDurationVariance, _triangleDurationVariance);
    t.elapsedTime = 0.0f;
}

void AnimatedTriangles::Animate(float dt) {
    GenerateTriangles();
    for (Triangle& t : _triangles) {
        t.elapsedTime += dt;
        if (t.elapsedTime > t.totalTime) {
            ReuseTriangle(t);
            continue;
        }
        // Alpha rises over the first half of the life and falls over the second: with a life of 4
        // s and a peak of 0.035, both 1 s and 3 s give 0.0175.
        const float h = t.totalTime / 2.0f;
        t.color.w = t.elapsedTime <= h ? _triangleAlpha * InverseLerp01(0.0f, h, t.elapsedTime)
                                       : _triangleAlpha * (1.0f - InverseLerp01(h, t.totalTime, t.elapsedTime));
    }
}

void AnimatedTriangles::Update() {
    Animate(Time::DeltaTime());
}

// ---- Drawers -------------------------------------------------------------------------------------------------------

void AnimatedMeshTriangles::PopulateTriangle(UIMesh& vh, const AnimatedTriangles::Triangle& t) {
    // Read before the vertices are added: indices count from the start of the shared mesh, so the
    // second triangle uses 3, 4 and 5.
    const auto s = static_cast<std::uint32_t>(vh.vertices.size());
    // The colour as 8-bit channels, as a vertex buffer holds it.
    const glm::vec4 c =
        glm::vec4(glm::u8vec4(Byte(t.color.x), Byte(t.color.y), Byte(t.color.z), Byte(t.color.w))) / 255.0f;
    for (glm::vec2 p : {t.a, t.b, t.c}) vh.vertices.push_back({{p.x, p.y, 0.0f}, c, {0.0f, 0.0f}, {0.0f, 0.0f}});
    vh.AddTriangle(s, s + 1, s + 2);
}

void AnimatedMeshTriangles::PopulateMesh(UIMesh& mesh) {
    // Cleared before the field is looked up, so a missing field leaves an empty mesh and not the
    // last frame's triangles.
    mesh.Clear();
    AnimatedTriangles* field = _animatedTriangles.Get();
    if (!field) return;
    for (const auto& t : field->triangles()) PopulateTriangle(mesh, t);
}

void AnimatedShaderTriangles::Refresh() {
    _x.fill(glm::vec4(0.0f));
    _y.fill(glm::vec4(0.0f));
    _color.fill(glm::vec4(0.0f));
    AnimatedTriangles* field = _animatedTriangles.Get();
    if (!field) return;
    const glm::vec2 s = field->GetSize();
    const auto& tris = field->triangles();
    // Triangles past kMaxTriangles are still simulated but not sent.
    const int n = std::min(kMaxTriangles, static_cast<int>(tris.size()));
    for (int i = 0; i < n; ++i) {
        const auto& t = tris[static_cast<std::size_t>(i)];
        // A texture channel holds 0 to 1, so corners become fractions of the rectangle: in a width
        // of 200, x = -50 gives 0.25.
        auto u = [&](float x) { return InverseLerp01(-s.x / 2.0f, s.x / 2.0f, x); };
        auto v = [&](float y) { return InverseLerp01(-s.y / 2.0f, s.y / 2.0f, y); };
        _x[i] = {u(t.a.x), u(t.b.x), u(t.c.x), 0.0f};
        _y[i] = {v(t.a.y), v(t.b.y), v(t.c.y), 0.0f};
        _color[i] = t.color;
    }
    Image* image = _image.Get();
    if (!image) return;
    if (!_data) {
        _data = std::make_shared<Texture2D>(kMaxTriangles, 3, false);
        // Each texel is a separate record; smoothing would mix neighbouring triangles and rows.
        _data->SetFilterMode(FilterMode::Point);
        _data->SetWrapMode(TextureWrap::Clamp);
    }
    std::vector<std::uint8_t> rgba(std::size_t(kMaxTriangles) * 3 * 4);
    const Array* rows[3] = {&_x, &_y, &_color};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < kMaxTriangles; ++i) {
            // One row per array, four bytes per texel: triangle 2 of row 1 starts at (50 + 2) * 4
            // = 208.
            for (int c = 0; c < 4; ++c) rgba[(std::size_t(row) * kMaxTriangles + i) * 4 + c] = Byte((*rows[row])[i][c]);
        }
    }
    _data->SetPixels(rgba);
    _data->Apply(false);
    if (!_material) {
        // Copied once, so that setting the texture leaves other users of the image's original
        // material alone.
        _material = image->material ? std::make_shared<Material>(*image->material)
                                    : std::make_shared<Material>(Shader::Find("UITriangles"));
        image->SetMaterial(_material);
    }
    _material->SetTexture("_TriangleData", _data);
}

// ---- Images --------------------------------------------------------------------------------------------------------

void UIIndependentVertexColorImage::PopulateMesh(UIMesh& mesh) {
    Image::PopulateMesh(mesh);
    // Must follow the order in which Image writes a simple quad's vertices, or tints land on the
    // wrong corners.
    const glm::vec4 corners[kCornerVertices] = {bottomLeftColor, topLeftColor, topRightColor, bottomRightColor};
    // Four corners for four vertices: a mesh of more (sliced or filled) keeps its colours.
    const std::size_t n = std::min<std::size_t>(mesh.vertices.size(), kCornerVertices);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec4 c = mesh.vertices[i].color * corners[i];
        mesh.vertices[i].color = glm::vec4(glm::u8vec4(Byte(c.x), Byte(c.y), Byte(c.z), Byte(c.w))) / 255.0f;
    }
}

std::shared_ptr<Material> CustomShaderMaskableImage::MaterialForRendering() {
    // Follows a replaced `material`, dropping the values set on the previous one.
    if (!_modifiedMaterial || (material && _modifiedMaterial != material)) _modifiedMaterial = material;
    return _modifiedMaterial;
}

// Call this before the setters: until then _modifiedMaterial is either null, and they do nothing,
// or the very object `material` points to, which other images may share.
void CustomShaderMaskableImage::UseMaterialCopy() {
    if (!material) return;
    _modifiedMaterial = std::make_shared<Material>(*material);
    SetMaterial(_modifiedMaterial);
}

void CustomShaderMaskableImage::SetVector(std::string_view name, glm::vec4 v) {
    if (_modifiedMaterial) _modifiedMaterial->SetVector(name, v);
}

void CustomShaderMaskableImage::SetFloat(std::string_view name, float f) {
    if (_modifiedMaterial) _modifiedMaterial->SetFloat(name, f);
}

void CustomShaderMaskableImage::EnableKeyword(std::string_view name, bool enable) {
    if (!_modifiedMaterial) return;
    if (enable) {
        _modifiedMaterial->EnableKeyword(name);
    } else {
        _modifiedMaterial->DisableKeyword(name);
    }
}

}  // namespace sv
