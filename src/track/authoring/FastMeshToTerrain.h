#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class Mesh;
struct TerrainData;

/// Turns a terrain's heightmap into a square grid of meshes, so that scenery can be drawn and batched like any
/// other mesh. Normals along the seams between neighbouring meshes are shared, so that the seams do not show.
class FastMeshToTerrain : public Component {
public:
    enum class MeshResolution : int { One = 1, Half = 2, Quarter = 4 };  ///< Heightmap samples between vertices.
    enum class MeshCount : int { _1 = 1, _4 = 4, _16 = 16, _64 = 64, _256 = 256, _1024 = 1024 };

    struct ConvertInfo {
        std::shared_ptr<const TerrainData> terrainData;
        MeshResolution meshResolution = MeshResolution::Half;
        MeshCount meshCount = MeshCount::_16;
        /// Which meshes to build, [row along z][column along x]; empty builds all.
        std::vector<std::vector<bool>> matrixMeshConversion;

        int GetNumMeshesPerDimension() const { return FastMeshToTerrain::GetNumMeshesPerDimension(meshCount); }
        int GetVertexCountPerDimensionMesh() const;
        bool MustConvertMesh(int row, int column) const;
        /// Warns and returns false when the conversion cannot be made.
        bool Check() const;
    };

    using Grid = std::vector<std::vector<std::shared_ptr<Mesh>>>;

    static int GetNumMeshesPerDimension(MeshCount meshCount);
    /// n × n meshes, [row along z][column along x], cells not built empty; nothing when the request is refused.
    static std::optional<Grid> Convert(const ConvertInfo& info);
    /// The grid flattened column by column: the mesh at [a][b] at index b × n + a.
    static std::optional<std::vector<std::shared_ptr<Mesh>>> ConvertOneDimensional(const ConvertInfo& info);
};

}  // namespace sv
