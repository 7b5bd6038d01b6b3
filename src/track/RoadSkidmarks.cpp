/*
 * Keeps a short run of tyre marks in a ring buffer and draws it as one mesh of quads. AddSkidMark
 * stores a mark in the next slot, works out its left and right ends from the mark before it, and
 * has UpdateSkidmarksMesh fill that slot's part of the CPU arrays. That raises _meshUpdated, and
 * LateUpdate then sends the arrays to the mesh once, however many marks were added. Initialize has
 * to come first, since it creates the mesh and finds the components that draw it.
 */
#include "track/RoadSkidmarks.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "track/RoadChunk.h"

namespace sv {

namespace {
constexpr float kBoundsSize = 10000.0f;  ///< Units: one box around the whole track, set once.

/// The marks' look when the surface gives no material: dark rubber whose alpha is the mark's intensity.
std::shared_ptr<Material> DefaultMaterial() {
    // The weak pointer lets surfaces share one default material while at least one of them holds
    // it; after the last lets go, the next call makes a new one.
    static std::weak_ptr<Material> cached;
    if (auto m = cached.lock()) return m;
    auto shader = Shader::Find("UnlitTransparent");
    if (!shader) return nullptr;
    auto m = std::make_shared<Material>(shader);
    m->SetColor({0.05f, 0.05f, 0.06f, 0.85f});
    cached = m;
    return m;
}
}  // namespace

std::shared_ptr<Material> RoadSkidmarks::CreateMaterial(glm::vec4 color) {
    auto shader = Shader::Find("Skidmarks");
    if (!shader) return nullptr;
    auto m = std::make_shared<Material>(shader);
    m->SetColor(color);
    return m;
}

void RoadSkidmarks::Start() {
    Initialize();
}

void RoadSkidmarks::Initialize() {
    // Start calls this too, after a creator may have done so; a second run would wipe the marks
    // and replace the mesh.
    if (_initialized) return;
    _initialized = true;
    _markIndex = 0;
    _skidmarks = {};
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
    _filter = *filter;
    _renderer = *renderer;
    _marksMesh = std::make_shared<Mesh>();
    _marksMesh->MarkDynamic();
    filter->sharedMesh = _marksMesh;
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    if (!skidmarksMaterial) skidmarksMaterial = DefaultMaterial();
    renderer->SetSharedMaterial(skidmarksMaterial);
}

int RoadSkidmarks::AddSkidMark(glm::vec3 pos, glm::vec3 normal, float intensity, float width, int lastIndex) {
    if (intensity > 1.0f) intensity = 1.0f;
    if (intensity < 0.0f) return -1;
    if (lastIndex >= MAX_MARKS) lastIndex = -1;
    if (lastIndex >= 1) {
        glm::vec3 d = pos - _skidmarks[static_cast<std::size_t>(lastIndex)].Pos;
        if (glm::dot(d, d) < MIN_SQR_DISTANCE) return lastIndex;
    }
    MarkSection& m = _skidmarks[static_cast<std::size_t>(_markIndex)];
    m.Pos = pos + normal * GROUND_OFFSET;
    m.Normal = normal;
    // Stored as a byte, rounded down: 0.5 becomes 127.
    m.Intensity = static_cast<std::uint8_t>(intensity * 255.0f);
    m.LastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& p = _skidmarks[static_cast<std::size_t>(lastIndex)];
        // Direction across the trail, towards its left end. Moving along +z on flat ground with
        // normal +y gives (-1, 0, 0), so a width of 0.4 puts Posl 0.2 towards -x and Posr 0.2
        // towards +x.
        glm::vec3 d = roadmath::SafeNormalize(glm::cross(m.Pos - p.Pos, normal));
        m.Posl = m.Pos + d * width * 0.5f;
        m.Posr = m.Pos - d * width * 0.5f;
        m.Tangent = glm::vec4(d, 1.0f);
        // A trail's first mark had no direction when it was added, so it takes its cross line from
        // the second one. This has to precede the mesh update, which reads both marks.
        if (p.LastIndex == -1) {
            p.Tangent = m.Tangent;
            p.Posl = p.Pos + d * width * 0.5f;
            p.Posr = p.Pos - d * width * 0.5f;
        }
    }
    UpdateSkidmarksMesh(_markIndex);
    int slot = _markIndex;
    // After slot 15 the ring goes back to 0 and overwrites the oldest mark.
    _markIndex = (_markIndex + 1) % MAX_MARKS;
    return slot;
}

void RoadSkidmarks::UpdateSkidmarksMesh(int slot) {
    const MarkSection& k = _skidmarks[static_cast<std::size_t>(slot)];
    if (k.LastIndex == -1) return;
    const MarkSection& p = _skidmarks[static_cast<std::size_t>(k.LastIndex)];
    // Each slot owns fixed ranges of 4 vertices and 6 indices: slot 2 writes vertices 8 to 11 and
    // indices 12 to 17.
    auto v = static_cast<std::size_t>(4 * slot);
    _vertices[v] = p.Posl;
    _vertices[v + 1] = p.Posr;
    _vertices[v + 2] = k.Posl;
    _vertices[v + 3] = k.Posr;
    _normals[v] = _normals[v + 1] = p.Normal;
    _normals[v + 2] = _normals[v + 3] = k.Normal;
    _tangents[v] = _tangents[v + 1] = p.Tangent;
    _tangents[v + 2] = _tangents[v + 3] = k.Tangent;
    glm::vec4 from(0.0f, 0.0f, 0.0f, static_cast<float>(p.Intensity) / 255.0f);
    glm::vec4 to(0.0f, 0.0f, 0.0f, static_cast<float>(k.Intensity) / 255.0f);
    _colors[v] = _colors[v + 1] = from;
    _colors[v + 2] = _colors[v + 3] = to;
    _uvs[v] = {0, 0};
    _uvs[v + 1] = {1, 0};
    _uvs[v + 2] = {0, 1};
    _uvs[v + 3] = {1, 1};
    auto t = static_cast<std::size_t>(6 * slot);
    auto b = static_cast<std::uint32_t>(v);
    _triangles[t] = b;
    _triangles[t + 1] = b + 2;
    _triangles[t + 2] = b + 1;
    _triangles[t + 3] = b + 2;
    _triangles[t + 4] = b + 3;
    _triangles[t + 5] = b + 1;
    _meshUpdated = true;
}

void RoadSkidmarks::LateUpdate() {
    UploadMesh();
}

void RoadSkidmarks::UploadMesh() {
    if (!_meshUpdated || !_marksMesh) return;
    _meshUpdated = false;
    _marksMesh->SetVertices(_vertices);
    _marksMesh->SetNormals(_normals);
    _marksMesh->SetTangents(_tangents);
    _marksMesh->SetColors(_colors);
    _marksMesh->SetUV(_uvs);
    _marksMesh->SetTriangles(_triangles, 0, false);
    // Picks up a skidmarksMaterial assigned after Initialize.
    if (MeshRenderer* renderer = _renderer.Get(); renderer && renderer->SharedMaterial() != skidmarksMaterial) {
        renderer->SetSharedMaterial(skidmarksMaterial);
    }
    if (!_haveSetBounds) {
        _marksMesh->SetBounds(Bounds(glm::vec3(0.0f), glm::vec3(kBoundsSize)));
        _haveSetBounds = true;
    }
    if (MeshFilter* filter = _filter.Get()) filter->sharedMesh = _marksMesh;
}

}  // namespace sv
