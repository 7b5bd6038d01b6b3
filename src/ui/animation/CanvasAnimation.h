#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/tween/AnimationCurve.h"
#include "ui/animation/EaseFunction.h"

namespace sv {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

/// The general animation of a UI element: five independent tracks (position, scale, rotation, alpha, colour), each
/// with its own duration, delay, loop and ease; a track is off while its duration is 0. When every track is done it
/// runs its finish actions (start another animation, activate, hide or destroy objects, notify). Runs on scaled time
/// unless `useUnscaledTime`. Settings are plain fields that callers may change between starts.
class CanvasAnimation : public Component {
public:
    using Ease = EaseFunction::tipoEase;

    // General.
    Event<> OnFinished;
    bool isActiveOnEnable = true;
    bool isActiveOnTheEndOfFrame = false;
    float activeOnEnableDelay = 0.0f;  ///< Seconds; only with isActiveOnTheEndOfFrame.
    bool isActive = true;
    bool useUnscaledTime = false;
    Ref<GameObject> target_manual;
    Ref<GameObject> _lastTarget;
    bool firstime = false;
    Ref<CanvasAnimation> activateCanvasOnFinish;
    Ref<GameObject> activateObjectOnFinish;
    Ref<GameObject> HideObjectOnFinish;
    Ref<GameObject> DestroyObjectOnFinish;
    Event<> eventOnFinish;
    std::string Commentary;
    Ref<RectTransform> myrect;
    Ref<Graphic> mygraphic;
    Ref<CanvasGroup> mycanvasgroup;

    // Position.
    float countertimePosition = 0.0f;
    bool isPositioning = false;
    float TimeAniPosition = 0.0f;
    float DelayTimeAniPosition = 0.0f;
    bool isLoopPosition = false;
    bool isOffsetPosition = true;
    Ease _tipoEasePosition = Ease::linear;
    AnimationCurve customCurvePosition = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve customCurvePositionX = AnimationCurve::Linear(0, 0, 1, 0);
    AnimationCurve customCurvePositionY = AnimationCurve::Linear(0, 0, 1, 0);
    AnimationCurve customCurvePositionZ = AnimationCurve::Linear(0, 0, 1, 0);
    glm::vec3 starting_position{0.0f};
    glm::vec3 initial_Position{0.0f};
    glm::vec3 target_Position{0.0f};

    // Scale.
    float countertimeScale = 0.0f;
    bool isScaling = false;
    float TimeAniScale = 0.0f;
    float DelayTimeAniScale = 0.0f;
    bool isLoopScale = false;
    Ease _tipoEase = Ease::linear;
    AnimationCurve customCurveScale = AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 initial_scale{1.0f};
    glm::vec3 target_scale{1.0f};

    // Rotation, Euler degrees.
    float countertimeRotation = 0.0f;
    bool isRotating = false;
    float TimeAniRotating = 0.0f;
    float DelayTimeAniRotating = 0.0f;
    bool isLoopRotation = false;
    Ease _tipoEaseRotating = Ease::linear;
    AnimationCurve customCurveRotation = AnimationCurve::Linear(0, 0, 1, 1);
    bool isSlerp = true;
    glm::vec3 initial_rotation{1.0f};
    glm::vec3 target_rotation{1.0f};

    // Alpha.
    float countertimeAlpha = 0.0f;
    bool isAlphing = false;
    float TimeAniAlphaFinal = 0.0f;
    float TimeAniAlpha = 0.0f;
    float TimeAniAlpha_AmplitudDesviacion = 0.0f;
    float DelayTimeAniAlphaFinal = 0.0f;
    float DelayTimeAniAlpha = 0.0f;
    float DelayTimeAniAlpha_AmplitudDesviacion = 0.0f;
    bool AffectCanvasGroup = false;
    bool isLoopAlpha = false;
    bool isLoopAlphaPingPong = true;
    Ease _tipoEaseAlpha = Ease::linear;
    AnimationCurve customCurveAlpha = AnimationCurve::Linear(0, 0, 1, 1);
    float initial_Alpha = 0.0f;
    float target_Alpha = 1.0f;

    // Colour (red, green and blue; the alpha is kept).
    float countertimeColor = 0.0f;
    bool isColoring = false;
    float TimeAniColor = 0.0f;
    float DelayTimeAniColor = 0.0f;
    bool isLoopColor = false;
    Ease _tipoEaseColor = Ease::linear;
    AnimationCurve customCurveColor = AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec4 initial_color{1.0f};
    glm::vec4 target_color{1.0f};

    /// Arms every track with a positive duration and applies its start value; the fraction advances the position,
    /// scale and alpha clocks.
    void Starting(float PorcentageToStart = 0.0f);
    /// Activates the own object, then Starting.
    void StartingAndShow(float PorcentageToStart);
    /// A restart from the beginning.
    void Play() { StartingAndShow(0.0f); }
    void Pause() { isActive = false; }
    /// Jumps every running track to its end and finishes, when nothing loops.
    void Finish();
    void InitializeTarget();
    void InitializePrivateFields();
    void CheckDelayAndStart();
    void UpdateAnimation(float dt);
    void FinishedAnimation();

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine DelayedStart();
    void ApplyAlpha(float alpha);
    void ApplyColor(glm::vec3 rgb);
    static constexpr float kFinishClock = 99999.0f;
};

/// The in and the out animation of one element.
class CanvasAnimationInOutWrapper : public Component {
public:
    Ref<CanvasAnimation> inAnimation;
    Ref<CanvasAnimation> outAnimation;

    /// Starts the in animation unless the pair animates (then only when forced).
    void Play(bool forceRestart);
    bool IsAnimating() const;
};

}  // namespace sv
