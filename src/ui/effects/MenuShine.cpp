/*
 * Drives small decorative UI animations: shine pulses, a timed clock icon and a busy spinner. A
 * shine's Start schedules PerformAnimation, which builds one tween sequence, starts the next shine
 * in the chain when the pulse ends and, with autoTrigger, calls itself again after a pause. The
 * delay calculator rewrites that pause on each update, and the shine reads it when it builds its
 * next sequence. The clock runs on a sequence plus two fades that it kills before replacing them,
 * while its needles and the spinner advance by frame time.
 */
#include "ui/effects/MenuShine.h"

#include <cmath>
#include <set>

#include "engine/math/Quaternions.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UITweens.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {
constexpr float kTrailSecondsPerUnit = 0.002f;
constexpr float kClockFadeIn = 0.5f;  ///< Seconds.
constexpr float kClockVanish = 1.0f;  ///< Seconds of the flash (R).
constexpr float kClockGroupFadeOut = 0.25f;
constexpr float kFlashScale = 22.0f;
constexpr float kLongNeedleFactor = 12.0f;  ///< The long needle turns twelve times as fast.
}  // namespace

// ---- MenuShine -----------------------------------------------------------------------------------------------------

glm::vec3 MenuShine::GetPositionFromRelative(glm::vec3 r) const {
    // Maps a fraction of the parent's size to a position measured from the parent's middle: with a
    // width of 200, r.x = 0.75 gives 150 - 100 = 50. A parent without a RectTransform counts as
    // size 0, so the result is the origin.
    auto* parent = dynamic_cast<const RectTransform*>(transform().Parent());
    const glm::vec2 s = parent ? parent->Size() : glm::vec2(0.0f);
    return {s.x * r.x - s.x / 2.0f, s.y * r.y - s.y / 2.0f, 0.0f};
}

// The inverse of GetPositionFromRelative in x and y: with a width of 200, p.x = 50 gives 150 / 200
// = 0.75. The z value is dropped.
glm::vec3 MenuShine::GetRelativeFromPosition(glm::vec3 p) const {
    auto* parent = dynamic_cast<const RectTransform*>(transform().Parent());
    const glm::vec2 s = parent ? parent->Size() : glm::vec2(0.0f);
    // An empty or missing parent rectangle would otherwise lead to a division by zero.
    if (s.x <= 0.0f || s.y <= 0.0f) return {0.0f, 0.0f, 0.0f};
    return {(p.x + s.x / 2.0f) / s.x, (p.y + s.y / 2.0f) / s.y, 0.0f};
}

// The length is measured after Resolve, so relative end points are turned into units first; a path
// of 500 units takes 1 second.
float MenuShine::GetAnimationDurationForTrail() const {
    return kTrailSecondsPerUnit * glm::length(Resolve(endPosition) - Resolve(startPosition));
}

void MenuShine::Start() {
    const bool trail = animationType == AnimationType::LineTrail;
    if (trail) _qualityPreventsLineTrailRender = !GameQualitySettings::IsMenuShineLineRendererParticlesEnabled();
    if (Image* i = scaleImage.Get()) i->gameObject().SetActive(false);
    if (Image* i = rotateImage.Get()) i->gameObject().SetActive(false);
    if (UIParticles* p = lineTrailParticles.Get()) {
        p->gameObject().SetActive(false);
        p->Stop();
    }
    // A trail's time follows from its length, which keeps its speed constant; the configured
    // duration and variance are overwritten.
    if (trail) {
        animationDuration = GetAnimationDurationForTrail();
        animationDurationVariance = 0.0f;
    }
    if (autoTrigger) {
        Sequence::Create(*this)
            .AppendInterval(delayBeforeFirstAnimation +
                            Random::Range(-delayVarianceBeforeFirstAnimation, delayVarianceBeforeFirstAnimation))
            .AppendCallback([this] { PerformAnimation(); });
    }
}

// The sequence's callbacks use this component, so it must not outlive it.
void MenuShine::OnDestroy() {
    _sequence.Kill();
}

void MenuShine::PerformAnimation() {
    const bool trail = animationType == AnimationType::LineTrail;
    Image* scale = scaleImage.Get();
    Image* rotate = rotateImage.Get();
    UIParticles* particles = lineTrailParticles.Get();
    if (scale) scale->gameObject().SetActive(animationType == AnimationType::Scale);
    if (rotate) rotate->gameObject().SetActive(animationType == AnimationType::Rotation);
    if (particles) particles->gameObject().SetActive(trail && !_qualityPreventsLineTrailRender);
    // Measured again for each run, so end points or a parent size changed since the last pulse
    // count.
    if (trail) animationDuration = GetAnimationDurationForTrail();
    if (scale) scale->SetAlpha(0.0f);
    if (rotate) rotate->SetAlpha(0.0f);
    if (particles) {
        particles->transform().SetLocalPosition(Resolve(startPosition));
        particles->startSize = particlesSize;
        if (trail) particles->Play();
    }
    // The random part is drawn once and d is shared by the tweens below, which keeps movement,
    // scale and fades in step. A d of 0.5 gives halves of 0.25 seconds.
    const float d = animationDuration + Random::Range(-animationDurationVariance, animationDurationVariance);
    const float h = d / 2.0f;
    Sequence seq = Sequence::Create(*this);
    // This depends on the particle object existing, not on it being visible, so a trail hidden by
    // the quality setting still takes its d seconds before the chain goes on.
    if (trail && particles)
        seq.Append(Tween::LocalPosition(Ref<Transform>(&particles->transform()), Resolve(endPosition), d));
    if (animationType == AnimationType::Rotation && rotate) {
        Transform& t = rotate->transform();
        t.SetLocalRotation(EulerToQuat(startRotation));
        t.SetLocalScale(glm::vec3(0.0f));
        // endRotation is an amount to turn by, added to the start angles, and not a final angle;
        // FastBeyond360 allows more than a full turn.
        glm::vec3 end = t.LocalEulerAngles() + endRotation;
        seq.Append(Tween::LocalRotation(Ref<Transform>(&t), end, d, RotateMode::FastBeyond360));
        // Insert places the scale tweens at fixed times alongside the turn: the glint grows in the
        // first half and shrinks back to nothing in the second.
        seq.Insert(0.0f, Tween::Scale(Ref<Transform>(&t), glm::vec3(1.0f), h));
        seq.Insert(h, Tween::Scale(Ref<Transform>(&t), glm::vec3(0.0f), h));
    }
    if (animationType == AnimationType::Scale && scale) {
        Transform& t = scale->transform();
        t.SetLocalScale(startScale);
        seq.Append(Tween::Scale(Ref<Transform>(&t), midScale, h));
        seq.Append(Tween::Scale(Ref<Transform>(&t), endScale, h));
    }
    // Both images get the fade whatever the type is; the one that doesn't match was deactivated
    // above.
    for (Image* img : {scale, rotate}) {
        if (!img) continue;
        seq.Insert(0.0f, Tween::Alpha(Ref<Graphic>(img), 1.0f, h));
        seq.Insert(h, Tween::Alpha(Ref<Graphic>(img), 0.0f, h));
    }
    // Runs after the tweens. The next shine starts from here, so the shines of a chain play one
    // after another.
    seq.AppendCallback([this] {
        if (Image* i = scaleImage.Get()) i->gameObject().SetActive(false);
        if (Image* i = rotateImage.Get()) i->gameObject().SetActive(false);
        if (UIParticles* p = lineTrailParticles.Get()) p->Stop();
        if (MenuShine* next = triggerOnFinish.Get()) next->PerformAnimation();
    });
    if (autoTrigger) {
        // The pause begins when this shine's own pulse ends, while the rest of the chain is still
        // playing. Its length is fixed here, as the sequence is built, so a later change to the
        // fields counts from the next pulse.
        seq.AppendInterval(delayBetweenAnimations +
                           Random::Range(-delayVarianceBetweenAnimations, delayVarianceBetweenAnimations));
        seq.AppendCallback([this] { PerformAnimation(); });
    }
    _sequence = seq;
}

// ---- MenuShineAutoDelayCalculator ----------------------------------------------------------------------------------

void MenuShineAutoDelayCalculator::Awake() {
    _menuShine = Ref<MenuShine>(GetComponent<MenuShine>());
}

std::string MenuShineAutoDelayCalculator::GetLoopErrorMessage(const MenuShine& last, const MenuShine& looped,
                                                              bool isLogMessage, const std::string& ownerName) {
    std::string message;
    if (isLogMessage) message = "MenuShineAutoDelayCalculator on gameObject named '" + ownerName + "': ";
    return message + "This component doesn't support loops => '" + last.gameObject().name + "' has triggerOnFinish '" +
           looped.gameObject().name + "' which already appears in the sequence";
}

void MenuShineAutoDelayCalculator::Update() {
    MenuShine* shine = _menuShine.Get();
    if (!shine) return;
    float sum = 0.0f;
    // Remembers the shines already counted. A chain A to B to A would otherwise never end; here it
    // stops after B with an error, and the sum so far is still used.
    std::set<const MenuShine*> visited;
    for (MenuShine* current = shine; current;) {
        visited.insert(current);
        sum += current->animationDuration;
        MenuShine* next = current->triggerOnFinish.Get();
        if (next && visited.count(next)) {
            Log::Error("{}", GetLoopErrorMessage(*current, *next, true, gameObject().name));
            break;
        }
        current = next;
    }
    // The sum covers the whole chain, this shine's own duration included, without the random
    // variances. Two shines of 0.5 seconds and an extra delay of 1 give a pause of 2 seconds.
    shine->delayBetweenAnimations = sum + delayBetweenEndSequenceAndNext;
}

// ---- Clock ---------------------------------------------------------------------------------------------------------

void Clock::Update() {
    const float dt = Time::DeltaTime();
    auto turn = [](RectTransform* t, float degrees) {
        if (!t) return;
        const float current = t->LocalEulerAngles().z;
        // Rebuilds the rotation from the z angle alone, so a tilt about the other axes is lost.
        t->SetLocalRotation(AngleAxis(current + degrees, {0, 0, 1}));
    };
    // At the default -60 degrees per second the short needle needs 6 seconds a turn and the long
    // one, at -720, half a second.
    turn(_shortNeedle.Get(), _shortNeedleRotationSpeed * dt);
    turn(_longNeedle.Get(), _shortNeedleRotationSpeed * dt * kLongNeedleFactor);
}

void Clock::ClockDuringSeconds(float seconds) {
    if (RectTransform* t = _shortNeedle.Get()) t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (RectTransform* t = _longNeedle.Get()) t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    CanvasGroup* group = _canvasGroup.Get();
    Image* flash = _removeEffects.Get();
    // Everything is made transparent before the object is activated, so the clock fades in from
    // nothing even when an earlier run was cut short.
    if (group) group->alpha = 0.0f;
    if (flash) {
        flash->SetAlpha(0.0f);
        flash->transform().SetLocalScale(glm::vec3(1.0f));
    }
    gameObject().SetActive(true);
    // Without this, a restart would leave the earlier run's last callback pending, and it would
    // hide the clock too soon.
    _sequence.Kill();
    _groupFade.Kill();
    _flashFade.Kill();
    if (group) _groupFade = Tween::Alpha(Ref<CanvasGroup>(group), 1.0f, kClockFadeIn);
    if (flash) _flashFade = Tween::Alpha(Ref<Graphic>(flash), 1.0f, kClockFadeIn);
    // The fade-in runs while the clock waits: it is shown `seconds` in all, the last of them vanishing. A stay
    // shorter than the vanish starts the vanish at once.
    _sequence = Sequence::Create(*this)
                    .AppendInterval(std::max(0.0f, seconds - kClockVanish))
                    .AppendCallback([this] {
                        // The fade-in may still be running: for 1.2 seconds in all the vanish
                        // starts after 0.2, but the fade-in lasts 0.5. Two tweens would then pull
                        // the same alpha in opposite directions.
                        _groupFade.Kill();
                        _flashFade.Kill();
                        if (CanvasGroup* g = _canvasGroup.Get()) {
                            _groupFade = Tween::Alpha(Ref<CanvasGroup>(g), 0.0f, kClockGroupFadeOut);
                        }
                        if (Image* f = _removeEffects.Get()) {
                            Tween::Scale(Ref<Transform>(&f->transform()), glm::vec3(kFlashScale), kClockVanish)
                                .SetEase(Ease::OutSine);
                            _flashFade = Tween::Alpha(Ref<Graphic>(f), 0.0f, kClockVanish);
                        }
                    })
                    .AppendInterval(kClockVanish)
                    .AppendCallback([this] { gameObject().SetActive(false); });
}

// ---- Spinner -------------------------------------------------------------------------------------------------------

void Spinner::Update(float delta) {
    // Guards the division below; the chunks then keep their alpha.
    if (duration <= 0.0f) return;
    for (const Ref<Image>& ref : chunks) {
        Image* chunk = ref.Get();
        if (!chunk) continue;
        float a = chunk->color.w + delta / duration;
        // Keeps the fractional part, so 0.9 + 0.25 wraps to 0.15. The chunks advance by the same
        // step, which preserves the offsets between them.
        chunk->SetAlpha(a - std::floor(a));
    }
}

void Spinner::Update() {
    Update(Time::DeltaTime());
}

}  // namespace sv
