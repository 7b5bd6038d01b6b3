#include "engine/render/Mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "engine/platform/Log.h"
#include "engine/render/GpuDevice.h"

namespace sv {
namespace {

enum AttributeBit : std::uint32_t {
    kNormal = 1,
    kTangent = 2,
    kUV0 = 4,
    kUV1 = 8,
    kColor = 16,
    kPackedNormal = 32,  ///< Ten bits a component.
    kPackedColor = 64,   ///< Eight bits a channel.
};

bool FitsSigned(const glm::vec3& v) {
    return glm::all(glm::lessThanEqual(glm::abs(v), glm::vec3(1.0f)));
}

bool FitsUnsigned(const glm::vec4& v) {
    return glm::all(glm::greaterThanEqual(v, glm::vec4(0.0f))) && glm::all(glm::lessThanEqual(v, glm::vec4(1.0f)));
}

// The packing rounds half away from zero by hand: the library's rounding functions are calls that cost a tenth
// of a track's build, where every vertex packs seven components.

/// Three signed normalised components of ten bits, x lowest.
std::uint32_t PackSigned(const glm::vec3& v) {
    std::uint32_t word = 0;
    for (int k = 0; k < 3; ++k) {
        const float scaled = v[k] * 511.0f;
        const auto component = std::int32_t(scaled + std::copysign(0.5f, scaled));
        word |= (std::uint32_t(component) & 0x3FFu) << (10 * k);
    }
    return word;
}

/// Four unsigned normalised bytes in memory order, as the vertex fetch reads them.
std::uint32_t PackUnsigned(const glm::vec4& v) {
    const glm::u8vec4 bytes(v * 255.0f + 0.5f);
    std::uint32_t word = 0;
    std::memcpy(&word, &bytes, sizeof(word));
    return word;
}

}  // namespace

Mesh::Mesh(const Mesh& other)
    : Object(other),
      _vertices(other._vertices),
      _normals(other._normals),
      _tangents(other._tangents),
      _uv0(other._uv0),
      _uv1(other._uv1),
      _colors(other._colors),
      _submeshes(other._submeshes),
      _bounds(other._bounds),
      _dynamic(other._dynamic),
      _floatLayout(other._floatLayout) {}

Mesh::~Mesh() {
    // Another mesh may come at this address, which a cache that compares addresses would take for this one.
    if (_changesNoticed) ++_noticedChanges;
    ReleaseBuffers();
}

void Mesh::ReleaseBuffers() {
    if (_generation != 0 && _generation == gpu::Device::CurrentGeneration()) {
        gpu::Device::Get().ForgetVertexArray(_vao);
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
    _vao = _vbo = _ibo = 0;
    _vboBytes = _iboBytes = 0;
    _generation = 0;
    _layoutKey = 0;
}

void Mesh::SetVertices(std::span<const glm::vec3> v) {
    _vertices.assign(v.begin(), v.end());
    Touch();
}
void Mesh::SetNormals(std::span<const glm::vec3> v) {
    _normals.assign(v.begin(), v.end());
    Touch();
}
void Mesh::SetTangents(std::span<const glm::vec4> v) {
    _tangents.assign(v.begin(), v.end());
    Touch();
}
void Mesh::SetUV(std::span<const glm::vec2> v) {
    _uv0.assign(v.begin(), v.end());
    Touch();
}
void Mesh::SetUV2(std::span<const glm::vec2> v) {
    _uv1.assign(v.begin(), v.end());
    Touch();
}
void Mesh::SetColors(std::span<const glm::vec4> v) {
    _colors.assign(v.begin(), v.end());
    Touch();
}

std::vector<glm::vec3>& Mesh::EditVertices() {
    Touch();
    return _vertices;
}
std::vector<glm::vec3>& Mesh::EditNormals() {
    Touch();
    return _normals;
}
std::vector<glm::vec2>& Mesh::EditUV() {
    Touch();
    return _uv0;
}
std::vector<glm::vec4>& Mesh::EditColors() {
    Touch();
    return _colors;
}
std::vector<std::uint32_t>& Mesh::EditIndices(int submesh) {
    if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
    Touch();
    return _submeshes[std::size_t(submesh)].indices;
}

void Mesh::SetSubMeshCount(int count) {
    _submeshes.resize(std::size_t(std::max(count, 1)));
    Touch();
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int submesh, bool calculateBounds) {
    SetIndices(indices, MeshTopology::Triangles, submesh, calculateBounds);
}

void Mesh::SetIndices(std::span<const std::uint32_t> indices, MeshTopology topology, int submesh,
                      bool calculateBounds) {
    if (submesh < 0) return;
    for (std::uint32_t i : indices) {
        if (i >= _vertices.size()) {
            Log::Error("mesh {}: index {} past its {} vertices; the list is not set", name, i, _vertices.size());
            return;
        }
    }
    if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
    SubMesh& s = _submeshes[std::size_t(submesh)];
    s.indices.assign(indices.begin(), indices.end());
    s.topology = topology;
    Touch();
    if (calculateBounds) RecalculateBounds();
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int submesh) const {
    static const std::vector<std::uint32_t> empty;
    if (submesh < 0 || submesh >= SubMeshCount()) return empty;
    return _submeshes[std::size_t(submesh)].indices;
}

MeshTopology Mesh::GetTopology(int submesh) const {
    if (submesh < 0 || submesh >= SubMeshCount()) return MeshTopology::Triangles;
    return _submeshes[std::size_t(submesh)].topology;
}

std::vector<std::uint32_t> Mesh::Triangles() const {
    std::vector<std::uint32_t> all;
    for (const SubMesh& s : _submeshes) {
        if (s.topology == MeshTopology::Triangles) all.insert(all.end(), s.indices.begin(), s.indices.end());
    }
    return all;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    glm::vec3 lo = _vertices[0];
    glm::vec3 hi = _vertices[0];
    for (const glm::vec3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
    for (const SubMesh& s : _submeshes) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            std::uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            // Clockwise front faces in a left-handed frame: this cross product points out of the front.
            glm::vec3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    _normals = std::move(normals);
    Touch();
}

void Mesh::RecalculateTangents() {
    if (_uv0.size() != _vertices.size() || _normals.size() != _vertices.size()) {
        Log::Warning("mesh {}: tangents need normals and texture coordinates", name);
        return;
    }
    std::vector<glm::vec3> tan(_vertices.size(), glm::vec3(0.0f));
    std::vector<glm::vec3> bit(_vertices.size(), glm::vec3(0.0f));
    for (const SubMesh& s : _submeshes) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            std::uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            glm::vec3 e1 = _vertices[b] - _vertices[a];
            glm::vec3 e2 = _vertices[c] - _vertices[a];
            glm::vec2 d1 = _uv0[b] - _uv0[a];
            glm::vec2 d2 = _uv0[c] - _uv0[a];
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            glm::vec3 t = (e1 * d2.y - e2 * d1.y) * r;
            glm::vec3 bt = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t v : {a, b, c}) {
                tan[v] += t;
                bit[v] += bt;
            }
        }
    }
    _tangents.resize(_vertices.size());
    for (std::size_t v = 0; v < _vertices.size(); ++v) {
        glm::vec3 n = _normals[v];
        glm::vec3 t = tan[v] - n * glm::dot(n, tan[v]);
        float len = glm::length(t);
        t = len > 0.0f ? t / len : glm::vec3(1.0f, 0.0f, 0.0f);
        float w = glm::dot(glm::cross(n, t), bit[v]) < 0.0f ? -1.0f : 1.0f;
        _tangents[v] = glm::vec4(t, w);
    }
    Touch();
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _tangents.clear();
    _uv0.clear();
    _uv1.clear();
    _colors.clear();
    for (SubMesh& s : _submeshes) s.indices.clear();
    _bounds = Bounds();
    Touch();
}

std::uint32_t Mesh::IndexStart(int submesh) const {
    return _submeshes[std::size_t(submesh)].start;
}

std::uint32_t Mesh::IndexCount(int submesh) const {
    const SubMesh& s = _submeshes[std::size_t(submesh)];
    return _onlyOnGpu ? s.uploaded : std::uint32_t(s.indices.size());
}

void Mesh::Bind() {
    if (_dirty || _generation != gpu::Device::CurrentGeneration()) Upload();
    gpu::Device::Get().BindVertexArray(_vao);
}

void Mesh::UploadNow() {
    if (!gpu::Device::Available()) return;
    if (_dirty || _generation != gpu::Device::CurrentGeneration()) Upload();
}

void Mesh::Upload() {
    gpu::Device& device = gpu::Device::Get();
    if (_onlyOnGpu) {
        // Only a new display asks again for arrays that went once uploaded.
        Log::Warning("mesh {}: its arrays went to a display that is gone; it draws nothing", name);
        _onlyOnGpu = false;
    }
    if (_generation != device.Generation()) {
        // Buffers of an older context died with it.
        _vao = _vbo = _ibo = 0;
        _vboBytes = _iboBytes = 0;
        _layoutKey = 0;
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        _generation = device.Generation();
    }
    const std::size_t n = _vertices.size();
    std::uint32_t layout = 0;
    if (_normals.size() == n && n) layout |= kNormal;
    if (_tangents.size() == n && n) layout |= kTangent;
    if (_uv0.size() == n && n) layout |= kUV0;
    if (_uv1.size() == n && n) layout |= kUV1;
    if (_colors.size() == n && n) layout |= kColor;
    // A static mesh's normals and colours that fit take one word each rather than three and four floats: a third
    // of the memory for a lit, coloured vertex, and of what the rasteriser fetches for it. A dynamic mesh keeps
    // one layout, whatever each frame's content, so that the driver never meets a new one in the middle of a race.
    if (!_dynamic && !_floatLayout) {
        if ((layout & kNormal) && std::all_of(_normals.begin(), _normals.end(), FitsSigned)) layout |= kPackedNormal;
        if ((layout & kColor) && std::all_of(_colors.begin(), _colors.end(), FitsUnsigned)) layout |= kPackedColor;
    }
    const int normalWords = layout & kPackedNormal ? 1 : 3;
    const int colorWords = layout & kPackedColor ? 1 : 4;
    const int words = 3 + (layout & kNormal ? normalWords : 0) + (layout & kTangent ? 4 : 0) + (layout & kUV0 ? 2 : 0) +
                      (layout & kUV1 ? 2 : 0) + (layout & kColor ? colorWords : 0);

    _scratchVertices.resize(n * std::size_t(words));
    std::uint32_t* out = _scratchVertices.data();
    auto put = [&out](float f) { *out++ = std::bit_cast<std::uint32_t>(f); };
    // The position, the first texture coordinates and the colour lead: the driver generates code per layout of the
    // attributes a shader reads, and a shader that reads no normal (an unlit one, the particles') then finds them at
    // the same places in a built mesh, which has normals, and in a particle system's, which has none.
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) put(_vertices[i][k]);
        if (layout & kUV0) {
            put(_uv0[i].x);
            put(_uv0[i].y);
        }
        if (layout & kPackedColor) {
            *out++ = PackUnsigned(_colors[i]);
        } else if (layout & kColor) {
            for (int k = 0; k < 4; ++k) put(_colors[i][k]);
        }
        if (layout & kPackedNormal) {
            *out++ = PackSigned(_normals[i]);
        } else if (layout & kNormal) {
            for (int k = 0; k < 3; ++k) put(_normals[i][k]);
        }
        if (layout & kTangent) {
            for (int k = 0; k < 4; ++k) put(_tangents[i][k]);
        }
        if (layout & kUV1) {
            put(_uv1[i].x);
            put(_uv1[i].y);
        }
    }

    device.BindVertexArray(_vao);
    GLenum usage = _dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    std::size_t bytes = _scratchVertices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (bytes > _vboBytes || !_dynamic) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), _scratchVertices.data(), usage);
        _vboBytes = bytes;
    } else if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _scratchVertices.data());
    }

    std::uint32_t layoutKey = layout | 0x100u;
    if (layoutKey != _layoutKey) {
        GLsizei stride = GLsizei(words * sizeof(std::uint32_t));
        std::size_t offset = 0;
        auto attribute = [&](GLuint location, int size, bool present, GLenum type = GL_FLOAT, int used = 0) {
            if (!present) {
                glDisableVertexAttribArray(location);
                return;
            }
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(std::uint32_t)));
            offset += std::size_t(used ? used : size);
        };
        attribute(0, 3, true);
        attribute(3, 2, layout & kUV0);
        if (layout & kPackedColor) {
            attribute(5, 4, true, GL_UNSIGNED_BYTE, 1);
        } else {
            attribute(5, 4, layout & kColor);
        }
        if (layout & kPackedNormal) {
            attribute(1, 4, true, GL_INT_2_10_10_10_REV, 1);
        } else {
            attribute(1, 3, layout & kNormal);
        }
        attribute(2, 4, layout & kTangent);
        attribute(4, 2, layout & kUV1);
        _layoutKey = layoutKey;
    }

    // All index lists go into one buffer; each submesh keeps its offset.
    _shortIndices = n <= Mesh::kShortIndexLimit;
    std::size_t total = 0;
    for (SubMesh& s : _submeshes) {
        s.start = std::uint32_t(total);
        s.uploaded = std::uint32_t(s.indices.size());
        total += s.indices.size();
    }
    const void* indexData = nullptr;
    std::size_t indexBytes = 0;
    if (_shortIndices) {
        _scratchShort.resize(total);
        std::size_t k = 0;
        for (const SubMesh& s : _submeshes) {
            for (std::uint32_t i : s.indices) _scratchShort[k++] = std::uint16_t(i);
        }
        indexData = _scratchShort.data();
        indexBytes = total * sizeof(std::uint16_t);
    } else {
        _scratchLong.resize(total);
        std::size_t k = 0;
        for (const SubMesh& s : _submeshes) {
            for (std::uint32_t i : s.indices) _scratchLong[k++] = i;
        }
        indexData = _scratchLong.data();
        indexBytes = total * sizeof(std::uint32_t);
    }
    // The element buffer binding is part of the vertex array state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    if (indexBytes > _iboBytes || !_dynamic) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), indexData, usage);
        _iboBytes = indexBytes;
    } else if (indexBytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), indexData);
    }
    if (!_dynamic) {
        // A static mesh is uploaded once; give the scratch memory back.
        std::vector<std::uint32_t>().swap(_scratchVertices);
        std::vector<std::uint16_t>().swap(_scratchShort);
        std::vector<std::uint32_t>().swap(_scratchLong);
    }
    gpu::CheckErrors("mesh upload");
    _dirty = false;
    _facingPlane.reset();
    bool triangles = !_dynamic;
    for (const SubMesh& sub : _submeshes) triangles = triangles && sub.topology == MeshTopology::Triangles;
    if (triangles && RoughlyFlat()) _facingPlane = FindFacingPlane(_vertices, Triangles());
    if (_keepOnlyOnGpu && !_dynamic) DropUploadedArrays();
}

std::optional<Mesh::FacingPlane> Mesh::FindFacingPlane(std::span<const glm::vec3> vertices,
                                                       std::span<const std::uint32_t> indices) {
    // A vertex may stand off the plane by a hundred-thousandth of the mesh's size, what a quad turned and placed in
    // floats keeps of its flatness; a triangle thinner than a ten-thousandth of it counts as a line, whose facing
    // the rasteriser's rounding may turn either way.
    constexpr float kFlatness = 1e-5f;
    constexpr float kThinness = 1e-4f;
    if (indices.size() < 3 || indices.size() % 3 != 0) return std::nullopt;
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) return std::nullopt;
        low = glm::min(low, vertices[i]);
        high = glm::max(high, vertices[i]);
    }
    const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    if (!(size > 0.0f) || !std::isfinite(size)) return std::nullopt;
    // The largest triangle gives the plane most exactly; its front is the side from which the corners run
    // clockwise, the engine's front faces.
    FacingPlane plane;
    float largest = 0.0f;
    plane.thinnest = std::numeric_limits<float>::max();
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const glm::vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
        const glm::vec3 across = glm::cross(b - a, c - a);
        const float twiceArea = glm::length(across);
        const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        const float height = twiceArea / longest;
        if (!(height > kThinness * size)) return std::nullopt;
        plane.thinnest = std::min(plane.thinnest, height);
        if (twiceArea > largest) {
            largest = twiceArea;
            plane.normal = across / twiceArea;
        }
    }
    plane.offset = glm::dot(plane.normal, vertices[indices[0]]);
    plane.bounds = Bounds::FromMinMax(low, high);
    const float tolerance = kFlatness * size;
    for (std::uint32_t i : indices) {
        if (!(std::abs(glm::dot(plane.normal, vertices[i]) - plane.offset) <= tolerance)) return std::nullopt;
    }
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const glm::vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
        if (!(glm::dot(glm::cross(b - a, c - a), plane.normal) > 0.0f)) return std::nullopt;
    }
    return plane;
}

bool Mesh::RoughlyFlat() const {
    // Against the plane of the first triangle with an area: a mesh with depth has a vertex off it within its first
    // few, so that the upload of a solid one is spared the whole check.
    constexpr float kRoughFlatness = 1e-3f;
    const std::vector<std::uint32_t>& first = _submeshes.front().indices;
    const float tolerance = kRoughFlatness * glm::length(_bounds.Size());
    for (std::size_t t = 0; t + 2 < first.size(); t += 3) {
        if (std::max({first[t], first[t + 1], first[t + 2]}) >= _vertices.size()) return false;
        const glm::vec3 a = _vertices[first[t]];
        const glm::vec3 across = glm::cross(_vertices[first[t + 1]] - a, _vertices[first[t + 2]] - a);
        const float area = glm::length(across);
        if (!(area > 0.0f)) continue;
        const glm::vec3 normal = across / area;
        const float offset = glm::dot(normal, a);
        for (const glm::vec3& v : _vertices) {
            if (!(std::abs(glm::dot(normal, v) - offset) <= tolerance)) return false;
        }
        return true;
    }
    return false;
}

void Mesh::DropUploadedArrays() {
    _gpuVertexCount = int(_vertices.size());
    std::vector<glm::vec3>().swap(_vertices);
    std::vector<glm::vec3>().swap(_normals);
    std::vector<glm::vec4>().swap(_tangents);
    std::vector<glm::vec2>().swap(_uv0);
    std::vector<glm::vec2>().swap(_uv1);
    std::vector<glm::vec4>().swap(_colors);
    for (SubMesh& s : _submeshes) std::vector<std::uint32_t>().swap(s.indices);
    _onlyOnGpu = true;
}

// ---- shapes ----

namespace {

/// Adds one quad seen from outside along -normal: corners go bottom left, top left, top right, bottom right,
/// which is clockwise on screen.
void AddFace(std::vector<glm::vec3>& v, std::vector<glm::vec3>& n, std::vector<glm::vec2>& uv,
             std::vector<std::uint32_t>& idx, glm::vec3 center, glm::vec3 normal, glm::vec3 up, glm::vec2 half) {
    glm::vec3 right = glm::cross(up, -normal);
    auto base = std::uint32_t(v.size());
    v.push_back(center - right * half.x - up * half.y);
    v.push_back(center - right * half.x + up * half.y);
    v.push_back(center + right * half.x + up * half.y);
    v.push_back(center + right * half.x - up * half.y);
    for (int i = 0; i < 4; ++i) n.push_back(normal);
    uv.insert(uv.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Finish(const char* meshName, std::vector<glm::vec3>& v, std::vector<glm::vec3>& n,
                             std::vector<glm::vec2>& uv, std::vector<std::uint32_t>& idx) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = meshName;
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUV(uv);
    // White, the colour a shader reads from a mesh without colours: the meshes built for a scene all carry them,
    // and a primitive drawn with the same shader then shares their vertex layout and the driver's code for it.
    mesh->SetColors(std::vector<glm::vec4>(v.size(), glm::vec4(1.0f)));
    mesh->SetTriangles(idx);
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Quad(glm::vec2 size) {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    AddFace(v, n, uv, idx, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size * 0.5f);
    return Finish("Quad", v, n, uv, idx);
}

std::shared_ptr<Mesh> Mesh::Cube(glm::vec3 size) {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    glm::vec3 h = size * 0.5f;
    AddFace(v, n, uv, idx, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, {h.x, h.y});
    AddFace(v, n, uv, idx, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, {h.x, h.y});
    AddFace(v, n, uv, idx, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {h.z, h.y});
    AddFace(v, n, uv, idx, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, {h.z, h.y});
    AddFace(v, n, uv, idx, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, {h.x, h.z});
    AddFace(v, n, uv, idx, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, {h.x, h.z});
    return Finish("Cube", v, n, uv, idx);
}

std::shared_ptr<Mesh> Mesh::Plane(glm::vec2 size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    const int row = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            float fx = float(x) / float(subdivisions);
            float fz = float(z) / float(subdivisions);
            v.push_back({(fx - 0.5f) * size.x, 0.0f, (fz - 0.5f) * size.y});
            n.push_back({0, 1, 0});
            uv.push_back({fx, fz});
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            // Seen from above with +z up the screen: (x, z) bottom left, (x, z+1) top left, (x+1, z+1) top right.
            auto bl = std::uint32_t(z * row + x);
            auto tl = std::uint32_t((z + 1) * row + x);
            idx.insert(idx.end(), {bl, tl, tl + 1, bl, tl + 1, bl + 1});
        }
    }
    return Finish("Plane", v, n, uv, idx);
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    segments = std::max(4, segments);
    const int rings = segments / 2;
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    for (int i = 0; i <= rings; ++i) {
        float lat = (float(i) / float(rings) - 0.5f) * std::numbers::pi_v<float>;
        for (int j = 0; j <= segments; ++j) {
            float phi = float(j) / float(segments) * 2.0f * std::numbers::pi_v<float>;
            glm::vec3 d(std::sin(phi) * std::cos(lat), std::sin(lat), std::cos(phi) * std::cos(lat));
            v.push_back(d * radius);
            n.push_back(d);
            uv.push_back({1.0f - float(j) / float(segments), float(i) / float(rings)});
        }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Growing phi runs to the viewer's left, so column j+1 is the left edge of the cell.
            auto br = std::uint32_t(i * row + j);
            auto bl = br + 1;
            auto tr = std::uint32_t((i + 1) * row + j);
            auto tl = tr + 1;
            idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
        }
    }
    return Finish("Sphere", v, n, uv, idx);
}

}  // namespace sv
