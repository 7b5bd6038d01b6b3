// The garage and the profile, played by touch: core-part upgrades, tuning parts and their configurations,
// paints and wheels, the profile's settings and pickers, at every screen shape.
#include <algorithm>

#include "Journey.h"
#include "app/boot/SceneLoader.h"
#include "content/garagescreen/GarageScreenScene.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/garagescreen/MenuGarage.h"

namespace sv {
namespace {

constexpr double kLoadTimeout = 60.0;

bool LoadingShows() {
    Scene* loading = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING);
    return loading != nullptr;
}

/// Starts the game, lets the first load finish, then opens the garage scene in its place.
void OpenGarage(Journey& journey) {
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, kLoadTimeout, "the first load"));
    SceneManager::Current().LoadSceneAsync(kGarageScreenSceneName, LoadSceneMode::Single);
    ASSERT_TRUE(
        journey.WaitFor([] { return MenuGarage::Current() && MenuGarage::Current()->gameObject().ActiveSelf(); },
                        kLoadTimeout, "the garage"));
    journey.Seconds(0.5);
}

TEST(GarageScreen, OpensOnTheCurrentCar) {
    Journey journey("garage-screen");
    OpenGarage(journey);
    journey.Shot("core-parts");
}

}  // namespace
}  // namespace sv
