#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class CanvasGroup;
class Image;
class PlayerInfoRacePosition;
class RectTransform;
class Text;
class Transform;

/// Floats over an opponent ahead of the player with its name, flag and race position; it shrinks and drops the
/// name with distance. One per car, created by the car under the HUD's billboard container.
class PlayerInfoBillboard : public Component {
public:
    static constexpr float kHeightAboveCar = 0.5f;  ///< Units above the car's roof.
    static constexpr float kFarDistance = 100.0f;   ///< Units at which the billboard has its smallest scale.
    static constexpr float kFarScale = 0.5f;
    static constexpr float kNameFullScale = 0.8f;  ///< Scale from which name and flag are fully shown.
    static constexpr float kNameGoneScale = 0.7f;  ///< Scale below which they are gone.
    static constexpr float kFadeRate = 3.0f;       ///< Alpha per second toward the car's ghost opacity.
    static constexpr glm::vec4 kLocalNameColor{1.0f, 0.78f, 0.0f, 1.0f};

    Ref<Transform> root;  ///< Active only while the billboard shows.
    Ref<CanvasGroup> rootCanvasGroup;
    Ref<CanvasGroup> nameAndCountryCanvasGroup;
    Ref<Text> textPlayerName;
    Ref<Image> imagePlayerCountry;
    Ref<PlayerInfoRacePosition> racePosition;

    void SetCar(Car* car);
    Car* car() const;

    void Start() override;
    void LateUpdate() override;

private:
    Ref<Car> _car;
};

}  // namespace sv
