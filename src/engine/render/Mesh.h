#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Object.h"

namespace sv {

enum class MeshTopology : std::uint8_t { Triangles, Lines };

/// Vertices and index lists built at run time or loaded. The arrays are edited in memory and sent to the GPU at
/// the next draw after a change. Shared as an asset through std::shared_ptr.
///
/// Every array other than the positions is optional; when present it has one entry per vertex.
class Mesh : public Object {
public:
    Mesh() = default;
    /// A copy of the arrays (not of the GPU buffers).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec4>& Tangents() const { return _tangents; }
    const std::vector<glm::vec2>& UV() const { return _uv0; }
    const std::vector<glm::vec2>& UV2() const { return _uv1; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    int VertexCount() const { return _onlyOnGpu ? _gpuVertexCount : int(_vertices.size()); }

    void SetVertices(std::span<const glm::vec3> vertices);
    void SetNormals(std::span<const glm::vec3> normals);
    void SetTangents(std::span<const glm::vec4> tangents);
    void SetUV(std::span<const glm::vec2> uv);
    void SetUV2(std::span<const glm::vec2> uv);
    void SetColors(std::span<const glm::vec4> colors);

    /// Direct access for meshes rebuilt every frame (trails, particles): marks the array changed.
    std::vector<glm::vec3>& EditVertices();
    std::vector<glm::vec3>& EditNormals();
    std::vector<glm::vec2>& EditUV();
    std::vector<glm::vec4>& EditColors();
    std::vector<std::uint32_t>& EditIndices(int submesh = 0);

    int SubMeshCount() const { return int(_submeshes.size()); }
    /// Grows with empty lists or drops trailing ones.
    void SetSubMeshCount(int count);
    void SetTriangles(std::span<const std::uint32_t> indices, int submesh = 0, bool calculateBounds = true);
    void SetIndices(std::span<const std::uint32_t> indices, MeshTopology topology, int submesh = 0,
                    bool calculateBounds = true);
    const std::vector<std::uint32_t>& GetIndices(int submesh = 0) const;
    MeshTopology GetTopology(int submesh = 0) const;
    /// Triangles of every submesh, concatenated.
    std::vector<std::uint32_t> Triangles() const;

    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds();
    /// Smooth normals: each vertex gets the area-weighted normal of its triangles (clockwise winding is front).
    void RecalculateNormals();
    /// Tangents from the normals and the first texture coordinates.
    void RecalculateTangents();

    /// The buffers are rewritten often (hint for the driver).
    void MarkDynamic() { _dynamic = true; }
    /// Its normals and colours go to the GPU as floats, as a dynamic mesh's do, rather than packed in a word each:
    /// for a static mesh drawn with a shader that draws a dynamic one too, so that the two share one vertex layout,
    /// and with it the code that the software rasteriser generates for each layout it meets.
    void KeepFloatLayout() { _floatLayout = true; }
    /// The mesh is only drawn from now on: once its arrays reach the GPU they go, and the bounds, the vertex count
    /// and each submesh's index count stay for drawing. Its arrays then read as empty, and setting new ones replaces
    /// the whole content. Its buffers die with the display, so it draws nothing on a later one. Ignored for a
    /// dynamic mesh.
    void KeepOnlyOnGpu() { _keepOnlyOnGpu = true; }
    /// Sends the arrays to the GPU now rather than at the first draw, when there is a display; a mesh kept only on
    /// the GPU lets its arrays go at once, so that a scene built of many never holds them all together.
    void UploadNow();
    /// Empties all arrays and index lists.
    void Clear();

    // Shapes of unit size centred on the origin, for tests and simple props, with normals, texture coordinates and
    // white colours.
    static std::shared_ptr<Mesh> Quad(glm::vec2 size = {1.0f, 1.0f});  ///< In the x-y plane, facing -z.
    static std::shared_ptr<Mesh> Cube(glm::vec3 size = {1.0f, 1.0f, 1.0f});
    static std::shared_ptr<Mesh> Plane(glm::vec2 size = {10.0f, 10.0f}, int subdivisions = 1);  ///< Facing +y.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24);

    // Used by the drawing code: binds the vertex array, uploading first when the arrays changed.
    void Bind();
    /// First index (in the packed index buffer) and count of a submesh.
    std::uint32_t IndexStart(int submesh) const;
    std::uint32_t IndexCount(int submesh) const;
    bool UsesShortIndices() const { return _shortIndices; }
    /// The most vertices a mesh may have to draw with 16-bit indices.
    static constexpr std::uint32_t kShortIndexLimit = 65535;
    std::uint64_t ContentVersion() const { return _contentVersion; }
    /// Marks this mesh as one whose changes are counted: from now on every change of its content, and its
    /// destruction, moves NoticedChanges() on. A cache that read the versions of marked meshes at one count knows
    /// them unchanged while the count stands, without reading them again. The mark stays for the mesh's life.
    void NoticeChanges() { _changesNoticed = true; }
    /// Changes of marked meshes so far (content or destruction).
    static std::uint64_t NoticedChanges() { return _noticedChanges; }

    /// The one plane that all the triangles of a mesh lie in when they also all face one way (a quad, a decal), in
    /// the mesh's units: from behind it, under back-face culling, the mesh shows nothing at all.
    struct FacingPlane {
        glm::vec3 normal{0.0f};  ///< Unit length, toward the side the triangles face (clockwise seen from it).
        float offset = 0.0f;     ///< The plane is the points p where dot(normal, p) equals it.
        float thinnest = 0.0f;   ///< The least height of a triangle over its longest edge.
        Bounds bounds;           ///< Of the triangles' corners.
    };
    /// Worked out as a static mesh's arrays go to the GPU; none for a dynamic mesh, one with lines, or one changed
    /// since its last upload.
    const std::optional<FacingPlane>& SingleFacingPlane() const { return _facingPlane; }
    /// The plane of `vertices` and the triangles of `indices`, when they have one as `SingleFacingPlane` says.
    static std::optional<FacingPlane> FindFacingPlane(std::span<const glm::vec3> vertices,
                                                      std::span<const std::uint32_t> indices);

private:
    struct SubMesh {
        std::vector<std::uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
        std::uint32_t start = 0;     ///< Offset in the packed index buffer, set at upload.
        std::uint32_t uploaded = 0;  ///< Indices in that buffer.
    };

    void Touch() {
        _dirty = true;
        _facingPlane.reset();
        _onlyOnGpu = false;
        ++_contentVersion;
        if (_changesNoticed) ++_noticedChanges;
    }
    /// Whether every vertex lies near the plane of the first triangle: a quick refusal of meshes with depth.
    bool RoughlyFlat() const;
    /// Frees the arrays of a mesh kept only on the GPU once they are uploaded.
    void DropUploadedArrays();
    void Upload();
    void ReleaseBuffers();

    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec4> _tangents;
    std::vector<glm::vec2> _uv0;
    std::vector<glm::vec2> _uv1;
    std::vector<glm::vec4> _colors;
    std::vector<SubMesh> _submeshes{1};
    Bounds _bounds;
    std::optional<FacingPlane> _facingPlane;

    std::vector<std::uint32_t>
        _scratchVertices;  ///< Interleaved upload buffer (floats and packed words) kept between uploads.
    std::vector<std::uint16_t> _scratchShort;
    std::vector<std::uint32_t> _scratchLong;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ibo = 0;
    std::size_t _vboBytes = 0;
    std::size_t _iboBytes = 0;
    std::uint32_t _generation = 0;
    std::uint64_t _contentVersion = 1;
    std::uint32_t _layoutKey = 0;
    bool _dirty = true;
    int _gpuVertexCount = 0;  ///< Vertices in the buffers, while the arrays are gone.
    bool _dynamic = false;
    bool _floatLayout = false;
    bool _shortIndices = true;
    bool _keepOnlyOnGpu = false;
    bool _onlyOnGpu = false;  ///< The arrays went after upload; the counts come from the buffers.
    bool _changesNoticed = false;
    static inline std::uint64_t _noticedChanges = 0;
};

}  // namespace sv
