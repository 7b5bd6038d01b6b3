/*
 * Plays one of four decorative effects by spawning temporary images under its own rectangle,
 * moving them with tweens and destroying them at the end. Animate measures the rectangle and
 * passes control to the method for the chosen type. Interference and lines schedule the spawning
 * itself, whereas the rectangle and the shine spawn their image at once and keep it disabled until
 * the delay has passed. The shine alone stores its sequences, because it can repeat through
 * Animate and be stopped from outside.
 */
#include "ui/effects/UIEffects.h"

#include <cmath>

#include "core/Assertion.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace sv {
namespace {

constexpr float kInterferenceFadeShare = 0.4f;  ///< Of a bar's life spent fading in and flickering.
constexpr float kShineLengthFactor = 1.1f;      ///< Of the rectangle's diagonal.

// A random offset of at most half of v to either side: v = 10 gives -5 to 5. The variances passed
// here are thus full widths.
float Spread(float v) {
    return Random::Range(-v / 2.0f, v / 2.0f);
}

}  // namespace

// Looks the transform up on first use and again while it is still null, which it stays if the
// object has no RectTransform.
RectTransform* UIEffects::GetRectTransform() {
    if (!_rect.Get()) _rect = Ref<RectTransform>(dynamic_cast<RectTransform*>(&transform()));
    return _rect.Get();
}

void UIEffects::OnEnable() {
    if (animateOnEnable) Animate();
}

// The repeat runs Animate on this component, so both handles are killed before it goes away.
void UIEffects::OnDestroy() {
    _shineSequence.Kill();
    _repeatShineSequence.Kill();
}

// Creates an image as a child of this rectangle that ignores pointer input, so it doesn't block
// controls below it. The caller must arrange for its destruction.
Image& UIEffects::SpawnBar(const char* name) {
    GameObject& go = GameObject::CreateWith<RectTransform>(name, GetRectTransform());
    Image& img = go.AddComponent<Image>();
    img.raycastTarget = false;
    return img;
}

void UIEffects::Animate() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const glm::vec2 size = rt->Size();
    switch (effectType) {
        case EffectType::Interference: AnimateInterference(size); break;
        case EffectType::Rect: AnimateRect(); break;
        case EffectType::Shine: AnimateShine(size); break;
        case EffectType::Lines: AnimateLines(size); break;
        default: Assertion::EnumFail(effectType); break;  // An unknown effect plays nothing.
    }
}

void UIEffects::AnimateInterference(glm::vec2 s) {
    if (numInterferences <= 0) return;
    // Start times add up from bar to bar: a delay of 1 and a step of 0.1 without variance give
    // 1.0, 1.1, 1.2 and so on.
    float at = delay;
    for (int i = 0; i < numInterferences; ++i) {
        // The rectangle's size is captured now, but the bar's random values are drawn only when
        // its turn comes.
        Sequence::Create(*this).AppendInterval(at).AppendCallback([this, s] {
            Image& bar = SpawnBar("Rectangle Interference");
            auto& rect = static_cast<RectTransform&>(bar.transform());
            // The whole rectangle is allowed for the bar's anchored position, so a bar can stick
            // out over the edge.
            rect.SetAnchoredPosition({Random::Range(-s.x / 2.0f, s.x / 2.0f), Random::Range(-s.y / 2.0f, s.y / 2.0f)});
            rect.SetSizeDelta(interferenceSize +
                              glm::vec2(Spread(interferenceSizeVariance.x), Spread(interferenceSizeVariance.y)));
            glm::vec4 c = interferenceColor;
            for (int k = 0; k < 3; ++k) c[k] += Spread(interferenceColorVariance[k]);
            // Starts transparent; the varied alpha is the target of the fade below and not the
            // starting value.
            bar.color = {c.x, c.y, c.z, 0.0f};
            if (interferenceIsAdditive && additiveMaterial) bar.SetMaterial(additiveMaterial);
            // This variance is applied in full to either side, unlike those that go through
            // Spread.
            const float d = duration + Random::Range(-interferenceDurationVariance, interferenceDurationVariance);
            const float a = interferenceColor.w + Spread(interferenceColorVariance.w);
            // The callbacks hold a reference and check it each time, since the bar may be gone
            // before they run.
            Ref<GameObject> object(&bar.gameObject());
            Tween::Alpha(Ref<Graphic>(&bar), a, kInterferenceFadeShare * d);
            // A flicker: the bar blinks on every update while it fades in, and stays on afterwards.
            Tween::Value(bar.gameObject(), 0.0f, 1.0f, kInterferenceFadeShare * d, [object](float) {
                if (GameObject* o = object.Get()) o->SetActive(!o->ActiveSelf());
            }).OnComplete([object] {
                // The number of toggles depends on the number of updates and may leave the bar
                // inactive, so its final state is set explicitly.
                if (GameObject* o = object.Get()) o->SetActive(true);
            });
            glm::vec3 scale = rect.LocalScale();
            // Once the fade is over the bar collapses vertically into a line and is destroyed.
            // With d = 1 second, that is 0.4 for the fade and 0.6 for the collapse.
            Sequence::Create(bar.gameObject())
                .AppendInterval(kInterferenceFadeShare * d)
                .Append(
                    Tween::Scale(Ref<Transform>(&rect), {scale.x, 0.0f, scale.z}, (1.0f - kInterferenceFadeShare) * d))
                .AppendCallback([object] {
                    if (GameObject* o = object.Get()) GameObject::Destroy(*o);
                });
        });
        at += interferencesDelay + Spread(interferencesDelayVariance);
    }
}

void UIEffects::AnimateRect() {
    const float D = duration;
    Image& bar = SpawnBar("Rectangle");
    auto& rect = static_cast<RectTransform&>(bar.transform());
    // With a size delta of zero, the image fills exactly the area between its anchors.
    rect.SetAnchors(rectAnchorMin, rectAnchorMax);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    bar.SetEnabled(false);
    bar.color = {rectColor.x, rectColor.y, rectColor.z, 0.0f};
    if (rectIsAdditive && additiveMaterial) bar.SetMaterial(additiveMaterial);
    rect.SetLocalScale(glm::vec3(rectScaleOnFadeIn));
    // Read after the anchors, pivot and anchored position are set, because both offsets are
    // relative to this resting place.
    const glm::vec3 home = rect.Position();
    if (!rectPreventOffsetAnimation) rect.SetPosition({home.x + rectStartOffset.x, home.y + rectStartOffset.y, 0.0f});
    Ref<GameObject> object(&bar.gameObject());
    Ref<Image> image(&bar);
    Sequence seq = Sequence::Create(bar.gameObject());
    seq.AppendInterval(delay).AppendCallback([image] {
        if (Image* i = image.Get()) i->SetEnabled(true);
    });
    if (!rectPreventOffsetAnimation) {
        seq.Append(
            Tween::Position(Ref<Transform>(&rect), {home.x + rectEndOffset.x, home.y + rectEndOffset.y, 0.0f}, D));
    }
    seq.Insert(0.0f, Tween::Alpha(Ref<Graphic>(&bar), rectColor.w, D * rectFadeInPercentage));
    // The scale goes from rectScaleOnFadeIn to 1 along with the fade-in, and later to
    // rectScaleOnFadeOut along with the fade-out.
    seq.Insert(0.0f, Tween::Scale(Ref<Transform>(&rect), glm::vec3(1.0f), D * rectFadeInPercentage));
    seq.Insert(D * (1.0f - rectFadeOutPercentage), Tween::Alpha(Ref<Graphic>(&bar), 0.0f, D * rectFadeOutPercentage));
    seq.Insert(D * (1.0f - rectFadeOutPercentage),
               Tween::Scale(Ref<Transform>(&rect), glm::vec3(rectScaleOnFadeOut), D * rectFadeOutPercentage));
    seq.AppendCallback([object] {
        if (GameObject* o = object.Get()) GameObject::Destroy(*o);
    });
    seq.SetEase(Ease::OutCubic);
}

void UIEffects::AnimateShine(glm::vec2 s) {
    // The bar starts and ends beyond the rectangle, so a mask is needed to clip it; one that is
    // already there is reused.
    if (!GetComponent<RectMask2D>()) gameObject().AddComponent<RectMask2D>();
    // A little more than the diagonal serves both as the bar's length and as its distance from the
    // middle: a 300 by 400 rectangle gives 1.1 × 500 = 550.
    const float L = kShineLengthFactor * glm::length(s);
    const float theta = glm::radians(shineAngle);
    Image& bar = SpawnBar("Shine");
    auto& rect = static_cast<RectTransform&>(bar.transform());
    rect.SetSizeDelta({L, shineHeight});
    rect.SetLocalRotation(rect.LocalRotation() * glm::angleAxis(theta, glm::vec3(0, 0, 1)));
    bar.SetEnabled(false);
    bar.SetSprite(shineSprite);
    bar.color = {1.0f, 1.0f, 1.0f, shineAlpha};
    if (additiveMaterial) bar.SetMaterial(additiveMaterial);
    // The bar travels at right angles to its own length. With an angle of 0 and L = 550 it goes
    // from (0, 550) to (0, -550), from top to bottom; at 90 degrees it goes from left to right.
    rect.SetAnchoredPosition({-L * std::sin(theta), L * std::cos(theta)});
    // An earlier shine that is still running is brought to its end before its handle is replaced
    // below.
    if (_shineSequence.IsActive()) {
        _shineSequence.Complete();
        _shineSequence.Kill();
    }
    Ref<GameObject> object(&bar.gameObject());
    Ref<Image> image(&bar);
    const float depth = rect.Position().z;
    glm::vec3 end{L * std::sin(theta), -L * std::cos(theta), 0.0f};
    // The depth coordinate keeps the bar's world depth.
    if (Transform* parent = rect.Parent()) end.z = parent->InverseTransformPoint({0.0f, 0.0f, depth}).z;
    _shineSequence = Sequence::Create(*this)
                         .AppendInterval(delay)
                         .AppendCallback([image] {
                             if (Image* i = image.Get()) i->SetEnabled(true);
                         })
                         .Append(Tween::LocalPosition(Ref<Transform>(&rect), end, duration))
                         .AppendCallback([this, object] {
                             if (GameObject* o = object.Get()) GameObject::Destroy(*o);
                             // Read when the shine ends, so switching the flag off during a run
                             // prevents the next one.
                             if (!shineRepeat) return;
                             // Keeps at most one repeat pending in this handle.
                             _repeatShineSequence.Kill();
                             // The repeat goes through Animate, so it measures the rectangle again
                             // and follows the effect type set by then.
                             _repeatShineSequence =
                                 Sequence::Create(*this)
                                     .AppendInterval(shineRepeatDelay + Spread(shineRepeatDelayVariance))
                                     .AppendCallback([this] { Animate(); });
                         });
}

void UIEffects::StopShineRepeat() {
    _repeatShineSequence.Kill();
    _repeatShineSequence = Tween();
    if (_shineSequence.IsActive()) {
        _shineSequence.Complete();
        _shineSequence.Kill();
    }
    _shineSequence = Tween();
    // Completing the shine may run its closing callback, which schedules a new repeat while
    // shineRepeat is set; this second kill removes it.
    _repeatShineSequence.Kill();
    _repeatShineSequence = Tween();
}

void UIEffects::AnimateLines(glm::vec2 s) {
    const int n = numLines;
    if (n < 1) return;
    for (int i = 0; i < n; ++i) {
        // Spreads the lines evenly from the bottom edge to the top: three lines on a height of 100
        // lie at -50, 0 and 50. A single line goes to the middle, which also avoids dividing by
        // zero.
        const float y = n >= 2 ? -s.y / 2.0f + float(i) * s.y / float(n - 1) : 0.0f;
        Sequence::Create(*this).AppendInterval(delay + float(i) * lineDelay).AppendCallback([this, s, y] {
            // Each line is a pair of bars that start at the same place and move apart, one to the
            // left and one to the right.
            for (float side : {-1.0f, 1.0f}) {
                Image& bar = SpawnBar("Rectangle Line");
                auto& rect = static_cast<RectTransform&>(bar.transform());
                rect.SetAnchoredPosition({0.0f, y});
                rect.SetSizeDelta(lineSize + glm::vec2(Spread(lineSizeVariance.x), Spread(lineSizeVariance.y)));
                bar.color = lineColor;
                if (lineIsAdditive && additiveMaterial) bar.SetMaterial(additiveMaterial);
                Ref<GameObject> object(&bar.gameObject());
                // Taken after the anchored position is set, as the movement is relative to it. A
                // factor of 0.5 on a width of 400 moves each bar by 200.
                const glm::vec3 from = rect.LocalPosition();
                Tween::LocalPosition(Ref<Transform>(&rect), from + glm::vec3(side * lineMovementFactor * s.x, 0, 0),
                                     duration)
                    .OnComplete([object] {
                        if (GameObject* o = object.Get()) GameObject::Destroy(*o);
                    });
                // Uses the same duration as the movement, so the bar is fully transparent when it
                // is destroyed.
                if (lineLoseAlphaOnMovement) Tween::Alpha(Ref<Graphic>(&bar), 0.0f, duration);
            }
        });
    }
}

}  // namespace sv
