/*
 * Turns a square grid of heights into child objects that each hold one mesh chunk, and answers
 * height and normal queries over the same grid. The queries read the height data and not the chunk
 * meshes, so they see changed heights at once, while the drawn ground follows only at the next
 * Build. Meshing and queries both fetch samples through TerrainData::Height, whose clamping lets
 * them reach past the border without checks of their own.
 */
#include "engine/render/Terrain.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

float TerrainData::Height(int x, int z) const {
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    std::size_t i = std::size_t(z) * std::size_t(resolution) + std::size_t(x);
    return i < heights.size() ? heights[i] : 0.0f;
}

void TerrainData::SetHeight(int x, int z, float value) {
    // An array of the wrong size is replaced by zeros, losing what it held, and this happens
    // before the index check.
    if (heights.size() != std::size_t(resolution) * std::size_t(resolution)) {
        heights.assign(std::size_t(resolution) * std::size_t(resolution), 0.0f);
    }
    if (x < 0 || z < 0 || x >= resolution || z >= resolution) return;
    heights[std::size_t(z) * std::size_t(resolution) + std::size_t(x)] = value;
}

void Terrain::Awake() {
    // When data or material is set only after Awake, the owner has to call Build itself.
    if (data && material) Build();
}

float Terrain::LocalHeight(float x, float z) const {
    // x and z in samples; bilinear between the four around.
    int x0 = int(std::floor(x));
    // Floor, not truncation, keeps the weights in 0..1 for negative input: -0.25 gives cell -1 and
    // weight 0.75, and clamping then makes both samples the border one.
    int z0 = int(std::floor(z));
    float fx = x - float(x0);
    float fz = z - float(z0);
    float h00 = data->Height(x0, z0);
    float h10 = data->Height(x0 + 1, z0);
    float h01 = data->Height(x0, z0 + 1);
    float h11 = data->Height(x0 + 1, z0 + 1);
    return glm::mix(glm::mix(h00, h10, fx), glm::mix(h01, h11, fx), fz) * data->size.y;
}

void Terrain::Build() {
    // The old chunks go before the data is checked, so a rebuild with unusable data leaves no
    // ground at all.
    for (Ref<GameObject>& chunk : _chunks) {
        if (GameObject* go = chunk.Get()) GameObject::DestroyImmediate(*go);
    }
    _chunks.clear();
    if (!data || data->resolution < 2) return;
    if (data->heights.size() != std::size_t(data->resolution) * std::size_t(data->resolution)) {
        Log::Error("terrain {}: {} heights for a resolution of {}", gameObject().name, data->heights.size(),
                   data->resolution);
        return;
    }
    const int quads = data->resolution - 1;
    // 33 samples over 100 units make 32 quads of 3.125 units.
    const glm::vec2 step(data->size.x / float(quads), data->size.z / float(quads));
    const int perChunk = std::max(1, chunkQuads);
    for (int cz = 0; cz < quads; cz += perChunk) {
        for (int cx = 0; cx < quads; cx += perChunk) {
            // The last chunk of a row or column takes the remainder: 99 quads at 32 per chunk give
            // 32, 32, 32 and 3.
            const int nx = std::min(perChunk, quads - cx);
            const int nz = std::min(perChunk, quads - cz);
            std::vector<glm::vec3> vertices;
            std::vector<glm::vec3> normals;
            std::vector<glm::vec2> uv;
            std::vector<std::uint32_t> indices;
            // Inclusive bounds: n quads need n + 1 vertices, so neighbouring chunks each hold
            // their own copy of the shared edge.
            for (int z = 0; z <= nz; ++z) {
                for (int x = 0; x <= nx; ++x) {
                    int sx = cx + x;
                    int sz = cz + z;
                    vertices.push_back({float(sx) * step.x, data->Height(sx, sz) * data->size.y, float(sz) * step.y});
                    // Central differences over the whole terrain, so chunk edges match.
                    float dx = (data->Height(sx + 1, sz) - data->Height(sx - 1, sz)) * data->size.y / (2.0f * step.x);
                    float dz = (data->Height(sx, sz + 1) - data->Height(sx, sz - 1)) * data->size.y / (2.0f * step.y);
                    normals.push_back(glm::normalize(glm::vec3(-dx, 1.0f, -dz)));
                    // Taken from the terrain-wide sample index, so the texture runs on across
                    // chunk borders.
                    uv.push_back(glm::vec2(float(sx), float(sz)) / float(quads) * uvTiling);
                }
            }
            const int row = nx + 1;
            for (int z = 0; z < nz; ++z) {
                for (int x = 0; x < nx; ++x) {
                    auto bl = std::uint32_t(z * row + x);
                    auto tl = std::uint32_t((z + 1) * row + x);
                    // Both triangles wind so that their face normal points to +y. With 32 quads a
                    // row, the first quad gives 0, 33, 34 and 0, 34, 1.
                    indices.insert(indices.end(), {bl, tl, tl + 1, bl, tl + 1, bl + 1});
                }
            }
            auto mesh = std::make_shared<Mesh>();
            mesh->name = "Terrain chunk";
            mesh->SetVertices(vertices);
            mesh->SetNormals(normals);
            mesh->SetUV(uv);
            mesh->SetTriangles(indices);
            GameObject& chunk = GameObject::Create("Chunk", &transform());
            chunk.SetLayer(gameObject().Layer());
            chunk.AddComponent<MeshFilter>(mesh);
            chunk.AddComponent<MeshRenderer>(material);
            _chunks.emplace_back(chunk);
        }
    }
}

float Terrain::SampleHeight(glm::vec3 worldPosition) const {
    if (!data || data->resolution < 2) return transform().Position().y;
    glm::vec3 local = transform().InverseTransformPoint(worldPosition);
    const float quads = float(data->resolution - 1);
    // Local units become sample units: 50 of 100 units over 32 quads is sample 16. Beyond the
    // edge, the border height carries on.
    float h = LocalHeight(local.x / data->size.x * quads, local.z / data->size.z * quads);
    return transform().TransformPoint({local.x, h, local.z}).y;
}

glm::vec3 Terrain::SampleNormal(glm::vec3 worldPosition) const {
    if (!data || data->resolution < 2) return transform().Up();
    glm::vec3 local = transform().InverseTransformPoint(worldPosition);
    const float quads = float(data->resolution - 1);
    float sx = local.x / data->size.x * quads;
    float sz = local.z / data->size.z * quads;
    // The two heights lie one quad apart, half on each side, hence the division by a single quad's
    // width.
    float dx = (LocalHeight(sx + 0.5f, sz) - LocalHeight(sx - 0.5f, sz)) / (data->size.x / quads);
    float dz = (LocalHeight(sx, sz + 0.5f) - LocalHeight(sx, sz - 0.5f)) / (data->size.z / quads);
    return glm::normalize(transform().TransformDirection(glm::vec3(-dx, 1.0f, -dz)));
}

}  // namespace sv
