/*
 * Casts one vertical ray through a position and turns what it crosses on the road layer into probe
 * hits, each marked as road surface or terrain. The hits keep the order in which the raycast gave
 * them, and an empty list means that nothing usable was found.
 */
#include "race/car/RoadProbe.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "track/RoadSurface.h"
#include "track/RoadTerrainCollider.h"

namespace sv {

namespace {
constexpr float kProbeHeight = 1000.0f;  ///< Units above the car the ray starts.
// Twice the start height, so the ray reaches as far below the car as above: at height 50 it runs
// from 1050 down to -950.
constexpr float kProbeLength = 2000.0f;
constexpr const char* kRoadSurfaceLayer = "RoadSurface";
}  // namespace

std::vector<RoadProbeHit> ProbeRoad(glm::vec3 position) {
    std::vector<RoadProbeHit> hits;
    int layer = LayerMask::NameToLayer(kRoadSurfaceLayer);
    // A negative layer must not reach the shift below, which would be undefined.
    if (layer < 0) return hits;
    for (const RaycastHit& hit : Physics::RaycastAll(position + glm::vec3(0, kProbeHeight, 0), {0, -1, 0}, kProbeLength,
                                                     1u << layer)) {
        Collider* collider = hit.collider.Get();
        if (!collider) continue;
        RoadProbeHit probe;
        // A collider with both components counts as road surface, since terrain is tried second.
        if (RoadSurface* surface = collider->GetComponent<RoadSurface>()) {
            probe.isRoadSurface = true;
            probe.surfaceType = static_cast<int>(surface->surfaceType);
            probe.isSecondary = surface->isSecondarySurface;
            // A surface without a chunk is still reported, with the probe's chunk left as
            // constructed.
            if (RoadChunk* chunk = surface->chunk()) probe.chunk = *chunk;
        } else if (RoadTerrainCollider* terrain = collider->GetComponent<RoadTerrainCollider>()) {
            probe.isTerrain = true;
            probe.chunk = terrain->chunk;
        } else {
            continue;
        }
        hits.push_back(probe);
    }
    return hits;
}

}  // namespace sv
