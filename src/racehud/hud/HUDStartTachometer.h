#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class HUDBar;
class Image;
class Label;
class Transform;
struct Sprite;

/// The dial shown on the grid while the player revs for the start: a needle and a curved bar over the rpm, three
/// coloured zones (good low, perfect, good high) and a guide that says whether to rev more or less.
class HUDStartTachometer : public Component {
public:
    float rpmPercentage = 0.0f;
    Ref<Image> imageNumbers;
    std::shared_ptr<Sprite> spriteNumbers7000;
    std::shared_ptr<Sprite> spriteNumbers8000;
    std::shared_ptr<Sprite> spriteNumbers9000;
    Ref<Transform> needleRoot;
    float needleMinAngle = 0.0f;   ///< Degrees at 0 rpm.
    float needleMaxAngle = 25.0f;  ///< Degrees at the dial's top rpm.
    Ref<Image> curvedBar;
    Ref<Image> curvedBright;
    float curvedBarMinFillAmount = 0.0f;
    float curvedBarMaxFillAmount = 1.0f;
    Ref<Label> text;
    Ref<Label> guide;
    Ref<HUDBar> bar;
    Ref<Image> imageFastStartGoodLow;
    Ref<Image> imageFastStartPerfect;
    Ref<Image> imageFastStartGoodHigh;
    Ref<Transform> gasPedalGlow;

    static constexpr float kRedLineDrop = 0.95f;  ///< Share of the shown rpm kept at each red-line bounce.
    static constexpr glm::vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};
    static constexpr glm::vec4 kIdleGrey{0.25f, 0.25f, 0.25f, 1.0f};

    float needleMinAngleRad() const { return needleMinAngle * 0.017453292f; }
    float needleMaxAngleRad() const { return needleMaxAngle * 0.017453292f; }
    float maxRPMGraphic() const { return _maxRPMGraphic; }
    float currentRPM() const { return _currentRPM; }
    bool isRedLineAnimation() const { return _isRedLineAnimation; }

    /// The dial's top rpm for an engine's maximum: 9000 above 8000, 8000 above 7000, else 7000.
    static float DialFor(float engineMaxRPM);
    void UpdatePercentageGraphics();

    void Start() override;
    void Update() override;

private:
    float NeedleAngle(float rpm) const;

    Ref<Car> _car;
    float _maxRPMGraphic = 7000.0f;
    float _currentRPM = 0.0f;
    bool _isRedLineAnimation = false;
};

}  // namespace sv
