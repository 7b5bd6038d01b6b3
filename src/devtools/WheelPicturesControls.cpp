/*
 * A wheel set is picked by a running index, put on a car in the preview and reduced to a single
 * visible wheel. The list of sets is built anew from the player's cars for each change, while the
 * chosen set is remembered for the label and the file name. Turning changes the snapshot's angle
 * and sets its camera up again. Each frame the on-screen camera copies the picture camera.
 */
#include "devtools/WheelPicturesControls.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "devtools/CarPreview.h"
#include "devtools/CarScreenshots.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "menu/garage/RenderToDisk.h"
#include "race/car/CarWheel.h"
#include "ui/Label.h"
#include "visuals/CarModel.h"

namespace sv {

std::vector<std::pair<CarStats*, const CarWheelData*>> WheelPicturesControls::WheelSets() const {
    std::vector<std::pair<CarStats*, const CarWheelData*>> sets;
    for (const auto& car : PlayerStats::instance().carsStats) {
        const CarData* data = car ? car->GetCarData() : nullptr;
        if (!data) continue;
        // Cars share wheel sets: each set is shown once, on the first car that wears it.
        for (const CarWheelData* wheels : data->wheels) {
            if (!wheels) continue;
            // Compared by ident and not by pointer, so two entries with the same ident count as
            // one set.
            const bool seen = std::any_of(sets.begin(), sets.end(),
                                          [&](const auto& set) { return set.second->ident == wheels->ident; });
            if (!seen) sets.emplace_back(car.get(), wheels);
        }
    }
    return sets;
}

void WheelPicturesControls::Start() {
    Show();
}

void WheelPicturesControls::Show() {
    CarPreview* preview = carPreview.Get();
    const auto sets = WheelSets();
    if (!preview || sets.empty()) return;
    // The index only grows, and the remainder wraps it round the list: with five sets, index 7
    // shows set 2. The check for an empty list has to come first, as a remainder by zero is
    // undefined.
    auto [car, wheels] = sets[static_cast<std::size_t>(_index) % sets.size()];
    preview->Preview(car, nullptr, wheels);
    _shown = wheels;
    // One wheel of the set stands for it: the body and the other wheels step aside. The front right one faces a
    // camera that looks from ahead and to the right.
    if (CarModel* model = preview->model()) model->gameObject().SetActive(false);
    // Makes sure that one wheel at most stays: the first front wheel with a positive local x. With
    // front wheels at x -0.8 and 0.8, the second is kept, and both rear wheels are hidden.
    bool kept = false;
    for (CarWheel* wheel : preview->gameObject().GetComponentsInChildren<CarWheel>(true)) {
        const bool keep = !kept && wheel->isFrontWheel && wheel->transform().LocalPosition().x > 0.0f;
        kept = kept || keep;
        wheel->gameObject().SetActive(keep);
    }
    if (CarWheelSceneSnapshot* shot = snapshot.Get()) shot->SetupCamera();
}

void WheelPicturesControls::NextWheels() {
    ++_index;
    Show();
}

void WheelPicturesControls::TurnLeft() {
    if (CarWheelSceneSnapshot* shot = snapshot.Get()) {
        // Eight presses of 45 degrees make a full circle. The camera is set up again after the
        // change so that it takes the new angle.
        shot->cameraAngle -= kAngleStep;
        shot->SetupCamera();
    }
}

void WheelPicturesControls::TurnRight() {
    if (CarWheelSceneSnapshot* shot = snapshot.Get()) {
        shot->cameraAngle += kAngleStep;
        shot->SetupCamera();
    }
}

std::string WheelPicturesControls::PicturePath() const {
    return _shown ? std::string(kFolder) + _shown->ident + ".png" : std::string();
}

void WheelPicturesControls::Take() {
    CarWheelSceneSnapshot* shot = snapshot.Get();
    RenderToDisk* writer = shot ? shot->renderToDisk.Get() : nullptr;
    const std::string path = PicturePath();
    // Without a writer or a wheel set on show nothing is written, and no folder is made either.
    if (!writer || path.empty()) return;
    std::error_code error;
    // The overload with an error code reports a failure there instead of throwing.
    std::filesystem::create_directories(kFolder, error);
    // The camera is set up again just before the shot, so the picture has the current angle.
    shot->SetupCamera();
    writer->TakeSnapshot(path);
}

// Runs after the frame's updates, so the view copies the place the picture camera has ended up in.
// The field of view is copied too, since position and rotation alone would not give the same
// framing.
void WheelPicturesControls::LateUpdate() {
    Camera* picture = pictureCamera.Get();
    Camera* view = viewCamera.Get();
    if (picture && view) {
        view->fieldOfView = picture->fieldOfView;
        view->transform().SetPosition(picture->transform().Position());
        view->transform().SetRotation(picture->transform().Rotation());
    }
    if (Label* label = setupLabel.Get()) {
        const CarWheelSceneSnapshot* shot = snapshot.Get();
        label->SetText(fmt::format("{}  {:.0f} deg", _shown ? _shown->ident : "", shot ? shot->cameraAngle : 0.0f));
    }
}

}  // namespace sv
