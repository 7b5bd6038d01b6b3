/*
 * Builds a flat water grid, records ground heights in its vertex colours, and animates a ripple
 * material. RecreateMesh sets the vertex counts and cell sizes that the Gen methods read, then
 * stores the new mesh in `_mesh` and the filter. RecalculateTerrainInfo works on that stored mesh,
 * so it has to follow RecreateMesh, and again after each rebuild, because a new mesh starts
 * without these colours. Ripple is independent of the grid and just writes texture offsets to its
 * material.
 */
#include "track/authoring/WaterMesh.h"

#include <cmath>
#include <limits>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

constexpr int kRippleFrames = 16;
constexpr int kRippleColumns = 4;

/// The point of triangle (a, b, c) nearest to p.
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The dot products tell which corner, edge or face region p projects into. Corners and edges
    // return early; what remains lies over the face.
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are the unscaled weights of a, b and c. For a=(0,0,0), b=(1,0,0), c=(0,0,1)
    // and p=(0.25,3,0.25) they are 0.5, 0.25 and 0.25, giving (0.25,0,0.25).
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void WaterMesh::RecreateMesh(bool recreateForBakingTexture) {
    if (!_meshFilter.Get()) {
        if (MeshFilter* f = GetComponent<MeshFilter>()) _meshFilter = *f;
    }
    // These counts change even when the size check below gives up, in which case the previous mesh
    // stays in place.
    xVertices = recreateForBakingTexture ? xVerticesForTextureBaking : RENDERING_VERTICES;
    zVertices = recreateForBakingTexture ? zVerticesForTextureBaking : RENDERING_VERTICES;
    // A surface needs two vertices a side; fewer would divide by zero and build nothing worth drawing.
    if (xVertices < 2 || zVertices < 2) return;
    // n vertices span n - 1 cells: 100 units with 60 vertices gives cells of about 1.69 units.
    // GenVertices reads these sizes, so they are set before CreateMesh.
    _cellXSize = xSize / float(xVertices - 1);
    _cellZSize = zSize / float(zVertices - 1);
    _mesh = CreateMesh();
    if (MeshFilter* f = _meshFilter.Get()) f->sharedMesh = _mesh;
}

std::shared_ptr<Mesh> WaterMesh::CreateMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(GenVertices());
    mesh->SetTriangles(GenTriangles());
    mesh->SetUV(GenUVs());
    mesh->RecalculateNormals();
    return mesh;
}

std::vector<glm::vec3> WaterMesh::GenVertices() const {
    std::vector<glm::vec3> v;
    // Vertex (i, j) lands at index i * zVertices + j. GenTriangles and GenUVs depend on this
    // order.
    for (int i = 0; i < xVertices; ++i) {
        for (int j = 0; j < zVertices; ++j) v.push_back({_cellXSize * float(i), 0.0f, _cellZSize * float(j)});
    }
    return v;
}

std::vector<std::uint32_t> WaterMesh::GenTriangles() const {
    std::vector<std::uint32_t> t;
    std::uint32_t z = std::uint32_t(zVertices);
    for (int i = 0; i + 1 < xVertices; ++i) {
        std::uint32_t base = std::uint32_t(i) * z;
        for (std::uint32_t j = 0; j + 1 < z; ++j) {
            // Two triangles per cell, wound so that their normals point to +Y. A 2 by 2 grid gives
            // 0, 1, 3 and 0, 3, 2.
            t.insert(t.end(), {base + j, base + j + 1, base + z + j + 1, base + j, base + z + j + 1, base + z + j});
        }
    }
    return t;
}

std::vector<glm::vec2> WaterMesh::GenUVs() const {
    std::vector<glm::vec2> uv;
    for (int i = 0; i < xVertices; ++i) {
        for (int j = 0; j < zVertices; ++j) {
            uv.push_back({xVertices > 1 ? float(i) / float(xVertices - 1) : 0.0f,
                          zVertices > 1 ? float(j) / float(zVertices - 1) : 0.0f});
        }
    }
    return uv;
}

void WaterMesh::RecalculateTerrainInfo() {
    if (_mesh) _mesh->SetColors(GenColors(*_mesh));
}

glm::vec3 WaterMesh::NearestPointOnMesh(const MeshFilter& meshFilter, glm::vec3 point) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    glm::vec3 best(kInf);
    if (!meshFilter.sharedMesh) return best;
    const Mesh& mesh = *meshFilter.sharedMesh;
    glm::mat4 toWorld = meshFilter.transform().LocalToWorld();
    // The point is moved into mesh space once, which saves transforming all the vertices to world
    // space.
    glm::vec3 local = glm::vec3(glm::inverse(toWorld) * glm::vec4(point, 1.0f));
    std::vector<std::uint32_t> indices = mesh.Triangles();
    const auto& v = mesh.Vertices();
    float bestDistance = kInf;
    bool found = false;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec3 q = ClosestOnTriangle(local, v[indices[i]], v[indices[i + 1]], v[indices[i + 2]]);
        float d = glm::distance(q, local);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
            found = true;
        }
    }
    // The infinite result skips the matrix, where infinity times zero would turn it into NaN.
    return found ? glm::vec3(toWorld * glm::vec4(best, 1.0f)) : best;
}

std::vector<glm::vec4> WaterMesh::GenColors(const Mesh& mesh) const {
    std::vector<glm::vec4> colors;
    glm::mat4 toWorld = transform().LocalToWorld();
    float waterHeight = transform().Position().y;
    // Without a first material this stays zero, and nearby meshes then count at their own height,
    // with no falloff.
    float deep = 0.0f;
    if (MeshRenderer* r = GetComponent<MeshRenderer>(); r && !r->sharedMaterials.empty() && r->sharedMaterials[0]) {
        deep = r->sharedMaterials[0]->GetFloat("_DeepWater");
    }
    for (glm::vec3 local : mesh.Vertices()) {
        glm::vec3 w = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        // With no terrain the ground counts as height 0.
        float g = terrain.Get() ? terrain->SampleHeight(w) : 0.0f;
        for (const Ref<MeshFilter>& ref : optionalMeshFilters) {
            MeshFilter* filter = ref.Get();
            // A threshold of zero or less switches the extra meshes off and keeps the division
            // below valid.
            if (!filter || meshFiltersThreshold <= 0.0f) continue;
            Bounds reach;
            bool any = false;
            for (Renderer* r : filter->gameObject().GetComponentsInChildren<Renderer>(true)) {
                Bounds b = r->WorldBounds();
                // The first box replaces the default one, so that the default bounds do not enter
                // the union.
                if (!any) reach = b;
                reach.Encapsulate(b);
                any = true;
            }
            if (!any) continue;
            reach.Expand(2.0f * meshFiltersThreshold);
            // A box test first, since the search below visits all triangles of the mesh.
            if (!reach.Contains(w)) continue;
            glm::vec3 p = NearestPointOnMesh(*filter, w);
            float d = glm::distance(p, w);
            if (d > meshFiltersThreshold) continue;
            // The ground falls away with distance from the mesh, by `deep` at the full threshold.
            // With p.y = -1, deep = 10, d = 2 and a threshold of 5, the candidate is -5.
            float candidate = p.y - deep * d / meshFiltersThreshold;
            // The height closest to the water level wins, above or below it: at water level 0, a
            // candidate of -5 replaces a terrain height of -8.
            if (std::abs(candidate - waterHeight) < std::abs(g - waterHeight)) g = candidate;
        }
        colors.push_back({0.0f, 0.0f, 0.0f, g});
    }
    return colors;
}

std::string WaterMesh::GetTextureName() const {
    return gameObject().name + "TerrainInfo.png";
}
std::string WaterMesh::GetMaterialName() const {
    return gameObject().name + ".mat";
}

void Ripple::Update() {
    _index = std::fmod(_index + Time::DeltaTime() * speed, float(kRippleFrames));
    // fmod keeps the sign, so a negative speed needs this wrap to play the frames backwards.
    if (_index < 0.0f) _index += float(kRippleFrames);
    int c = int(std::floor(_index));
    int row = int(std::floor(float(c) * 0.25f));
    if (mat) {
        // Frames run left to right, then down from V = 1. Index 6.5 is frame 6, column 2 of row 1,
        // giving U 0.5 and V 0.75.
        mat->SetFloat("_RippleU", float(c % kRippleColumns) * 0.25f);
        mat->SetFloat("_RippleV", 1.0f - float(row) * 0.25f);
    }
}

}  // namespace sv
