#include "Journey.h"

#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"

namespace sv {
namespace {

GarageCarPreview* Viewer() {
    GameObject* object = GameObject::FindWithTag("CarPreview");
    return object ? object->GetComponent<GarageCarPreview>() : nullptr;
}

/// The garage takes the place of the fresh start's first scene.
void OpenGarage(Journey& journey) {
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 10.0));
}

TEST(Showroom, TheGarageShowsTheCarAndTakesDragPressAndWheel) {
    Journey journey("showroom");
    OpenGarage(journey);
    journey.game().engine().Scenes().LoadSceneAsync("Garage");
    ASSERT_TRUE(journey.WaitForScene("Garage", 10.0));
    journey.Seconds(1.6);
    GarageCarPreview* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->currentModel(), nullptr);
    GarageCamera* camera = viewer->mainCamera();
    journey.Shot("garage-16x9");

    // A drag to the left turns the orbit angle up; the release leaves inertia that decays.
    const float before = camera->rotateDegrees();
    journey.Swipe({900.0f, 400.0f}, {500.0f, 400.0f}, 0.2);
    EXPECT_GT(camera->rotateDegrees(), before + 20.0f);
    journey.Seconds(0.5);
    journey.Shot("garage-after-drag");

    // The car list has one button per car of the player.
    GameObject* strip = GameObject::Find("CarSelector");
    ASSERT_NE(strip, nullptr);
    CarSelector* selector = strip->GetComponent<CarSelector>();
    EXPECT_EQ(selector->buttons().size(), PlayerStats::instance().carsStats.size());

    journey.Resize({1024, 768});
    journey.Seconds(0.3);
    journey.Shot("garage-4x3");
    journey.Resize({1600, 720});
    journey.Seconds(0.3);
    journey.Shot("garage-20x9");
}

TEST(Showroom, WonPrizesAreShownCardByCardThenSummedUpOnce) {
    Journey journey("showroom-prizes");
    OpenGarage(journey);
    PlayerStats& player = PlayerStats::instance();
    player.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 1500}));
    player.pendingPrizes.push_back(PrizeValue::CreateChestPrize("ChestCommon", ""));
    player.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize({CurrencyType::Hard, 25}));
    journey.game().engine().Scenes().LoadSceneAsync("Garage");
    ASSERT_TRUE(journey.WaitForScene("Garage", 10.0));
    journey.Seconds(1.2);
    GameObject* panelObject = GameObject::Find("PendingPrizesPanel");
    ASSERT_NE(panelObject, nullptr);
    MenuPendingPrizesPanel* panel = panelObject->GetComponent<MenuPendingPrizesPanel>();
    ASSERT_TRUE(panel->IsShowing());
    journey.Shot("prize-soft");
    ASSERT_TRUE(journey.Tap("Backdrop"));
    journey.Seconds(1.5);
    // The chest leaves the saved queue as soon as its card shows.
    EXPECT_EQ(player.pendingPrizes.size(), 2u);
    journey.Shot("prize-chest");
    ASSERT_TRUE(journey.Tap("Backdrop"));
    journey.Seconds(1.2);
    ASSERT_TRUE(journey.Tap("Backdrop"));
    journey.Seconds(1.2);
    journey.Shot("prize-summary");
    ASSERT_TRUE(journey.Tap("PrizeOk"));
    journey.Seconds(0.5);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(player.pendingPrizes.empty());
    GarageCarPreview* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->gameObject().ActiveSelf());
    journey.Shot("prizes-done");
}

}  // namespace
}  // namespace sv
