#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Material;
class Mesh;

/// Heights on a square grid, 0..1 of the terrain's height, rows along +z, each row along +x.
struct TerrainData {
    int resolution = 33;           ///< Samples per side (quads per side + 1).
    glm::vec3 size{100, 20, 100};  ///< Width (x), height (y) and length (z) in world units.
    std::vector<float> heights;    ///< resolution × resolution values.

    float Height(int x, int z) const;
    void SetHeight(int x, int z, float value);
};

/// A heightmap ground built as square chunks (child objects with mesh renderers), so that cameras cull it
/// piece by piece. The origin is the corner at the lowest x and z.
class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> data;
    std::shared_ptr<Material> material;
    int chunkQuads = 32;     ///< Quads per chunk side.
    float uvTiling = 10.0f;  ///< Texture repeats across the whole terrain.

    /// Builds (or rebuilds after the heights changed) the chunks.
    void Build();
    /// World height of the ground below a world point (bilinear); the terrain's own height when outside.
    float SampleHeight(glm::vec3 worldPosition) const;
    /// World normal of the ground below a world point.
    glm::vec3 SampleNormal(glm::vec3 worldPosition) const;
    int ChunkCount() const { return int(_chunks.size()); }

protected:
    void Awake() override;

private:
    float LocalHeight(float x, float z) const;
    std::vector<Ref<GameObject>> _chunks;
};

}  // namespace sv
