/*
 * Dents meshes by pulling vertices near an impact towards a deformed counterpart. A collision
 * passes its first contact point to ApplyDeformation at full force; other code can call that
 * directly with a weaker one. The two filter lists are matched by index, and the work is done in
 * world space because paired objects may have different transforms.
 */
#include "track/meshes/DeformationMeshBlender.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/physics/Collision.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

void DeformationMeshBlender::Start() {
    // This just warns; ApplyDeformation copes by ignoring the surplus entries of the longer list.
    if (meshFilters.size() != deformedMeshFilters.size()) {
        Log::Warning("[DeformationMeshBlender] {}: meshFilters and deformedMeshFilters must have the same size",
                     gameObject().name);
    }
}

void DeformationMeshBlender::OnCollisionEnter(const Collision& collision) {
    // A touch that reports no contact point has nowhere to dent.
    if (collision.contacts.empty()) return;
    ApplyDeformation(collision.contacts.front().point, 1.0f);
}

void DeformationMeshBlender::ApplyDeformation(glm::vec3 collisionPoint, float force) {
    force = std::clamp(force, 0.0f, 1.0f);
    // Also guards the division by `maxDistance` below.
    if (maxDistance <= 0.0f) return;
    std::size_t pairs = std::min(meshFilters.size(), deformedMeshFilters.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        MeshFilter* filter = meshFilters[i].Get();
        MeshFilter* deformed = deformedMeshFilters[i].Get();
        if (!filter || !deformed || !filter->sharedMesh || !deformed->sharedMesh) continue;
        // The filter's own mesh: a private copy, so that other objects drawing the same mesh keep their shape.
        if (filter->sharedMesh.use_count() > 1) filter->sharedMesh = std::make_shared<Mesh>(*filter->sharedMesh);
        Mesh& mesh = *filter->sharedMesh;
        Transform& own = filter->transform();
        Transform& other = deformed->transform();
        glm::mat4 toWorld = own.LocalToWorld();
        glm::mat4 toLocal = glm::inverse(toWorld);
        glm::mat4 otherToWorld = other.LocalToWorld();
        std::vector<glm::vec3> targets;
        // The target vertices are converted once per pair, ahead of the nearest search that runs
        // for each vertex in reach.
        for (glm::vec3 p : deformed->sharedMesh->Vertices())
            targets.push_back(glm::vec3(otherToWorld * glm::vec4(p, 1)));
        std::vector<glm::vec3> vertices = mesh.Vertices();
        bool changed = false;
        for (glm::vec3& v : vertices) {
            glm::vec3 world = glm::vec3(toWorld * glm::vec4(v, 1.0f));
            // Distance to the impact decides whether a vertex moves at all, not how far.
            if (glm::distance(world, collisionPoint) >= maxDistance) continue;
            float nearest = std::numeric_limits<float>::infinity();
            glm::vec3 target = world;
            for (glm::vec3 t : targets) {
                float d = glm::distance(world, t);
                if (d < nearest) {
                    nearest = d;
                    target = t;
                }
            }
            if (targets.empty()) continue;
            // The pull weakens as the target gets further away: with force 1, maxDistance 4 and a
            // target 1 unit off, the vertex covers 0.75 of the way. A target beyond maxDistance
            // would give a negative fraction, which the clamp turns into no movement.
            float fraction = std::clamp(force * (maxDistance - nearest) / maxDistance, 0.0f, 1.0f);
            glm::vec3 localTarget = glm::vec3(toLocal * glm::vec4(target, 1.0f));
            // The move starts from the current shape, so repeated hits bring the vertex closer to
            // its target without passing it.
            v += (localTarget - v) * fraction;
            changed = true;
        }
        // Meshes out of reach skip the upload and the new bounds.
        if (!changed) continue;
        mesh.SetVertices(vertices);
        mesh.RecalculateBounds();
    }
}

}  // namespace sv
