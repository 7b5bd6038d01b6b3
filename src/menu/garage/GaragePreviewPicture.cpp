#include "menu/garage/GaragePreviewPicture.h"

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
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
}

void GaragePreviewPicture::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &GaragePreviewPicture::OnCarSelect);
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
    preview->Preview(car, nullptr, nullptr, true);
}

void GaragePreviewPicture::LateUpdate() {
    RawImage* image = picture.Get();
    GarageCarPreview* preview = GarageCarPreview::Main();
    if (!image) return;
    if (!preview) {
        image->SetEnabled(false);
        return;
    }
    // The garage loads a frame after the menu: the first frame that sees the viewer shows the car.
    if (!preview->currentPreviewConfig()) ShowCurrentCar();
    std::shared_ptr<RenderTexture> output = preview->GetTextureOutput();
    if (image->texture != output) {
        image->texture = output;
        image->SetVerticesDirty();
    }
    image->SetEnabled(output != nullptr && preview->gameObject().ActiveInHierarchy());
}

}  // namespace sv
