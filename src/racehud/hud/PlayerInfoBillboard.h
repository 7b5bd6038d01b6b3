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
/// name with distance. One per car, created by the car under the HUD's billboard container. Far away it fades out,
/// and a billboard that would cover the one of a nearer car stacks above it, so that a pack ahead stays readable.
class PlayerInfoBillboard : public Component {
public:
    static constexpr float kHeightAboveCar = 0.5f;  ///< Units above the car's roof.
    static constexpr float kFarDistance = 100.0f;   ///< Units at which the billboard has its smallest scale.
    static constexpr float kFarScale = 0.5f;
    static constexpr float kNameFullScale = 0.8f;        ///< Scale from which name and flag are fully shown.
    static constexpr float kNameGoneScale = 0.7f;        ///< Scale below which they are gone.
    static constexpr float kFadeRate = 3.0f;             ///< Alpha per second toward the car's ghost opacity.
    static constexpr float kHideStartDistance = 120.0f;  ///< Units from which the billboard fades out ...
    static constexpr float kHideDistance = 160.0f;       ///< ... until it is gone.
    static constexpr float kStackGap = 4.0f;             ///< Screen pixels between stacked billboards.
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
    /// Moves the billboard up, above the placed billboards of nearer cars that it would cover.
    float StackAbove(glm::vec2 min, glm::vec2 size) const;

    Ref<Car> _car;
    bool _placed = false;    ///< Shown this frame (or the last, for a sibling that updates later).
    float _distance = 0.0f;  ///< Units from the local car, which decides who stacks above whom.
    glm::vec2 _screenMin{0.0f};
    glm::vec2 _screenMax{0.0f};
};

}  // namespace sv
