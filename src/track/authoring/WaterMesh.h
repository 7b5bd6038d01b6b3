#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Material;
class Mesh;
class MeshFilter;
class Terrain;

/// A flat water surface of `xSize` by `zSize` units with its corner at the object's origin. In the game it is a
/// single quad built when the object starts; for baking its shore texture it is built finer, and its vertex
/// colours carry in alpha the world height of the ground under each vertex.
class WaterMesh : public Component {
public:
    static constexpr int RENDERING_VERTICES = 2;

    std::shared_ptr<Mesh> _mesh;
    Ref<MeshFilter> _meshFilter;
    int xVertices = 2;
    int zVertices = 2;
    float xSize = 100.0f;  ///< Units.
    float zSize = 100.0f;
    int xVerticesForTextureBaking = 60;
    int zVerticesForTextureBaking = 60;
    float _cellXSize = 1.0f;
    float _cellZSize = 1.0f;
    std::shared_ptr<Material> materialSrc;
    Ref<Terrain> terrain;
    std::vector<Ref<MeshFilter>> optionalMeshFilters;  ///< Further ground under the water.
    float meshFiltersThreshold = 5.0f;                 ///< Units of their reach.
    float shoreIntensity = 0.5f;

    void RecreateMesh(bool recreateForBakingTexture);
    std::shared_ptr<Mesh> CreateMesh();
    void RecalculateTerrainInfo();
    std::vector<glm::vec4> GenColors(const Mesh& mesh) const;
    std::vector<glm::vec3> GenVertices() const;
    std::vector<std::uint32_t> GenTriangles() const;
    std::vector<glm::vec2> GenUVs() const;
    /// The nearest point of the filter's mesh to a world point, in world space; infinite for a mesh without
    /// triangles.
    static glm::vec3 NearestPointOnMesh(const MeshFilter& meshFilter, glm::vec3 point);
    std::string GetTextureName() const;
    std::string GetMaterialName() const;

protected:
    void Start() override { RecreateMesh(false); }
};

/// Steps a water material through a 4 by 4 sheet of ripple frames, `speed` frames a second.
class Ripple : public Component {
public:
    std::shared_ptr<Material> mat;
    float speed = 1.0f;   ///< Frames per second.
    float _index = 0.0f;  ///< Frame position, 0 to 16.

protected:
    void Update() override;
};

}  // namespace sv
