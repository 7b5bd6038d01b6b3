#pragma once

#include <array>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class AudioClip;
class Camera;
class CanvasGroup;
class GraphicMaskAnimator;
class GraphicMaskAnimatorInOutWrapper;
class Label;
class RectTransform;
class RoadSection;
struct Sprite;

/// The finishing-position sign: a world canvas that stands beside the finish section when the local car crosses
/// the line, facing the finish camera, shows the position with its suffix, plays the position's jingle and then
/// bursts into square effects.
class ResultWorldCanvas : public Component {
public:
    Ref<GraphicMaskAnimatorInOutWrapper> _masksWrapper;
    Ref<CanvasGroup> _canvasGroup;
    bool _cameraOnLeft = true;
    Ref<RectTransform> _leftContainer;
    Ref<RectTransform> _rightContainer;
    Ref<Label> _leftLabel;
    Ref<Label> _rightLabel;
    Ref<Label> _leftSuffixLabel;
    Ref<Label> _rightSuffixLabel;
    Ref<RectTransform> _leftSquaresContainer;
    Ref<RectTransform> _rightSquaresContainer;
    Ref<RectTransform> _effectsContainer;
    float _rightOffset = 10.0f;    ///< Units beside the finish section.
    float _forwardOffset = 40.0f;  ///< Units along it.
    std::shared_ptr<Sprite> _squareEffect;
    std::array<std::shared_ptr<AudioClip>, 4> _sfx{};  ///< Jingles of 1st, 2nd, 3rd, and 4th or worse.
    Ref<Camera> _camera;

    static constexpr float kTiltDegrees = 15.0f;
    static constexpr float kBurstStartSeconds = 0.05f;
    static constexpr float kBurstStepSeconds = 0.16f;
    static constexpr float kSquareSeconds = 0.25f;
    static constexpr float kEffectSeconds = 1.2f;
    static constexpr float kEffectScale = 0.1f;
    static constexpr float kFadeSeconds = 0.5f;

    void OnRoadColliderFinishEnter(bool cameraOnLeft, int position, Camera* camera);
    void RunAnimation(bool cameraOnLeft, int position);
    /// The jingle of a position.
    const std::shared_ptr<AudioClip>& JingleFor(int position) const;
    RoadSection* FinishSection();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnInFinished(GraphicMaskAnimator* animator);
    Routine Burst();
    Routine Jingle(std::shared_ptr<AudioClip> clip);

    Ref<RectTransform> _rectTransform;
    Ref<RoadSection> _finishSectionCache;
};

}  // namespace sv
