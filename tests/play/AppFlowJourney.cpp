/*
 * Follows a fresh start from the first scene into the loading scene and out again, with a picture
 * at each stage.
 */
#include "Journey.h"

#include "app/boot/SceneLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace sv {
namespace {

bool LoadingShows() {
    Scene* loading = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING);
    return loading && loading->isLoaded;
}

TEST(AppFlow, FreshStartPassesThroughTheLoadingScreen) {
    Journey journey("app-flow");
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    journey.Shot("splash");
    // The loading scene must be seen to arrive first, or the later wait for it to leave would
    // succeed at once.
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 5.0, "the loading scene"));
    journey.Seconds(0.3);
    journey.Shot("loading-fade-in");
    journey.Seconds(1.0);
    journey.Shot("loading");
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 20.0, "the loading scene to leave"));
    journey.Shot("after-loading");
}

}  // namespace
}  // namespace sv
