/*
 * Cuts a terrain's heightmap into a square grid of meshes. ConvertInfo works out how many vertices
 * each mesh gets and Check() rejects settings that cannot work, before Convert() reads a single
 * height. Convert() then builds the meshes one by one and, in a second pass that needs them all
 * finished, evens out the normals along shared edges. Meshes that the conversion matrix leaves out
 * stay null in the result, so callers must expect gaps.
 */
#include "track/authoring/FastMeshToTerrain.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Terrain.h"

namespace sv {

namespace {
constexpr int kMaxMeshVertices = 65536;  ///< What 16-bit indices reach.
}

// Gives the meshes along one side, the square root of the total: 64 meshes form an 8 by 8 grid.
int FastMeshToTerrain::GetNumMeshesPerDimension(MeshCount meshCount) {
    switch (meshCount) {
        case MeshCount::_1: return 1;
        case MeshCount::_4: return 2;
        case MeshCount::_16: return 4;
        case MeshCount::_64: return 8;
        case MeshCount::_256: return 16;
        case MeshCount::_1024: return 32;
    }
    return 1;
}

// meshResolution is the step between the heightmap samples used. With 513 samples a side, step 2
// and 4 meshes a side, each mesh has 512 / 8 + 1 = 65 vertices a side; the extra one closes the
// last cell. Missing data or a step below 1 gives 0, which Check() refuses.
int FastMeshToTerrain::ConvertInfo::GetVertexCountPerDimensionMesh() const {
    if (!terrainData) return 0;
    int r = int(meshResolution);
    int n = GetNumMeshesPerDimension();
    if (r <= 0) return 0;
    return (terrainData->resolution - 1) / (r * n) + 1;
}

// An empty matrix means that every mesh is wanted. The indices are not checked here; Check() makes
// sure that a filled matrix is n by n.
bool FastMeshToTerrain::ConvertInfo::MustConvertMesh(int row, int column) const {
    if (matrixMeshConversion.empty()) return true;
    return matrixMeshConversion[std::size_t(row)][std::size_t(column)];
}

bool FastMeshToTerrain::ConvertInfo::Check() const {
    if (!terrainData) {
        Log::Warning("Terrain data is null");
        return false;
    }
    int v = GetVertexCountPerDimensionMesh();
    // Multiplied in 64 bits so that a large v cannot overflow. 256 vertices a side give exactly
    // 65536 and pass; 257 give 66049 and fail.
    if (std::int64_t(v) * v > kMaxMeshVertices) {
        Log::Warning("Num vertices greater than 65536");
        return false;
    }
    // A mesh needs at least one cell; a heightmap too small for the grid makes none.
    if (v < 2) {
        Log::Warning("Heightmap too small for the mesh grid");
        return false;
    }
    if (!matrixMeshConversion.empty()) {
        std::size_t n = std::size_t(GetNumMeshesPerDimension());
        bool square = matrixMeshConversion.size() == n;
        for (const auto& row : matrixMeshConversion) square = square && row.size() == n;
        if (!square) {
            Log::Warning("Invalid matrix mesh conversion");
            return false;
        }
    }
    return true;
}

std::optional<FastMeshToTerrain::Grid> FastMeshToTerrain::Convert(const ConvertInfo& info) {
    if (!info.Check()) return std::nullopt;
    const TerrainData& data = *info.terrainData;
    const int n = info.GetNumMeshesPerDimension();
    const int r = int(info.meshResolution);
    const int v = info.GetVertexCountPerDimensionMesh();
    // Cells per side of a mesh. Check() has ensured v >= 2, so the divisions by e below never
    // divide by zero.
    const int e = v - 1;
    const glm::vec3 size = data.size;
    Grid grid(static_cast<std::size_t>(n));
    for (auto& row : grid) row.resize(std::size_t(n));
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            if (!info.MustConvertMesh(a, b)) continue;
            std::vector<glm::vec3> vertices;
            std::vector<glm::vec2> uv;
            vertices.reserve(std::size_t(v * v));
            for (int k = 0; k < v; ++k) {
                for (int c = 0; c < v; ++c) {
                    // Neighbours read the same samples on their common edge, so no crack opens
                    // between them. With e = 64 and r = 2, the last row of mesh row 0 is 64 * 2 =
                    // 128, and the first row of mesh row 1 is 1 * 64 * 2 = 128.
                    int row = a * e * r + k * r;
                    int column = b * e * r + c * r;
                    float sample = data.Height(column, row);
                    // Positions are relative to the whole terrain, not to the mesh: the first term
                    // is the mesh's corner and the second the offset inside it. All meshes
                    // therefore fit together when placed at one common origin.
                    glm::vec3 p(size.x / float(n) * float(b) + size.x / float(n) / float(e) * float(c), sample * size.y,
                                size.z / float(n) * float(a) + size.z / float(n) / float(e) * float(k));
                    vertices.push_back(p);
                    uv.push_back({size.x != 0.0f ? p.x / size.x : 0.0f, size.y != 0.0f ? p.y / size.y : 0.0f});
                }
            }
            std::vector<std::uint32_t> triangles;
            triangles.reserve(std::size_t(e * e * 6));
            for (int k = 0; k < e; ++k) {
                for (int c = 0; c < e; ++c) {
                    std::uint32_t i = std::uint32_t(k * v + c);
                    std::uint32_t V = std::uint32_t(v);
                    // Two triangles per cell, wound so that their normals point up (+y). With v =
                    // 3 the first cell gives 0, 3, 4 and 0, 4, 1. Reversing the order would turn
                    // the faces over.
                    triangles.insert(triangles.end(), {i, i + V, i + V + 1, i, i + V + 1, i + 1});
                }
            }
            auto mesh = std::make_shared<Mesh>();
            mesh->name = fmt::format("y{}x{}", a, b);
            mesh->SetVertices(vertices);
            mesh->SetUV(uv);
            mesh->SetTriangles(triangles);
            mesh->RecalculateNormals();
            grid[std::size_t(a)][std::size_t(b)] = std::move(mesh);
        }
    }
    // Seams: neighbours share the summed normal along the row or column they have in common.
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            Mesh* mesh = grid[std::size_t(a)][std::size_t(b)].get();
            if (!mesh) continue;
            // A working copy, stored back after both edges are done. Looking only at the next row
            // and the next column meets each neighbouring pair once.
            std::vector<glm::vec3> normals = mesh->Normals();
            auto share = [&](Mesh& other, auto ownIndex, auto otherIndex) {
                std::vector<glm::vec3> theirs = other.Normals();
                for (int i = 0; i < v; ++i) {
                    glm::vec3 sum = normals[std::size_t(ownIndex(i))] + theirs[std::size_t(otherIndex(i))];
                    // Opposite normals can add up to zero, and normalising that would give NaN, so
                    // a zero sum is kept.
                    glm::vec3 unit = glm::length(sum) > 0.0f ? glm::normalize(sum) : sum;
                    normals[std::size_t(ownIndex(i))] = unit;
                    theirs[std::size_t(otherIndex(i))] = unit;
                }
                // Stored at once, because the neighbour starts from these normals when its own
                // turn comes.
                other.SetNormals(theirs);
            };
            if (a + 1 < n && grid[std::size_t(a + 1)][std::size_t(b)]) {
                // The last row of this mesh meets the first row of the next: with v = 3, vertices
                // 6, 7, 8 pair with 0, 1, 2.
                share(
                    *grid[std::size_t(a + 1)][std::size_t(b)], [&](int i) { return e * v + i; },
                    [&](int i) { return i; });
            }
            if (b + 1 < n && grid[std::size_t(a)][std::size_t(b + 1)]) {
                // The last column meets the neighbour's first: with v = 3, vertices 2, 5, 8 pair
                // with 0, 3, 6.
                share(
                    *grid[std::size_t(a)][std::size_t(b + 1)], [&](int i) { return i * v + e; },
                    [&](int i) { return i * v; });
            }
            mesh->SetNormals(normals);
        }
    }
    return grid;
}

std::optional<std::vector<std::shared_ptr<Mesh>>> FastMeshToTerrain::ConvertOneDimensional(const ConvertInfo& info) {
    std::optional<Grid> grid = Convert(info);
    if (!grid) return std::nullopt;
    std::size_t n = grid->size();
    std::vector<std::shared_ptr<Mesh>> flat(n * n);
    for (std::size_t a = 0; a < n; ++a) {
        // Runs through the grid column by column: with n = 2, the mesh at row 1, column 0 lands at
        // index 1 and the one at row 0, column 1 at index 2. Skipped meshes keep their place as
        // null.
        for (std::size_t b = 0; b < n; ++b) flat[b * n + a] = (*grid)[a][b];
    }
    return flat;
}

}  // namespace sv
