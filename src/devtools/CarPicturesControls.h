#pragma once

#include "engine/scene/Component.h"

namespace sv {

class Camera;
class CarPreview;
class CarScreenshots;
class Label;

/// The controls of the picture scene: which car and skin stand on the plane, the camera's yaw, pitch and field of
/// view, and the buttons that write the pictures. The view on screen follows the picture camera.
class CarPicturesControls : public Component {
public:
    static constexpr float kFieldsOfView[] = {30.0f, 45.0f, 60.0f, 75.0f};
    static constexpr float kYawStep = 0.125f;  ///< An eighth of a turn.
    static constexpr float kPitchStep = 0.1f;
    static constexpr float kPitchLimit = 1.0f;

    Ref<CarPreview> carPreview;
    Ref<CarScreenshots> screenshots;
    Ref<Camera> pictureCamera;
    Ref<Camera> viewCamera;  ///< Draws to the screen from the picture camera's place.
    Ref<Label> setupLabel;

    void NextCar();
    void NextSkin();
    void YawLeft();
    void YawRight();
    void PitchUp();
    void PitchDown();
    void NextFieldOfView();
    void TakeFull();
    void TakeAllLayers();

    void Start() override;
    void LateUpdate() override;

private:
    void Show();

    int _car = 0;
    int _skin = 0;
    int _fov = 1;
};

}  // namespace sv
