#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace sv {

class Button;
class CanvasAnimationInOutWrapper;
class CanvasGroup;
class Car;
class CarCamera;
class GameObject;
class HUDBoostButton;
class HUDCarOverlay;
class HUDCarTrick;
class HUDRoadSignal;
class PlayerInfoRacePosition;
class RectTransform;
class Transform;

/// The race HUD panel: the bars of gauges, the boost button, the trick label that follows the car, the car
/// overlay, the road signal, the position, the start tachometer, the pause button and the billboards over the
/// cars. The camera states switch its phases; the road and the car states write the meter texts.
class HUD : public Component {
public:
    Ref<HUDRoadSignal> roadSignal;
    Ref<HUDCarTrick> carTrick;
    Ref<HUDCarOverlay> carOverlay;
    Ref<PlayerInfoRacePosition> carRacePosition;
    Ref<CanvasGroup> carLowGripCanvasGroup;
    Ref<HUDBoostButton> boostButton;
    Ref<Transform> playerInfoBillboardContainer;
    Ref<Button> pauseButton;
    Ref<Transform> leftBar;
    Ref<Transform> topBar;
    Ref<Transform> bottomBar;
    /// The in and out animations of the start tachometer's dial, its background and the gas-pedal hint; each comes
    /// in with the countdown view and leaves at the race start.
    Ref<CanvasAnimationInOutWrapper> startTachometerAnimations;
    Ref<CanvasAnimationInOutWrapper> startTachometerBackgroundAnimations;
    Ref<CanvasAnimationInOutWrapper> startTachometerGasPedalAnimations;
    Ref<Transform> startTachometerGasPedalGlowWarning;  ///< Asks the player to hold the gas before the start.

    static constexpr float kTrickLabelAlpha = 0.75f;
    static constexpr float kTrickLabelFadeInSeconds = 0.3f;
    static constexpr float kTrickLabelFadeOutSeconds = 1.0f;
    static constexpr float kLowGripPulseSeconds = 0.5f;  ///< Each half of the pulse.

    void EnablePlayerInfoBillboards(bool enable);
    void ActivateStartTachometer();
    void DisableStartTachometer();
    void ShowRaceHUD();
    void EnableTextJumpMeter(bool enable);
    void EnableTextSkidMeter(bool enable);
    void UpdateTextJumpMeter(int distance);
    void UpdateTextSkidMeter(int distance);
    /// Places `target` over a world point: its anchored position becomes the point's viewport position relative to
    /// the canvas centre.
    void PlaceRectTransformInWorldSpace(RectTransform& target, glm::vec3 worldPosition, const CarCamera& rig);
    void StartLowGripSequence();
    void StopLowGripSequence();

    void OnPauseButtonPressed();
    void OnBoostButtonPressed();
    void OnResetButtonPressed();

    void Start() override;
    void LateUpdate() override;

private:
    void EnableTextMeter(bool enable, const char* titleKey);
    /// Background, dial and gas pedal, in the order they come in and go.
    std::array<CanvasAnimationInOutWrapper*, 3> StartTachometerWrappers() const;
    void UpdateTextMeter(int distance);
    Routine WatchGas();

    Ref<Car> _car;
    Ref<CarCamera> _carCamera;
    Ref<RectTransform> _canvasRect;
    Tween _lowGripSequence;
};

}  // namespace sv
