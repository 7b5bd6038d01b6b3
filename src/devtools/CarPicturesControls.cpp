/*
 * Turns button presses of the picture scene into changes of a car, skin, angle or lens setting,
 * then has the picture camera aimed again. Car and skin changes run through one routine that
 * rebuilds the preview first and aims second, because the aim is measured from the bounds of the
 * built car. Late in each frame the screen camera copies the picture camera and the label shows
 * the current skin and setup name.
 */
#include "devtools/CarPicturesControls.h"

#include <cmath>

#include <fmt/format.h>

#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "devtools/CarPreview.h"
#include "devtools/CarScreenshots.h"
#include "engine/render/Camera.h"
#include "ui/Label.h"

namespace sv {

void CarPicturesControls::Start() {
    if (Camera* camera = pictureCamera.Get()) camera->fieldOfView = kFieldsOfView[_fov];
    Show();
}

// The counters grow without limit and are wrapped only here: with 3 cars, a count of 4 shows the
// car at index 1. The skin count wraps by the current car's own number of skins. A car without
// skins passes null, which leaves the choice to the preview.
void CarPicturesControls::Show() {
    const auto& cars = PlayerStats::instance().carsStats;
    CarPreview* preview = carPreview.Get();
    if (cars.empty() || !preview) return;
    CarStats& car = *cars[static_cast<std::size_t>(_car) % cars.size()];
    const CarData* data = car.GetCarData();
    const CarSkin* skin = nullptr;
    if (data && !data->skins.empty()) skin = data->skins[static_cast<std::size_t>(_skin) % data->skins.size()].get();
    preview->Preview(&car, skin, nullptr);
    if (CarScreenshots* shots = screenshots.Get()) shots->SetupCamera();
}

// The skin count restarts so that each newly chosen car begins with its first skin.
void CarPicturesControls::NextCar() {
    ++_car;
    _skin = 0;
    Show();
}

void CarPicturesControls::NextSkin() {
    ++_skin;
    Show();
}

void CarPicturesControls::YawLeft() {
    if (CarScreenshots* shots = screenshots.Get()) {
        // The added whole turn keeps the value positive, since fmod keeps the sign of its first
        // argument: from 0 the step gives 0.875, and from 0.125 it gives 1.0, which wraps to 0.
        shots->yaw = std::fmod(shots->yaw + 1.0f - kYawStep, 1.0f);
        shots->SetupCamera();
    }
}

void CarPicturesControls::YawRight() {
    if (CarScreenshots* shots = screenshots.Get()) {
        shots->yaw = std::fmod(shots->yaw + kYawStep, 1.0f);
        shots->SetupCamera();
    }
}

void CarPicturesControls::PitchUp() {
    if (CarScreenshots* shots = screenshots.Get()) {
        shots->pitch = std::min(kPitchLimit, shots->pitch + kPitchStep);
        shots->SetupCamera();
    }
}

void CarPicturesControls::PitchDown() {
    if (CarScreenshots* shots = screenshots.Get()) {
        shots->pitch = std::max(0.0f, shots->pitch - kPitchStep);
        shots->SetupCamera();
    }
}

void CarPicturesControls::NextFieldOfView() {
    // Steps through 30, 45, 60 and 75 degrees and wraps to 30; the starting index 1 means 45. The
    // camera must have its new angle before SetupCamera runs, because the distance is computed
    // from it.
    _fov = (_fov + 1) % static_cast<int>(std::size(kFieldsOfView));
    if (Camera* camera = pictureCamera.Get()) camera->fieldOfView = kFieldsOfView[_fov];
    if (CarScreenshots* shots = screenshots.Get()) shots->SetupCamera();
}

void CarPicturesControls::TakeFull() {
    if (CarScreenshots* shots = screenshots.Get()) {
        shots->SetupCamera();
        shots->FullScreenshot(true);
    }
}

void CarPicturesControls::TakeAllLayers() {
    if (CarScreenshots* shots = screenshots.Get()) shots->AllLayers();
}

void CarPicturesControls::LateUpdate() {
    Camera* picture = pictureCamera.Get();
    Camera* view = viewCamera.Get();
    if (picture && view) {
        view->fieldOfView = picture->fieldOfView;
        view->transform().SetPosition(picture->transform().Position());
        view->transform().SetRotation(picture->transform().Rotation());
    }
    CarScreenshots* shots = screenshots.Get();
    CarPreview* preview = carPreview.Get();
    // The label reads the preview's resolved configuration, so the skin shown is the one actually
    // chosen; without one, only the setup name appears.
    const CarPreview::PreviewConfig* config = preview ? preview->currentPreviewConfig() : nullptr;
    if (Label* label = setupLabel.Get(); label && shots) {
        label->SetText(
            fmt::format("{}  {}", config && config->skin ? config->skin->ident : "", shots->GetCameraSetupName()));
    }
}

}  // namespace sv
