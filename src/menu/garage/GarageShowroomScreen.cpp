/*
 * Runs the garage scene as a screen of its own. Start picks one car and passes it to ShowCar,
 * which sets the viewer's camera, has the car shown and fills the labels; LateUpdate then puts the
 * viewer's output into the picture each frame. Later changes reach ShowCar through the car select
 * event or the prize panel's callback. Start and LateUpdate both ask RunsByItself first and switch
 * the whole object off when it says no.
 */
#include "menu/garage/GarageShowroomScreen.h"

#include "app/boot/SceneLoader.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "menu/MenuManager.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "ui/Label.h"

namespace sv {

void GarageShowroomScreen::Start() {
    if (!RunsByItself()) {
        gameObject().SetActive(false);
        return;
    }
    PlayerStats& player = PlayerStats::instance();
    CarStats* car = player.GetCurrentCarStats();
    if (!car && !player.carsStats.empty()) car = player.carsStats.front().get();
    const InventoryData* inventory = InventoryData::instance();
    if (!car && inventory && !inventory->cars.empty()) {
        _standIn = std::make_shared<CarStats>(*inventory->cars.front());
        car = _standIn.get();
    }
    ShowCar(car);
    EventManager::Subscribe(&EventManager::onCarSelect, this, &GarageShowroomScreen::OnCarSelect);
    if (CarSelector* selector = carSelector.Get()) selector->PerformUnlockingCars();
    // What was won since the last visit is presented before the player acts.
    if (MenuPendingPrizesPanel* prizes = prizesPanel.Get(); prizes && !player.pendingPrizes.empty()) {
        // The callback can run after this screen is destroyed, so it holds a Ref and checks it
        // instead of capturing this.
        Ref<GarageShowroomScreen> self = *this;
        prizes->Show([self] {
            GarageShowroomScreen* screen = self.Get();
            if (screen) screen->ShowCar(PlayerStats::instance().GetCurrentCarStats());
        });
    }
}

bool GarageShowroomScreen::RunsByItself() {
    // Beside the menu the menu's panels show the viewer. The menu may come after the garage in the load queue,
    // so its scene and its controller are both asked.
    SceneManager& scenes = Engine::Current().Scenes();
    Scene* active = scenes.GetActiveScene();
    // Having no active scene does not rule the screen out; only an active scene with another name
    // does.
    if (active && active->name != kSceneName) return false;
    return !MenuManager::instance.Get() && !scenes.GetSceneByName(SceneLoader::SCENE_NAME_MENU);
}

void GarageShowroomScreen::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &GarageShowroomScreen::OnCarSelect);
}

void GarageShowroomScreen::OnCarSelect(const std::string& ident) {
    ShowCar(PlayerStats::instance().GetCarStatsByIdent(ident));
}

// A null car or a missing viewer leaves the picture and both labels as they were, so callers may
// pass a lookup's result unchecked.
void GarageShowroomScreen::ShowCar(CarStats* car) {
    GarageCarPreview* preview = carPreview.Get();
    if (!car || !preview) return;
    if (GarageCamera* camera = preview->mainCamera()) {
        camera->location = GarageCamera::Location::Garage;
        camera->lookAtOffsetType = GarageCamera::LookAtOffsetType::Normal;
    }
    preview->Preview(car, nullptr, nullptr, true);
    if (const CarData* data = car->GetCarData()) {
        if (Label* name = carNameLabel.Get()) name->SetText(data->GetFullModelName());
        if (Label* cls = carClassLabel.Get()) cls->SetText(data->carClass ? data->carClass->className : "");
    }
}

void GarageShowroomScreen::LateUpdate() {
    // Asked again each frame because the menu can appear after Start has passed. Nothing here
    // switches the object back on.
    if (!RunsByItself()) {
        gameObject().SetActive(false);
        return;
    }
    RawImage* image = picture.Get();
    GarageCarPreview* preview = carPreview.Get();
    if (!image || !preview) return;
    preview->ShowTextureOutput(*image);
}

}  // namespace sv
