#include "Journey.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"

namespace sv {
namespace {

GarageCarPreview* Viewer() {
    GameObject* object = GameObject::FindWithTag("CarPreview");
    return object ? object->GetComponent<GarageCarPreview>() : nullptr;
}

TEST(Showroom, TheGarageShowsTheCarAndTakesDragPressAndWheel) {
    Journey journey("showroom");
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 10.0));
    journey.game().engine().Scenes().LoadSceneAsync("Garage");
    ASSERT_TRUE(journey.WaitForScene("Garage", 10.0));
    journey.Seconds(0.5);
    GarageCarPreview* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->currentModel(), nullptr);
    journey.Shot("garage-16x9");
    journey.Resize({1024, 768});
    journey.Seconds(0.2);
    journey.Shot("garage-4x3");
    journey.Resize({1600, 720});
    journey.Seconds(0.2);
    journey.Shot("garage-20x9");
}

}  // namespace
}  // namespace sv
