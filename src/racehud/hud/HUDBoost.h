#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace sv {

class AudioClip;
class Button;
class CanvasAnimation;
class CanvasGroup;
class Graphic;
class Car;
class HUDBar;
class Image;
class Label;
class UIParticles;

/// The nitro tank as a bar: it fills and empties with sparks at its end, whitens its end while the level moves,
/// dims while the nitro cannot be fired, flashes when it becomes available or full, and blinks while full.
class HUDBoost : public Component {
public:
    Ref<HUDBar> bar;
    float percentage = 0.0f;
    float timeToFill = 1.0f;
    float topRightOffsetLeft = 0.0f;   ///< Slant of the bar's end when empty.
    float topRightOffsetRight = 0.0f;  ///< ... and when full.
    /// Sparks at the bar's end: while the tank empties, and while it fills with the nitro available.
    Ref<UIParticles> particlesEmpty;
    Ref<UIParticles> particlesFill;
    Ref<Image> barFlash;
    Ref<Image> flash;
    Ref<Image> blink;
    float timeToFullWhiteEnd = 0.3f;  ///< Seconds for the white end to grow or shrink fully.
    float maxWhiteThreshold = 0.1f;
    float maxPureWhiteThreshold = 0.02f;
    float currentWhiteThreshold = 0.0f;
    float currentPureWhiteThreshold = 0.0f;

    static constexpr float kFlashSeconds = 0.35f;
    static constexpr float kBlinkSeconds = 0.4f;  ///< Each half of a blink.

    void Flash();
    void BarFlashEnded();
    void FlashEnded();
    void Blink(bool enable);
    bool isBlinking() const { return _blinking; }
    int flashCount() const { return _flashCount; }

    void Start() override;
    void Update() override;

private:
    void UpdateBar();

    Ref<Car> _car;
    float _target = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 0.0f;  ///< Seconds of boost in a full tank.
    bool _blinking = false;
    bool _wasDimmed = false;
    int _flashCount = 0;
    Tween _blinkTween;
};

/// The boost button: its fill shows the tank, and it is pressable only while the nitro can be fired.
class HUDBoostButton : public Component {
public:
    Ref<Image> fillImage;
    Ref<Graphic> emptyImage;  ///< Shown while the nitro cannot be fired.
    Ref<Graphic> fullImage;   ///< Shown while it can.
    Ref<Button> button;
    Ref<CanvasGroup> canvasGroup;
    Ref<Label> labelPercentage;
    Ref<CanvasAnimation> canvasAnimation;  ///< Runs only while the nitro can be fired.
    std::shared_ptr<AudioClip> audioClipBoostFull;

    static constexpr float kFullPulseScale = 1.3f;
    static constexpr float kFullPulseSeconds = 0.5f;
    static constexpr float kUnavailableAlpha = 0.5f;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void UpdateButton();

    Ref<Car> _car;
    glm::vec4 _fillImageColor{1.0f};
    int _previousNitroPerc = 0;
};

/// The boost overlay over the car: it fades up when the nitro can be fired and says so when the tank fills.
class HUDBoostOverlay : public Component {
public:
    Ref<HUDBar> bar;
    Ref<Label> readyLabel;
    Ref<Image> glowImage;
    Ref<CanvasGroup> rootCanvasGroup;
    std::shared_ptr<AudioClip> audioClipBoostFull;

    static constexpr float kReadyAlpha = 1.0f;
    static constexpr float kBoostingAlpha = 0.7f;
    static constexpr float kIdleAlpha = 0.25f;
    static constexpr float kFadeRate = 2.0f;  ///< Alpha per second.

    void Start() override;
    void LateUpdate() override;

private:
    Ref<Car> _car;
    int _previousNitroPerc = 0;
};

/// The tank's share of the car's capacity, 0..1; 0 for a tank of no capacity.
float BoostFraction(const Car& car);
/// Plays the full-tank sound on the interface's source and pulses the object's scale from 1.3 back to 1.
void PlayBoostFull(Component& widget, const std::shared_ptr<AudioClip>& clip);

}  // namespace sv
