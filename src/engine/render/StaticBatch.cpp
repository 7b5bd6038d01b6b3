#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

std::shared_ptr<StaticBatch> StaticBatch::Combine(GameObject& root) {
    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(false)) {
        if (r->IsActiveAndEnabled() && !r->Batch() && r->GetMesh()) renderers.push_back(r);
    }
    return Build(renderers, &root.transform());
}

std::shared_ptr<StaticBatch> StaticBatch::CombineMarked() {
    std::vector<MeshRenderer*> renderers;
    for (Renderer* r : Renderer::All()) {
        auto* m = dynamic_cast<MeshRenderer*>(r);
        if (m && m->isStatic) renderers.push_back(m);
    }
    return Combine(renderers);
}

std::shared_ptr<StaticBatch> StaticBatch::Combine(const std::vector<MeshRenderer*>& renderers) {
    std::vector<MeshRenderer*> members;
    for (MeshRenderer* r : renderers) {
        if (!r->Batch() && r->GetMesh()) members.push_back(r);
    }
    return Build(members, nullptr);
}

glm::mat4 StaticBatch::Matrix() const {
    if (Transform* root = _root.Get()) return root->LocalToWorld();
    return glm::mat4(1.0f);
}

namespace {

/// One member's submesh within a combined mesh.
struct Piece {
    MeshRenderer* renderer;
    int submesh;  ///< Of the member's mesh.
    int group;    ///< Submesh of the combined mesh: the material's place in the batch's list.
    std::uint32_t start;
    std::uint32_t count;
};

/// Combines the meshes that `meshOf` picks for the renderers into one mesh in the root's space, one submesh per
/// material. Materials not yet in `materials` are added when `addMaterials`, else their submeshes are left out.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<MeshRenderer*>& renderers, const glm::mat4& toRoot,
                                    const std::function<const Mesh*(MeshRenderer&)>& meshOf,
                                    std::vector<std::shared_ptr<Material>>& materials, bool addMaterials,
                                    std::vector<Piece>& pieces) {
    bool anyNormals = false, anyTangents = false, anyUV = false, anyUV2 = false, anyColors = false;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    for (MeshRenderer* r : renderers) {
        const Mesh& m = *meshOf(*r);
        vertexCount += m.Vertices().size();
        for (int s = 0; s < m.SubMeshCount(); ++s) indexCount += m.GetIndices(s).size();
        anyNormals |= !m.Normals().empty();
        anyTangents |= !m.Tangents().empty();
        anyUV |= !m.UV().empty();
        anyUV2 |= !m.UV2().empty();
        anyColors |= !m.Colors().empty();
    }

    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec4> tangents, colors;
    std::vector<glm::vec2> uv, uv2;
    std::vector<std::vector<std::uint32_t>> groups(materials.size());  // Indices per material.
    // Made to size: a batch of a run of sections holds tens of thousands of points, which growing arrays would copy
    // over and over as it is built.
    vertices.reserve(vertexCount);
    if (anyNormals) normals.reserve(vertexCount);
    if (anyTangents) tangents.reserve(vertexCount);
    if (anyUV) uv.reserve(vertexCount);
    if (anyUV2) uv2.reserve(vertexCount);
    if (anyColors) colors.reserve(vertexCount);
    if (groups.size() == 1) groups[0].reserve(indexCount);

    for (MeshRenderer* r : renderers) {
        const Mesh& m = *meshOf(*r);
        const glm::mat4 matrix = toRoot * r->transform().LocalToWorld();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
        const auto base = std::uint32_t(vertices.size());
        const std::size_t n = m.Vertices().size();
        for (std::size_t i = 0; i < n; ++i) {
            vertices.push_back(glm::vec3(matrix * glm::vec4(m.Vertices()[i], 1.0f)));
            if (anyNormals) {
                glm::vec3 nrm = m.Normals().size() == n ? normalMatrix * m.Normals()[i] : glm::vec3(0, 1, 0);
                float len = glm::length(nrm);
                normals.push_back(len > 0.0f ? nrm / len : glm::vec3(0, 1, 0));
            }
            if (anyTangents) {
                glm::vec4 t = m.Tangents().size() == n ? m.Tangents()[i] : glm::vec4(1, 0, 0, 1);
                glm::vec3 tt = glm::mat3(matrix) * glm::vec3(t);
                float len = glm::length(tt);
                tangents.push_back(glm::vec4(len > 0.0f ? tt / len : glm::vec3(1, 0, 0), t.w));
            }
            if (anyUV) uv.push_back(m.UV().size() == n ? m.UV()[i] : glm::vec2(0.0f));
            if (anyUV2) uv2.push_back(m.UV2().size() == n ? m.UV2()[i] : glm::vec2(0.0f));
            if (anyColors) colors.push_back(m.Colors().size() == n ? m.Colors()[i] : glm::vec4(1.0f));
        }
        // A mirrored object turns its triangles inside out; swap two corners to keep them clockwise.
        const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
        for (int s = 0; s < m.SubMeshCount(); ++s) {
            if (s >= int(r->sharedMaterials.size()) || !r->sharedMaterials[std::size_t(s)]) continue;
            if (m.GetTopology(s) != MeshTopology::Triangles) continue;
            const std::shared_ptr<Material>& material = r->sharedMaterials[std::size_t(s)];
            auto it = std::find(materials.begin(), materials.end(), material);
            int group = int(it - materials.begin());
            if (it == materials.end()) {
                if (!addMaterials) continue;
                materials.push_back(material);
                groups.emplace_back();
            }
            auto& list = groups[std::size_t(group)];
            auto start = std::uint32_t(list.size());
            const auto& indices = m.GetIndices(s);
            for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
                list.push_back(base + indices[k]);
                list.push_back(base + indices[mirrored ? k + 2 : k + 1]);
                list.push_back(base + indices[mirrored ? k + 1 : k + 2]);
            }
            pieces.push_back({r, s, group, start, std::uint32_t(list.size()) - start});
        }
    }
    if (pieces.empty()) return nullptr;

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    if (anyNormals) mesh->SetNormals(normals);
    if (anyTangents) mesh->SetTangents(tangents);
    if (anyUV) mesh->SetUV(uv);
    if (anyUV2) mesh->SetUV2(uv2);
    if (anyColors) mesh->SetColors(colors);
    mesh->SetSubMeshCount(int(groups.size()));
    for (std::size_t g = 0; g < groups.size(); ++g) mesh->SetTriangles(groups[g], int(g), false);
    mesh->RecalculateBounds();
    // The combined mesh is only drawn, and its members keep their own arrays: a race's cars held each body twice
    // more (the opaque and the ghost batch), some 0.7 MB a car in floats, beside the packed copy on the GPU.
    mesh->KeepOnlyOnGpu();
    mesh->UploadNow();
    return mesh;
}

}  // namespace

std::shared_ptr<StaticBatch> StaticBatch::Build(const std::vector<MeshRenderer*>& renderers, Transform* root) {
    if (renderers.empty()) return nullptr;
    auto batch = std::make_shared<StaticBatch>();
    batch->_root = root ? Ref<Transform>(root) : Ref<Transform>();
    const glm::mat4 toRoot = root ? root->WorldToLocal() : glm::mat4(1.0f);
    auto filterOf = [](MeshRenderer& r) { return r.GetComponent<MeshFilter>(); };

    std::vector<Piece> pending;
    std::shared_ptr<Mesh> combined = CombineMeshes(
        renderers, toRoot, [](MeshRenderer& r) -> const Mesh* { return r.GetMesh(); }, batch->_materials, true,
        pending);
    if (pending.empty()) return nullptr;
    combined->name = root ? "Static batch of " + root->gameObject().name : "Static batch";
    batch->_levels.push_back({combined, 0.0f});

    // Members' far levels make far batches of those meshes (the others' own meshes beside them), from which each
    // draws once it lies beyond its own distance, as it would on its own: a long batch (a section's edges) turns
    // lighter piece by piece as its far end recedes.
    std::size_t farLevels = 0;
    for (MeshRenderer* r : renderers) {
        if (const MeshFilter* filter = filterOf(*r)) farLevels = std::max(farLevels, filter->farLevels.size());
    }
    // A member's own level k, or null where it has none.
    auto levelOf = [&](MeshRenderer& r, std::size_t k) -> const MeshFilter::FarLevel* {
        const MeshFilter* filter = filterOf(r);
        if (!filter || k > filter->farLevels.size()) return nullptr;
        const MeshFilter::FarLevel& level = filter->farLevels[k - 1];
        return level.mesh && level.distance > 0.0f ? &level : nullptr;
    };
    std::vector<std::vector<Piece>> farPending;
    for (std::size_t k = 1; k <= farLevels; ++k) {
        float distance = 0.0f;
        for (MeshRenderer* r : renderers) {
            if (const MeshFilter::FarLevel* level = levelOf(*r, k)) distance = std::max(distance, level->distance);
        }
        if (distance <= 0.0f) break;
        // A member with fewer levels draws its lightest here, one without any its own mesh.
        auto meshOf = [&](MeshRenderer& r) -> const Mesh* {
            for (std::size_t j = k; j >= 1; --j) {
                if (const MeshFilter::FarLevel* level = levelOf(r, j)) return level->mesh.get();
            }
            return r.GetMesh();
        };
        std::vector<Piece> pieces;
        std::shared_ptr<Mesh> mesh = CombineMeshes(renderers, toRoot, meshOf, batch->_materials, false, pieces);
        if (!mesh) break;
        mesh->name = fmt::format("{} (far {})", combined->name, k);
        batch->_levels.push_back({mesh, distance});
        farPending.push_back(std::move(pieces));
    }

    // Each member's submesh in each far batch.
    const std::size_t levelCount = batch->_levels.size();
    std::vector<std::map<std::pair<MeshRenderer*, int>, std::size_t>> farPieces(farPending.size());
    for (std::size_t k = 0; k < farPending.size(); ++k) {
        for (std::size_t i = 0; i < farPending[k].size(); ++i) {
            farPieces[k][{farPending[k][i].renderer, farPending[k][i].submesh}] = i;
        }
    }

    // Entries in index order within each material, so neighbours can merge into one draw.
    std::vector<std::size_t> order(pending.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (pending[a].group != pending[b].group) return pending[a].group < pending[b].group;
        return pending[a].start < pending[b].start;
    });
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const Piece& p = pending[order[slot]];
        batch->_entries.push_back({p.group, 0, 0, 0.0f});
        batch->_ranges.push_back({p.start, p.count});
        int lightest = 0;
        for (std::size_t k = 1; k < levelCount; ++k) {
            // The same member's same submesh in that far batch; none (an empty range) when its mesh there lacks it.
            auto far = farPieces[k - 1].find({p.renderer, p.submesh});
            Range range;
            if (far != farPieces[k - 1].end()) {
                range = {farPending[k - 1][far->second].start, farPending[k - 1][far->second].count};
            }
            batch->_ranges.push_back(range);
            const MeshFilter::FarLevel* level = levelOf(*p.renderer, k);
            batch->_entryDistances.push_back(level ? level->distance : 0.0f);
            if (level) lightest = int(k);
        }
        batch->_entryLightest.push_back(lightest);
        MeshRenderer& r = *p.renderer;
        if (!r._batch) {
            r._batch = batch;
            r._batchEntries.clear();
            const glm::mat4 matrix = toRoot * r.transform().LocalToWorld();
            r._batchBounds = r.LocalBounds().Transformed(matrix);
            ++batch->_rendererCount;
        }
        r._batchEntries.push_back(int(slot));
    }
    std::string far;
    for (std::size_t k = 1; k < levelCount; ++k) {
        far += fmt::format(", far {} {} vertices", k, batch->_levels[k].mesh->VertexCount());
    }
    Log::Debug("static batch: {} renderers, {} vertices, {} materials{}", batch->_rendererCount,
               combined->VertexCount(), batch->_materials.size(), far);
    return batch;
}

int StaticBatch::LevelAt(float sqrDistance, const CameraView& view) const {
    for (std::size_t k = _levels.size() - 1; k >= 1; --k) {
        const float reach = MeshFilter::FarReach(_levels[k].distance, view);
        if (sqrDistance > reach * reach) return int(k);
    }
    return 0;
}

glm::ivec2 StaticBatch::EntryLevelsLike(int entry, int level) const {
    const int highest = LevelCount() - 1;
    if (level < 0) return {0, highest};
    return {level, level >= _entryLightest[std::size_t(entry)] ? highest : level};
}

int StaticBatch::EntryLevelAt(int entry, float sqrDistance, const CameraView& view) const {
    int level = -1;
    for (int k = 1; k < LevelCount(); ++k) {
        const float distance = EntryFarDistance(entry, k);
        if (distance <= 0.0f) continue;
        if (level < 0) level = 0;
        const float reach = MeshFilter::FarReach(distance, view);
        if (sqrDistance > reach * reach) level = k;
    }
    return level;
}

}  // namespace sv
