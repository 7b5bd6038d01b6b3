#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Camera;
class CarStats;
class CarSkin;
class CarWheelData;
class RawImage;
class RenderTexture;
class Texture;
struct GarageViewer;

/// The garage's car on its turntable: the design record's car shown with the look of a skin and a set of wheels,
/// drawn by the stage camera into a texture that the garage screen lays under its interface. It also takes the
/// pictures of skins and wheels that the customise list shows.
class GarageStage : public Component {
public:
    static constexpr float kTurnDegreesPerSecond = 6.0f;
    static constexpr int kPictureWidth = 320;  ///< Pixels of a skin picture.
    static constexpr int kPictureHeight = 200;

    Ref<Camera> stageCamera;   ///< Draws the car into `output`.
    Ref<Camera> photoCamera;   ///< Takes item pictures on request.
    Ref<Transform> turntable;  ///< The car's parent; it turns slowly.
    std::shared_ptr<RenderTexture> output;
    Ref<RawImage> view;  ///< The screen's picture of the stage; follows the screen's size.

    /// Shows a car; a request equal to what is shown changes nothing.
    void Show(const CarStats& car, const CarSkin* skin, const CarWheelData* wheels);
    void Clear();
    /// The picture of a skin on the car (or, with no skin, of a wheel), made on first request.
    std::shared_ptr<Texture> Picture(const CarStats& car, const CarSkin* skin, const CarWheelData* wheels);
    /// The ident of the model look and wheel style shown now (for tests).
    const std::string& shownLook() const { return _shownLook; }

    /// The model look of a design skin: the visual library's livery for the car's model.
    static std::string LookOf(const std::string& carIdent, const CarSkin* skin);
    static std::string WheelStyleOf(const std::string& carIdent, const CarWheelData* wheels);

    void Update() override;
    void OnDestroy() override;

    /// Fills the garage's viewer hooks and the list's picture source from this stage.
    void Connect(GarageViewer& viewer);

private:
    GameObject* BuildCar(const std::string& look, const std::string& wheelStyle, Transform* parent);

    std::string _shownLook;
    Ref<GameObject> _car;
    std::map<std::string, std::shared_ptr<RenderTexture>> _pictures;
};

/// Builds the stage (lights, floor, cameras, turntable) in the scene being built.
GarageStage& BuildGarageStage(glm::ivec2 outputSize);
/// Builds only the picture booth's camera, for a scene whose car is shown by another viewer.
GarageStage& BuildGaragePictureBooth();

}  // namespace sv
