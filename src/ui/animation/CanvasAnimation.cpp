/*
 * Animates a target's position, scale, rotation, alpha and colour as five independent channels,
 * each with its own clock, delay, duration and loop flag. Starting writes the initial values of
 * the channels whose duration is above 0 and sets isActive; Update then advances them until none
 * is running, and FinishedAnimation triggers the follow-ups. InitializeTarget has to resolve the
 * target's components before that, because a channel without its component runs its clock but
 * changes nothing. The wrapper at the end treats a pair of such animations as one.
 */
#include "ui/animation/CanvasAnimation.h"

#include <cmath>

#include "engine/math/Quaternions.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sv {
namespace {

constexpr float kApproximatelyZero = 1e-6f;

// A RectTransform is placed through its anchored setter, any other transform by its plain local
// position.
void SetLocal(Transform& t, glm::vec3 p) {
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
        rt->SetLocalPositionAnchored(p);
    } else {
        t.SetLocalPosition(p);
    }
}

}  // namespace

void CanvasAnimation::InitializePrivateFields() {
    firstime = false;
    // Forgetting the last target makes the next InitializeTarget resolve the components and the
    // starting position again, even for the same object.
    _lastTarget.Reset();
    countertimePosition = countertimeScale = countertimeRotation = countertimeAlpha = countertimeColor = 0.0f;
    isPositioning = isScaling = isRotating = isAlphing = isColoring = false;
    TimeAniAlphaFinal = 0.0f;
    DelayTimeAniAlphaFinal = 0.0f;
}

void CanvasAnimation::InitializeTarget() {
    GameObject* target = target_manual.Get();
    if (!target) target = &gameObject();
    // Leaving early for an unchanged target also keeps the first starting_position. Reading it
    // again after an offset move would add the offset on top of an already shifted position.
    if (target == _lastTarget.Get()) return;
    _lastTarget = Ref<GameObject>(target);
    auto* rt = dynamic_cast<RectTransform*>(&target->transform());
    myrect = Ref<RectTransform>(rt);
    mygraphic = Ref<Graphic>(target->GetComponent<Graphic>());
    mycanvasgroup = Ref<CanvasGroup>(target->GetComponent<CanvasGroup>());
    if (rt) starting_position = rt->LocalPosition();
}

void CanvasAnimation::Start() {
    InitializeTarget();
    // Before the first start, isActive acts as the setting that plays the animation on Start.
    // Despite its name, firstime is false until Start has run and true afterwards.
    if (isActive && !firstime) CheckDelayAndStart();
    firstime = true;
}

void CanvasAnimation::OnEnable() {
    // An enable that comes before Start is skipped, which leaves the first play to Start; this
    // branch serves later enables.
    if (isActiveOnEnable && firstime) {
        InitializeTarget();
        CheckDelayAndStart();
    }
}

void CanvasAnimation::Update() {
    UpdateAnimation(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void CanvasAnimation::CheckDelayAndStart() {
    // activeOnEnableDelay matters only on the routine path; without isActiveOnTheEndOfFrame the
    // animation starts at once, whatever the delay.
    if (isActiveOnTheEndOfFrame) {
        StartRoutine(DelayedStart());
    } else {
        Starting(0.0f);
    }
}

Routine CanvasAnimation::DelayedStart() {
    if (activeOnEnableDelay > 0.0f) {
        // The wait follows the same choice of clock as Update, so a time scale of 0 holds up both
        // the delay and the animation, or neither.
        if (useUnscaledTime) {
            co_await WaitRealSeconds{activeOnEnableDelay};
        } else {
            co_await WaitSeconds{activeOnEnableDelay};
        }
    } else {
        co_await EndOfFrame{};
    }
    Starting(0.0f);
}

void CanvasAnimation::ApplyAlpha(float alpha) {
    // With AffectCanvasGroup set and no group on the target, nothing is written; there is no
    // fallback to the graphic.
    if (AffectCanvasGroup) {
        if (CanvasGroup* g = mycanvasgroup.Get()) g->alpha = alpha;
    } else if (Graphic* g = mygraphic.Get()) {
        g->SetAlpha(alpha);
    }
}

void CanvasAnimation::ApplyColor(glm::vec3 rgb) {
    // The graphic's current alpha is kept, so the colour and alpha channels can run at the same
    // time without overwriting each other.
    if (Graphic* g = mygraphic.Get()) g->SetColor({rgb.x, rgb.y, rgb.z, g->color.w});
}

// p is the fraction of the duration at which the position, scale and alpha clocks begin; rotation
// and colour begin at 0 whatever p is. The clock also has to cover the delay: with a duration of
// 2, a delay of 1 and p = 0.5, the clock starts at 1, just where the movement begins.
void CanvasAnimation::Starting(float p) {
    if (TimeAniPosition > 0.0f) {
        isPositioning = true;
        countertimePosition = TimeAniPosition * p;
        if (RectTransform* rt = myrect.Get()) {
            glm::vec3 v = _tipoEasePosition == Ease::customValues
                              ? glm::vec3(customCurvePositionX.Evaluate(countertimePosition),
                                          customCurvePositionY.Evaluate(countertimePosition),
                                          customCurvePositionZ.Evaluate(countertimePosition))
                              : initial_Position;
            if (isOffsetPosition) v += starting_position;
            SetLocal(*rt, v);
        }
    }
    if (TimeAniScale > 0.0f) {
        isScaling = true;
        countertimeScale = TimeAniScale * p;
        if (RectTransform* rt = myrect.Get()) rt->SetLocalScale(initial_scale);
    }
    if (TimeAniRotating > 0.0f) {
        isRotating = true;
        countertimeRotation = 0.0f;
        if (RectTransform* rt = myrect.Get()) {
            glm::vec3 angles = _tipoEaseRotating == Ease::custom ? initial_rotation * customCurveRotation.Evaluate(0.0f)
                                                                 : initial_rotation;
            rt->SetLocalEulerAngles(angles);
        }
    }
    // The random variation goes into the Final copies, so the configured times stay as they are
    // and variations do not add up over restarts. A duration of 1 with a deviation of 0.2 runs for
    // 0.8 to 1.2 seconds.
    TimeAniAlphaFinal = TimeAniAlpha;
    DelayTimeAniAlphaFinal = DelayTimeAniAlpha;
    if (TimeAniAlpha > 0.0f) {
        isAlphing = true;
        if (std::abs(TimeAniAlpha_AmplitudDesviacion) > kApproximatelyZero) {
            TimeAniAlphaFinal += Random::Range(-TimeAniAlpha_AmplitudDesviacion, TimeAniAlpha_AmplitudDesviacion);
        }
        if (std::abs(DelayTimeAniAlpha) > kApproximatelyZero) {
            DelayTimeAniAlphaFinal +=
                Random::Range(-DelayTimeAniAlpha_AmplitudDesviacion, DelayTimeAniAlpha_AmplitudDesviacion);
        }
        countertimeAlpha = TimeAniAlpha * p;
        float a = initial_Alpha;
        // A custom curve scales the initial alpha, while customValues takes the curve's value as
        // the alpha itself. With an initial alpha of 0.5 and a curve value of 0.4, the first gives
        // 0.2 and the second 0.4.
        if (_tipoEaseAlpha == Ease::custom) a = initial_Alpha * customCurveAlpha.Evaluate(countertimeAlpha);
        if (_tipoEaseAlpha == Ease::customValues) a = customCurveAlpha.Evaluate(countertimeAlpha);
        ApplyAlpha(a);
    }
    if (TimeAniColor > 0.0f) {
        isColoring = true;
        countertimeColor = 0.0f;
        glm::vec3 c(initial_color);
        if (_tipoEaseColor == Ease::custom) c *= customCurveColor.Evaluate(0.0f);
        ApplyColor(c);
    }
    isActive = true;
}

void CanvasAnimation::StartingAndShow(float p) {
    // Activation comes first so that the clocks set by Starting(p) replace those of a start made
    // while the object is being enabled.
    gameObject().SetActive(true);
    Starting(p);
}

void CanvasAnimation::Finish() {
    // The clocks jump ahead and a step of zero length then takes each running channel through its
    // own end branch. This needs kFinishClock to be at least the delay plus the duration. A
    // looping channel only begins another pass, so the animation stays active.
    countertimePosition = countertimeScale = countertimeRotation = countertimeAlpha = countertimeColor = kFinishClock;
    UpdateAnimation(0.0f);
}

void CanvasAnimation::UpdateAnimation(float dt) {
    if (!isActive) return;
    RectTransform* rt = myrect.Get();
    if (isPositioning) {
        countertimePosition += dt;
        if (countertimePosition >= DelayTimeAniPosition) {
            // t is the progress after the delay: a clock of 2 with a delay of 1 and a duration of
            // 2 gives 0.5. Starting sets isPositioning only for a duration above 0, which this
            // division relies on.
            const float t = (countertimePosition - DelayTimeAniPosition) / TimeAniPosition;
            const float v = EaseFunction::EaseValue(_tipoEasePosition, t, &customCurvePosition);
            const bool values = _tipoEasePosition == Ease::customValues;
            // With customValues the three curves give the coordinates directly; otherwise the
            // eased v blends from the initial to the target position. The starting position is
            // added in both cases when offsets are on.
            auto valueAt = [&](float tt) {
                glm::vec3 p = values ? glm::vec3(customCurvePositionX.Evaluate(tt), customCurvePositionY.Evaluate(tt),
                                                 customCurvePositionZ.Evaluate(tt))
                                     : initial_Position + (target_Position - initial_Position) * v;
                return isOffsetPosition ? p + starting_position : p;
            };
            if (t < 1.0f) {
                if (rt) SetLocal(*rt, valueAt(t));
            } else if (isLoopPosition && !values) {
                // Setting the clock to 0 makes the delay run again before each pass, with the
                // target resting at its starting position meanwhile. A customValues position does
                // not get here and ends after one pass even with the loop flag set.
                countertimePosition = 0.0f;
                if (rt) SetLocal(*rt, starting_position);
            } else {
                isPositioning = false;
                if (rt)
                    SetLocal(*rt, values ? valueAt(t)
                                         : (isOffsetPosition ? target_Position + starting_position : target_Position));
            }
        }
    }
    if (isScaling) {
        countertimeScale += dt;
        if (countertimeScale >= DelayTimeAniScale) {
            const float t = (countertimeScale - DelayTimeAniScale) / TimeAniScale;
            const float v = EaseFunction::EaseValue(_tipoEase, t, &customCurveScale);
            if (t < 1.0f) {
                if (rt) rt->SetLocalScale(initial_scale + (target_scale - initial_scale) * v);
            } else if (isLoopScale) {
                // Nothing is written here, so the scale keeps its last value until the delay has
                // passed again.
                countertimeScale = 0.0f;
            } else {
                isScaling = false;
                // Frames seldom land exactly on t = 1, so the target is written outright instead
                // of being left at the last eased value.
                if (rt) rt->SetLocalScale(target_scale);
            }
        }
    }
    if (isRotating) {
        countertimeRotation += dt;
        if (countertimeRotation >= DelayTimeAniRotating) {
            const float t = (countertimeRotation - DelayTimeAniRotating) / TimeAniRotating;
            const float v = EaseFunction::EaseValue(_tipoEaseRotating, t, &customCurveRotation);
            if (t < 1.0f) {
                if (rt) {
                    // The two modes differ for large angles. Slerp takes the shortest way between
                    // two orientations, so 0 to 360 degrees does not turn at all, while blending
                    // the Euler angles makes the full turn.
                    if (isSlerp) {
                        rt->SetLocalRotation(
                            glm::slerp(EulerToQuat(initial_rotation), EulerToQuat(target_rotation), v));
                    } else {
                        rt->SetLocalRotation(EulerToQuat(initial_rotation + (target_rotation - initial_rotation) * v));
                    }
                }
            } else if (isLoopRotation) {
                countertimeRotation = 0.0f;
            } else {
                isRotating = false;
                if (rt) rt->SetLocalEulerAngles(target_rotation);
            }
        }
    }
    if (isAlphing) {
        countertimeAlpha += dt;
        // Alpha runs on the varied Final times drawn in Starting; loops reuse them, so each pass
        // has the same length.
        if (countertimeAlpha >= DelayTimeAniAlphaFinal) {
            const float t = (countertimeAlpha - DelayTimeAniAlphaFinal) / TimeAniAlphaFinal;
            const float v = EaseFunction::EaseValue(_tipoEaseAlpha, t, &customCurveAlpha);
            if (t < 1.0f) {
                ApplyAlpha(_tipoEaseAlpha == Ease::customValues ? v
                                                                : initial_Alpha + (target_Alpha - initial_Alpha) * v);
            } else if (isLoopAlpha) {
                countertimeAlpha = 0.0f;
                if (_tipoEaseAlpha == Ease::customValues) {
                    initial_Alpha = customCurveAlpha.Evaluate(0.0f);
                    target_Alpha = customCurveAlpha.Evaluate(1.0f);
                }
                // Exchanging the ends makes a fade from 0 to 1 run back from 1 to 0 on the next
                // pass. The fields themselves change, so a later Starting begins with whichever
                // order the last pass left.
                if (isLoopAlphaPingPong) std::swap(initial_Alpha, target_Alpha);
            } else {
                isAlphing = false;
                float end = target_Alpha;
                if (_tipoEaseAlpha == Ease::custom) end = target_Alpha * customCurveAlpha.Evaluate(1.0f);
                if (_tipoEaseAlpha == Ease::customValues) end = customCurveAlpha.Evaluate(1.0f);
                ApplyAlpha(end);
            }
        }
    }
    if (isColoring) {
        countertimeColor += dt;
        if (countertimeColor >= DelayTimeAniColor) {
            const float t = (countertimeColor - DelayTimeAniColor) / TimeAniColor;
            const float v = EaseFunction::EaseValue(_tipoEaseColor, t, &customCurveColor);
            if (t < 1.0f) {
                ApplyColor(glm::vec3(initial_color) + (glm::vec3(target_color) - glm::vec3(initial_color)) * v);
            } else if (isLoopColor) {
                countertimeColor = 0.0f;
            } else {
                isColoring = false;
                ApplyColor(glm::vec3(target_color));
            }
        }
    }
    // A looping channel keeps its flag, so the end is not reached while one loops. If no duration
    // is above 0, the first update after Starting finishes the animation.
    if (!isPositioning && !isScaling && !isRotating && !isAlphing && !isColoring) FinishedAnimation();
}

void CanvasAnimation::FinishedAnimation() {
    // The chained animation is started directly, without its own delay or InitializeTarget, so it
    // must have resolved its target before this point to move anything.
    if (CanvasAnimation* next = activateCanvasOnFinish.Get()) next->Starting(0.0f);
    if (GameObject* o = activateObjectOnFinish.Get()) o->SetActive(true);
    if (GameObject* o = HideObjectOnFinish.Get()) o->SetActive(false);
    if (GameObject* o = DestroyObjectOnFinish.Get()) GameObject::Destroy(*o);
    // Raised after the objects above have been switched, so listeners find them in their new
    // state.
    eventOnFinish.Raise();
    if (OnFinished.ListenerCount() > 0) OnFinished.Raise();
    isActive = false;
}

void CanvasAnimationInOutWrapper::Play(bool forceRestart) {
    CanvasAnimation* in = inAnimation.Get();
    CanvasAnimation* out = outAnimation.Get();
    if (IsAnimating()) {
        if (!forceRestart) return;
        // Clearing isActive halts an animation where it stands. FinishedAnimation does not run, so
        // neither the finish events nor the chained follow-ups are triggered.
        if (in) in->isActive = false;
        if (out) out->isActive = false;
    }
    // Only the in animation is started here; the out animation needs another trigger, such as
    // activateCanvasOnFinish on the first.
    if (in) in->Starting(0.0f);
}

bool CanvasAnimationInOutWrapper::IsAnimating() const {
    CanvasAnimation* in = inAnimation.Get();
    CanvasAnimation* out = outAnimation.Get();
    // A missing animation counts as idle, so a wrapper with just one of the two still works.
    return (in && in->isActive) || (out && out->isActive);
}

}  // namespace sv
