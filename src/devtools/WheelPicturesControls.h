#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class Camera;
class CarPreview;
class CarStats;
struct CarWheelData;
class CarWheelSceneSnapshot;
class Label;

/// The controls of the wheel picture scene: which set of wheels stands in front of the camera (one wheel of it,
/// the car's body hidden), the camera's angle round it, and the button that writes its picture. The view on
/// screen follows the picture camera.
class WheelPicturesControls : public Component {
public:
    static constexpr float kAngleStep = 45.0f;  ///< Degrees a press turns the camera round the wheel.
    static constexpr const char* kFolder = "Screenshots/Wheels/";

    Ref<CarPreview> carPreview;
    Ref<CarWheelSceneSnapshot> snapshot;
    Ref<Camera> pictureCamera;
    Ref<Camera> viewCamera;  ///< Draws to the screen from the picture camera's place.
    Ref<Label> setupLabel;

    void NextWheels();
    void TurnLeft();
    void TurnRight();
    /// Writes the picture of the wheels on show to `PicturePath()`.
    void Take();
    /// "Screenshots/Wheels/" + the wheels' ident + ".png"; empty while no wheels are on show.
    std::string PicturePath() const;
    const CarWheelData* shownWheels() const { return _shown; }

    void Start() override;
    void LateUpdate() override;

private:
    /// Every set of wheels of the player's cars, once each, with a car that wears it.
    std::vector<std::pair<CarStats*, const CarWheelData*>> WheelSets() const;
    void Show();

    int _index = 0;
    const CarWheelData* _shown = nullptr;  ///< Owned by the catalogue.
};

}  // namespace sv
