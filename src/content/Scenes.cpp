#include "content/Scenes.h"

#include "content/TrackScenes.h"
#include "content/app/AppScenes.h"
#include "engine/scene/SceneManager.h"

namespace sv {

void RegisterScenes(SceneManager& scenes) {
    RegisterAppScenes(scenes);
    RegisterTrackScenes(scenes);
}

}  // namespace sv
