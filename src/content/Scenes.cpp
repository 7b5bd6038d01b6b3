#include "content/Scenes.h"

#include "content/TrackScenes.h"
#include "content/app/AppScenes.h"
#include "content/garagescreen/GarageScreenScene.h"
#include "content/race/RaceScene.h"
#include "engine/scene/SceneManager.h"

namespace sv {

void RegisterScenes(SceneManager& scenes) {
    RegisterAppScenes(scenes);
    RegisterTrackScenes(scenes);
    RegisterRaceScene(scenes);
    RegisterGarageScreenScene(scenes);
}

}  // namespace sv
