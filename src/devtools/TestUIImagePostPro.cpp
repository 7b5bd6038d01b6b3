/*
 * The garage viewer and its camera are looked up afresh on each call, so the controls do nothing
 * while there is no viewer. Update puts the current car into the viewer once and hands the
 * viewer's output to the raw image every frame. The camera switches of the first component write a
 * setting and then call UpdateResources.
 */
#include "devtools/TestUIImagePostPro.h"

#include <string>

#include "data/progress/PlayerStats.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "ui/Label.h"

namespace sv {
namespace {

GarageCamera* ViewerCamera() {
    GarageCarPreview* viewer = GarageCarPreview::Main();
    return viewer ? viewer->mainCamera() : nullptr;
}

// Flips the object's own active flag, whatever its parents' state; a null transform is ignored.
void Toggle(Transform* t) {
    if (t) t->gameObject().SetActive(!t->gameObject().ActiveSelf());
}

}  // namespace

void TestUIImagePostPro::Start() {
    // Runs one update straight away, so the image is set up from the start.
    Update();
}

void TestUIImagePostPro::Update() {
    GarageCarPreview* viewer = GarageCarPreview::Main();
    // Tried again each frame until both the viewer and a current car exist; the flag then stops
    // the car from being set up anew every frame.
    if (viewer && !_carShown) {
        if (CarStats* car = PlayerStats::instance().GetCurrentCarStats()) {
            viewer->Preview(car, nullptr, nullptr, false);
            _carShown = true;
        }
    }
    if (RawImage* raw = image.Get(); raw && viewer) viewer->ShowTextureOutput(*raw);
}

void TestUIImagePostPro::ToggleGarage() {
    if (GarageCarPreview* viewer = GarageCarPreview::Main()) Toggle(viewer->garageRoot.Get());
}

void TestUIImagePostPro::ToggleCar() {
    if (GarageCarPreview* viewer = GarageCarPreview::Main()) Toggle(viewer->carRoot());
}

void TestUIImagePostPro::TogglePostpro() {
    if (GarageCamera* camera = ViewerCamera()) {
        camera->enablePostpro = !camera->enablePostpro;
        // Called after the flag is changed, so the rebuild works from the new value.
        camera->UpdateResources();
    }
}

void TestUIImagePostPro::ToggleDownsampling() {
    if (GarageCamera* camera = ViewerCamera()) {
        // A two-way switch: None becomes X2, and every other ratio goes back to None.
        camera->qualityTextureDownsampling = camera->qualityTextureDownsampling == GarageCamera::DownsamplingRatio::None
                                                 ? GarageCamera::DownsamplingRatio::X2
                                                 : GarageCamera::DownsamplingRatio::None;
        camera->UpdateResources();
    }
}

void TestUIImagePostPro::NextAntialiasing() {
    GarageCamera* camera = ViewerCamera();
    if (!camera) return;
    // Doubles up to 8 and then starts over, so 4 becomes 8 and 8 becomes 1.
    camera->qualityAntialiasing = camera->qualityAntialiasing >= 8 ? 1 : camera->qualityAntialiasing * 2;
    camera->UpdateResources();
    if (Label* label = antialiasingLabel.Get()) label->SetText("AA " + std::to_string(camera->qualityAntialiasing));
}

// Takes the wanted state instead of flipping it, so repeating a call changes nothing.
void TestTogglePostpro::Toggle(bool on) {
    if (GarageCamera* camera = ViewerCamera()) camera->enablePostpro = on;
}

}  // namespace sv
