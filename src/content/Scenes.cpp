/*
 * Passes one SceneManager to the register function of each content area in turn, so that scenes
 * can later be built by name; an area whose call is absent from this list gets no scene through
 * here.
 */
#include "content/Scenes.h"

#include "content/TrackScenes.h"
#include "content/app/AppScenes.h"
#include "content/devtools/ToolScenes.h"
#include "content/garage/GarageScene.h"
#include "content/garagescreen/GarageScreenScene.h"
#include "content/menu/MenuScene.h"
#include "content/race/RaceScene.h"
#include "content/shop/ShopShowcaseScene.h"
#include "engine/scene/SceneManager.h"

namespace sv {

void RegisterScenes(SceneManager& scenes) {
    RegisterAppScenes(scenes);
    RegisterTrackScenes(scenes);
    RegisterRaceScene(scenes);
    RegisterMenuScene(scenes);
    RegisterGarageScene(scenes);
    RegisterGarageScreenScene(scenes);
    RegisterShopShowcaseScene(scenes);
    RegisterToolScenes(scenes);
}

}  // namespace sv
