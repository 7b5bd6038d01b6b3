/*
 * Sends one vertical ray through the road layer and sorts each collider hit into road surface or
 * terrain by the component found with it.
 */
#include "race/car/RoadProbe.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "track/RoadChunk.h"
#include "track/RoadLayers.h"
#include "track/RoadSurface.h"

namespace sv {

namespace {
// Half of the 2000 units lie below the position, so road is found over the car as well as under
// it.
constexpr float kProbeHeight = 1000.0f;  ///< Units above the car where the ray starts.
constexpr float kProbeLength = 2000.0f;
}  // namespace

std::vector<RoadProbeHit> ProbeRoad(glm::vec3 position) {
    std::vector<RoadProbeHit> hits;
    for (const RaycastHit& hit :
         Physics::RaycastAll(position + glm::vec3(0.0f, kProbeHeight, 0.0f), {0.0f, -1.0f, 0.0f}, kProbeLength,
                             layers::Mask(layers::kRoadSurface))) {
        Collider* collider = hit.collider.Get();
        if (!collider) continue;
        RoadProbeHit probe;
        if (RoadSurface* surface = collider->GetComponent<RoadSurface>()) {
            probe.isRoadSurface = true;
            probe.surfaceType = static_cast<int>(surface->surfaceType);
            probe.isSecondary = surface->isSecondarySurface;
            // A surface without a chunk is still reported, with the probe's chunk left empty.
            if (RoadChunk* chunk = surface->chunk()) probe.chunk = *chunk;
        } else if (RoadTerrainCollider* terrain = collider->GetComponent<RoadTerrainCollider>()) {
            probe.isTerrain = true;
            probe.chunk = terrain->chunk;
        } else {
            // Colliders with neither component are skipped, so the list can be empty even when the
            // ray hit something.
            continue;
        }
        hits.push_back(probe);
    }
    return hits;
}

}  // namespace sv
