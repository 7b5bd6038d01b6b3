#include "menu/garage/GaragePreviewPicture.h"

#include <algorithm>
#include <limits>

#include "app/services/ads/AdBannerManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCarHandler.h"
#include "menu/garage/GarageCarPreview.h"

namespace sv {

namespace {

/// The snapshots are checked once per run: a car bought or refitted later takes its own.
bool g_snapshotsChecked = false;

/// The share of the picture's height, from its bottom, that the menu's opaque backdrop behind the banner hides, or the
/// banner's own strip over it (the backdrop is left undrawn there): the strip when it runs across the whole width.
float HiddenByBanner(const RawImage& image) {
    const AdBannerManager* ads = AdBannerManager::instance.Get();
    if (!ads || !ads->bannerBackgroundIsShown()) return 0.0f;
    const auto* rect = dynamic_cast<const RectTransform*>(&image.transform());
    if (!rect) return 0.0f;
    // An overlay canvas' world units are the screen's pixels.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : rect->WorldCorners()) {
        low = glm::min(low, glm::vec2(corner));
        high = glm::max(high, glm::vec2(corner));
    }
    const BannerPixelRect strip =
        AdBannerManager::GetBannerPixelRect(BannerSizeType::Adaptive, BannerPositionType::Bottom);
    if (high.y <= low.y || float(strip.x) > low.x || float(strip.x + strip.width) < high.x) return 0.0f;
    return std::clamp((float(strip.y + strip.height) - low.y) / (high.y - low.y), 0.0f, 1.0f);
}

constexpr float kWideAspect = 16.0f / 9.0f;
constexpr float kNarrowAspect = 4.0f / 3.0f;

float ScreenAspect() {
    return Screen::Height() > 0 ? float(Screen::Width()) / float(Screen::Height()) : kWideAspect;
}

}  // namespace

float GaragePreviewPicture::FieldOfViewScale() const {
    const float narrowing = std::clamp((kWideAspect - ScreenAspect()) / (kWideAspect - kNarrowAspect), 0.0f, 1.0f);
    return 1.0f + (narrowFieldOfViewScale - 1.0f) * narrowing;
}

void GaragePreviewPicture::OnEnable() {
    EventManager::Subscribe(&EventManager::onCarSelect, this, &GaragePreviewPicture::OnCarSelect);
    ShowCurrentCar();
    // Each panel opens on the car's front three-quarter, whole in the frame (LateUpdate frames it).
    _framed = false;
}

void GaragePreviewPicture::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &GaragePreviewPicture::OnCarSelect);
    // Whoever borrows the viewer next frames the car at its own distance and sees the whole picture.
    if (GarageCarPreview* preview = GarageCarPreview::Main()) {
        preview->frameDistanceScale = 1.0f;
        if (GarageCamera* camera = preview->mainCamera()) {
            camera->SetHiddenBelow(0.0f);
            camera->fieldOfViewScale = 1.0f;
        }
    }
}

void GaragePreviewPicture::ResetProcessState() {
    g_snapshotsChecked = false;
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
        camera->fieldOfViewScale = FieldOfViewScale();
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
    // A window that changes shape frames the car again for its new room.
    const bool reshaped = _framed && ScreenAspect() != _framedAspect;
    if ((!preview->currentPreviewConfig() || !_framed || borrowed || reshaped) &&
        !(garageScreen && garageScreen->ActiveSelf())) {
        ShowCurrentCar();
        preview->FrameCar();
        _framed = true;
        _framedAspect = ScreenAspect();
    }
    preview->ShowTextureOutput(*image, HiddenByBanner(*image));
    image->SetEnabled(image->texture != nullptr && preview->gameObject().ActiveInHierarchy());
}

}  // namespace sv
