#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class CanvasGroup;
class Image;
class RectTransform;
class UIParticles;

/// A recurring shine pulse: a glint image that scales or turns, or a particle trail running along a line; shines
/// chain through `triggerOnFinish`.
class MenuShine : public Component {
public:
    enum class AnimationType : int { Scale = 1, Rotation = 2, LineTrail = 3 };

    Ref<Image> scaleImage;
    Ref<Image> rotateImage;
    Ref<UIParticles> lineTrailParticles;
    AnimationType animationType = AnimationType::Scale;
    Ref<MenuShine> triggerOnFinish;
    bool autoTrigger = true;
    float delayBeforeFirstAnimation = 1.0f;  ///< Seconds; variances add a uniform value in [-v, +v].
    float delayVarianceBeforeFirstAnimation = 0.5f;
    float animationDuration = 0.5f;
    float animationDurationVariance = 0.0f;
    float delayBetweenAnimations = 5.5f;
    float delayVarianceBetweenAnimations = 1.5f;
    glm::vec3 startScale{0.5f, 4.0f, 1.0f};
    glm::vec3 midScale{1.0f, 1.0f, 1.0f};
    glm::vec3 endScale{8.0f, 0.0f, 1.0f};
    glm::vec3 startRotation{0.0f};
    glm::vec3 endRotation{0.0f};
    float particlesSize = 15.0f;
    bool isPositionRelativeToParent = false;
    glm::vec3 startPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    /// Set when the quality level hides particle trails: timing and chaining still run.
    bool _qualityPreventsLineTrailRender = false;

    void PerformAnimation();
    /// 0.002 s per unit from the start to the end position.
    float GetAnimationDurationForTrail() const;
    glm::vec3 GetPositionFromRelative(glm::vec3 relative) const;
    glm::vec3 GetRelativeFromPosition(glm::vec3 position) const;

    void Start() override;
    void OnDestroy() override;

private:
    glm::vec3 Resolve(glm::vec3 p) const { return isPositionRelativeToParent ? GetPositionFromRelative(p) : p; }
    Tween _sequence;
};

/// Keeps its shine's pause equal to the whole chain's length plus an extra delay.
class MenuShineAutoDelayCalculator : public Component {
public:
    float delayBetweenEndSequenceAndNext = 1.0f;

    MenuShine* menuShine() const { return _menuShine.Get(); }
    static std::string GetLoopErrorMessage(const MenuShine& lastInSequence, const MenuShine& looped, bool isLogMessage,
                                           const std::string& ownerName = {});

    void Awake() override;
    void Update() override;

private:
    Ref<MenuShine> _menuShine;
};

/// A clock icon shown for some seconds: its needles turn while it fades in, then it vanishes in a flash.
class Clock : public Component {
public:
    Ref<CanvasGroup> _canvasGroup;
    Ref<Image> _removeEffects;
    Ref<RectTransform> _longNeedle;
    Ref<RectTransform> _shortNeedle;
    float _shortNeedleRotationSpeed = -60.0f;  ///< Degrees per second; negative is clockwise.

    void ClockDuringSeconds(float seconds);
    void Update() override;

private:
    Tween _sequence;
    Tween _groupFade;
    Tween _flashFade;
};

/// A busy indicator: each chunk's alpha rises over `duration` and drops back, their starting alphas giving phases.
class Spinner : public Component {
public:
    int numChunks = 4;
    glm::vec2 chunkSize{20.0f, 100.0f};
    float chunkDistance = 50.0f;
    glm::vec4 chunkColor{1.0f};
    float duration = 1.0f;  ///< Seconds a cycle.
    std::vector<Ref<Image>> chunks;

    void Update(float delta);
    void Update() override;
};

}  // namespace sv
