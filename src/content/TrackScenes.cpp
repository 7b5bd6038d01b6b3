/*
 * Turns the shipped track records into scenes: one builder is registered per track, and the road
 * is built only when its scene loads. Faulty track files end the function early, with an error
 * logged and nothing registered.
 */
#include "content/TrackScenes.h"

#include <string>

#include "app/audio/SoundBank.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "track/RoadTrack.h"
#include "track/TrackCatalogue.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"

namespace sv {

void RegisterTrackScenes(SceneManager& scenes) {
    std::shared_ptr<const TrackContent> content = TrackContent::Shipped();
    if (!content) {
        Log::Error("[TrackScenes] The track files have faults; no track scene is available");
        return;
    }
    if (TrackCatalogue::Current().chunks.empty()) TrackCatalogue::SetCurrent(content->catalogue);
    for (const TrackDescription& track : content->tracks) {
        std::string name = track.data->GetSceneName();
        // The copied shared pointer keeps the track content alive for as long as the builder is
        // registered, and the copied name finds the record again at load.
        scenes.Register(name, [content, name](Scene& scene) {
            const TrackDescription* description = content->FindTrack(name);
            if (!description) return;
            TrackBuilder builder(*content, *description);
            RoadTrack& track = builder.Build();
            SoundBank::Shipped().FillPickups(track.transform());
            SoundBank::Shipped().FillObstacles(track.transform());
            builder.ApplyEnvironment(scene);
        });
    }
}

}  // namespace sv
