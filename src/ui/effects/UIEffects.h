#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class Image;
class Material;
class RectTransform;
struct Sprite;

/// One-shot effects played over a UI rectangle by spawning short-lived child images: flickering interference bars,
/// a flashing rectangle, a shine bar sweeping across, or pairs of lines flying out sideways.
class UIEffects : public Component {
public:
    enum class EffectType : int { Interference = 0, Rect = 1, Shine = 2, Lines = 3 };

    EffectType effectType = EffectType::Interference;
    bool animateOnEnable = false;
    float duration = 0.2f;  ///< Seconds.
    float delay = 0.0f;     ///< Seconds.

    int numInterferences = 10;
    float interferenceDurationVariance = 0.1f;
    float interferencesDelay = 0.05f;
    float interferencesDelayVariance = 0.02f;
    glm::vec2 interferenceSize{200.0f, 30.0f};
    glm::vec2 interferenceSizeVariance{100.0f, 10.0f};
    glm::vec4 interferenceColor{1.0f};
    glm::vec4 interferenceColorVariance{0.0f};
    bool interferenceIsAdditive = false;

    glm::vec2 rectAnchorMin{0.0f, 0.0f};
    glm::vec2 rectAnchorMax{1.0f, 1.0f};
    bool rectPreventOffsetAnimation = false;
    glm::vec2 rectStartOffset{0.0f};
    glm::vec2 rectEndOffset{0.0f};
    float rectFadeInPercentage = 0.15f;
    float rectFadeOutPercentage = 0.45f;
    glm::vec4 rectColor{1.0f};
    bool rectIsAdditive = false;
    float rectScaleOnFadeIn = 1.0f;
    float rectScaleOnFadeOut = 1.0f;

    float shineAlpha = 0.5f;
    float shineHeight = 50.0f;
    float shineAngle = 0.0f;  ///< Degrees.
    bool shineRepeat = true;
    float shineRepeatDelay = 0.4f;
    float shineRepeatDelayVariance = 0.1f;
    std::shared_ptr<Sprite> shineSprite;

    int numLines = 3;
    float lineDelay = 0.05f;
    glm::vec2 lineSize{300.0f, 10.0f};
    glm::vec2 lineSizeVariance{200.0f, 0.0f};
    glm::vec4 lineColor{1.0f};
    float lineMovementFactor = 2.0f;
    bool lineLoseAlphaOnMovement = false;
    bool lineIsAdditive = false;

    std::shared_ptr<Material> additiveMaterial;

    /// Plays the configured effect once.
    void Animate();
    /// Ends a repeating shine: its bar goes, and no repeat follows.
    void StopShineRepeat();
    RectTransform* GetRectTransform();

    void OnEnable() override;
    void OnDestroy() override;

private:
    Image& SpawnBar(const char* name);
    void AnimateInterference(glm::vec2 size);
    void AnimateRect();
    void AnimateShine(glm::vec2 size);
    void AnimateLines(glm::vec2 size);

    Ref<RectTransform> _rect;
    Tween _shineSequence;
    Tween _repeatShineSequence;
};

}  // namespace sv
