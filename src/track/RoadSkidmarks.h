#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;

/// The tyre marks of one wheel on one surface: a ring of 16 marks, each joined to the trail's previous mark by a
/// quad. The mesh is uploaded at most once a frame, after the updates, when a mark changed.
class RoadSkidmarks : public Component {
public:
    static constexpr int MAX_MARKS = 16;
    static constexpr float GROUND_OFFSET = 0.02f;  ///< Units above the ground.
    static constexpr float MIN_DISTANCE = 0.5f;    ///< Units; closer points merge into the trail's last mark.
    static constexpr float MIN_SQR_DISTANCE = 0.25f;

    struct MarkSection {
        glm::vec3 Pos{0.0f};  ///< Centre.
        glm::vec3 Normal{0.0f};
        glm::vec4 Tangent{0.0f};
        glm::vec3 Posl{0.0f};  ///< Left end of the mark's cross line.
        glm::vec3 Posr{0.0f};  ///< Right end.
        std::uint8_t Intensity = 0;
        int LastIndex = 0;  ///< Ring slot of the trail's previous mark; -1 starts a trail.
    };

    std::shared_ptr<Material> skidmarksMaterial;  ///< Set by the creator before initialisation.

    /// A material for the marks of one surface: `color` at full intensity, fading with each mark's intensity.
    static std::shared_ptr<Material> CreateMaterial(glm::vec4 color);

    void Initialize();
    /// Adds a mark of `width` units and intensity 0..1 after the trail's mark in slot `lastIndex` (-1 starts a new
    /// trail). Returns the slot of the mark that now ends the trail, or -1 for a negative intensity.
    int AddSkidMark(glm::vec3 pos, glm::vec3 normal, float intensity, float width, int lastIndex);

    int markIndex() const { return _markIndex; }
    const MarkSection& Mark(int slot) const { return _skidmarks[static_cast<std::size_t>(slot)]; }
    const std::shared_ptr<Mesh>& marksMesh() const { return _marksMesh; }
    bool meshUpdated() const { return _meshUpdated; }
    /// Uploads the buffers when a mark changed (called after each frame's updates).
    void UploadMesh();

    void Start() override;
    void LateUpdate() override;

private:
    static constexpr std::size_t kVertices = 4 * MAX_MARKS;
    static constexpr std::size_t kIndices = 6 * MAX_MARKS;

    void UpdateSkidmarksMesh(int slot);

    int _markIndex = 0;
    std::array<MarkSection, MAX_MARKS> _skidmarks{};
    std::shared_ptr<Mesh> _marksMesh;
    Ref<MeshRenderer> _renderer;
    Ref<MeshFilter> _filter;
    std::array<glm::vec3, kVertices> _vertices{};
    std::array<glm::vec3, kVertices> _normals{};
    std::array<glm::vec4, kVertices> _tangents{};
    std::array<glm::vec4, kVertices> _colors{};
    std::array<glm::vec2, kVertices> _uvs{};
    std::array<std::uint32_t, kIndices> _triangles{};
    bool _meshUpdated = false;
    bool _haveSetBounds = false;
    bool _initialized = false;
};

}  // namespace sv
