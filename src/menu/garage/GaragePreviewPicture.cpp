#include "menu/garage/GaragePreviewPicture.h"

#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCarHandler.h"
#include "menu/garage/GarageCarPreview.h"

namespace sv {

namespace {

/// The snapshots are checked once per run: a car bought or refitted later takes its own.
bool g_snapshotsChecked = false;

}  // namespace

void GaragePreviewPicture::OnEnable() {
    EventManager::Subscribe(&EventManager::onCarSelect, this, &GaragePreviewPicture::OnCarSelect);
    ShowCurrentCar();
    // Each panel opens on the car's front three-quarter, whole in the frame (LateUpdate frames it).
    _framed = false;
}

void GaragePreviewPicture::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &GaragePreviewPicture::OnCarSelect);
    // Whoever borrows the viewer next frames the car at its own distance.
    if (GarageCarPreview* preview = GarageCarPreview::Main()) preview->frameDistanceScale = 1.0f;
}

void GaragePreviewPicture::OnCarSelect(const std::string& /*ident*/) {
    ShowCurrentCar();
}

void GaragePreviewPicture::ShowCurrentCar() {
    GarageCarPreview* preview = GarageCarPreview::Main();
    if (!preview) return;
    if (GarageCarHandler* touch = handler.Get(); touch && !touch->carPreview.Get()) touch->carPreview = *preview;
    if (!g_snapshotsChecked) {
        g_snapshotsChecked = true;
        preview->EnsureAllSnapshotsExist(false);
    }
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (!car) return;
    if (GarageCamera* camera = preview->mainCamera()) {
        camera->location = GarageCamera::Location::Garage;
        camera->lookAtOffsetType = lookAt;
    }
    preview->frameDistanceScale = frameDistanceScale;
    // The fitted paint and wheels: the viewer keeps the car it already shows instead of building it again.
    const CarData* data = car->GetCarData();
    const CarSkin* skin = data ? data->GetSkinBySkinIdent(car->selectedSkinIdent, true) : nullptr;
    const CarWheelData* wheels = data ? data->GetWheelDataByWheelIdent(car->selectedWheelsIdent, skin, true) : nullptr;
    preview->Preview(car, skin, wheels, true);
}

void GaragePreviewPicture::LateUpdate() {
    RawImage* image = picture.Get();
    GarageCarPreview* preview = GarageCarPreview::Main();
    if (!image) return;
    if (!preview) {
        image->SetEnabled(false);
        return;
    }
    // The garage loads a frame after the menu, and a prize card borrows the viewer and leaves its camera where its
    // show ended: whenever the picture finds the viewer not set for it, it shows the current car, framed. The
    // garage screen, open over the panel, steers the viewer itself.
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* garageScreen = menu ? menu->garage.Get() : nullptr;
    const GarageCamera* camera = preview->mainCamera();
    const bool borrowed = camera && camera->location != GarageCamera::Location::Garage;
    if ((!preview->currentPreviewConfig() || !_framed || borrowed) && !(garageScreen && garageScreen->ActiveSelf())) {
        ShowCurrentCar();
        preview->FrameCar();
        _framed = true;
    }
    preview->ShowTextureOutput(*image);
    image->SetEnabled(image->texture != nullptr && preview->gameObject().ActiveInHierarchy());
}

}  // namespace sv
