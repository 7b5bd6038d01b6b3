#include "race/car/RoadProbe.h"
#include "engine/scene/GameObject.h"

#include "race/GameManager.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"

namespace sv {

// Until the road's surface colliders exist, the road under a point is found from the track's own geometry: the
// first chunk whose span holds the point, as a primary asphalt surface.
std::vector<RoadProbeHit> ProbeRoad(glm::vec3 position) {
    std::vector<RoadProbeHit> hits;
    GameManager* game = GameManager::Current();
    RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
    if (!track) return hits;
    for (const Ref<RoadSection>& sectionRef : track->Sections()) {
        RoadSection* section = sectionRef.Get();
        if (!section) continue;
        for (RoadChunk* chunk : section->GetAllChunks()) {
            glm::vec3 local = chunk->transform().InverseTransformPoint(position);
            float along = chunk->GetPercentageAtWorldPoint(position);
            float across = chunk->GetPerpendicularPercentageAtWorldPoint(position);
            bool inside = along > 0.0f && along < 1.0f && across <= 1.0f;
            if (chunk->IsStraight())
                inside = local.z >= 0.0f && local.z < chunk->Length() && std::abs(local.x) <= chunk->Width() * 0.5f;
            if (!inside) continue;
            RoadProbeHit hit;
            hit.chunk = *chunk;
            hit.isRoadSurface = true;
            hits.push_back(hit);
            return hits;
        }
    }
    return hits;
}

}  // namespace sv
