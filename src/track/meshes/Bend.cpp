/*
 * Twists mesh vertices about a pivot, once per dirty mark. Rebuild works on the vertices as they
 * are now, so marking the component dirty after a bend adds a second bend to the first.
 */
#include "track/meshes/Bend.h"

#include <algorithm>
#include <vector>

#include "engine/math/Quaternions.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

glm::vec3 Bend::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 eulerDegrees) {
    return EulerToQuat(eulerDegrees) * (point - pivot) + pivot;
}

void Bend::Rebuild() {
    if (!_dirty) return;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    Mesh& mesh = *filter->sharedMesh;
    glm::vec3 size = mesh.GetBounds().Size();
    int a = int(axis);
    float c = a == 0 ? std::max(size.y, size.z) : a == 1 ? std::max(size.x, size.z) : std::max(size.x, size.y);
    if (c <= 0.0f) return;  // a flat or empty mesh has no size to bend over
    std::vector<glm::vec3> vertices = mesh.Vertices();
    for (glm::vec3& v : vertices) {
        glm::vec3 level = v;
        level[a] = 0.0f;
        float distance = glm::length(level - localPivot);
        glm::vec3 euler(0.0f);
        // With `rotate` 90 and c = 10, a vertex at distance 5 turns 45 degrees.
        euler[a] = rotate * distance / c;
        v = RotatePointAroundPivot(v, localPivot, euler);
    }
    mesh.SetVertices(vertices);
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
    // Cleared at the end, so a start that found no usable mesh leaves the bend pending.
    _dirty = false;
}

}  // namespace sv
