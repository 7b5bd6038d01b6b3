/*
 * Writes baked occlusion into the alpha of a mesh's vertex colours, over white, or clears both; it
 * edits the shared mesh itself, so other users of that mesh see the change.
 */
#include "track/meshes/MeshAO.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

void MeshAO::TransferAO() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (_colorsAO.empty() || !filter || !filter->sharedMesh) return;
    Mesh& mesh = *filter->sharedMesh;
    std::size_t count = std::size_t(mesh.VertexCount());
    if (mesh.Colors().size() > count || _colorsAO.size() != count) return;
    std::vector<glm::vec4> colors(count);
    for (std::size_t i = 0; i < count; ++i) {
        // At full power an occlusion of 0.5 gives 127.5, cut to 127.
        float a = 1.0f + (_colorsAO[i] - 1.0f) * shadowPower;
        int byte = int(a * 255.0f);  // truncated like a byte channel
        colors[i] = glm::vec4(1.0f, 1.0f, 1.0f, float(byte) / 255.0f);
    }
    mesh.SetColors(colors);
}

void MeshAO::ClearAO() {
    _colorsAO.clear();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter && filter->sharedMesh) filter->sharedMesh->SetColors({});
}

}  // namespace sv
