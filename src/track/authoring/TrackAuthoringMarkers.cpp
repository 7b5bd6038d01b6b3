/*
 * Looks up the RoadTrack beside the bake settings afresh on each call, without caching it.
 */
#include "track/authoring/TrackAuthoringMarkers.h"

#include "engine/scene/GameObject.h"
#include "track/RoadTrack.h"

namespace sv {

RoadTrack* RoadTrackAmbientOcclusion::GetRoadTrack() const {
    return GetComponent<RoadTrack>();
}

}  // namespace sv
