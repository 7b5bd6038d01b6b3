#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "race/Trick.h"

namespace sv {

class AudioClip;
class ButtonCommon;
class CanvasGroup;
class GraphicMaskAnimator;
class Image;
class Label;
class RectTransform;
struct Sprite;
enum class GraphicMaskAnimatorStateType : int;

/// One row of the tricks money: the trick type's icon, its name and its money, revealed by a mask sweep.
class TrickRow : public Component {
public:
    Ref<GraphicMaskAnimator> _animator;
    Ref<Image> _icon;
    Ref<Label> _text;
    Ref<Label> _currency;
    std::shared_ptr<AudioClip> _sfx;
    std::shared_ptr<Sprite> _driftSprite, _goodStartSprite, _perfectStartSprite, _airTimeSprite, _nearMissSprite,
        _moneyBoxSprite, _boostClearSprite, _maxSpeedSprite, _collisionClearSprite;

    void PopulateAndAnimate(Trick::TrickType trickType, const std::string& trickText, int currencyQuantity,
                            float animationDelay);
    /// Seconds of the reveal.
    float GetAnimationTime() const;
    std::shared_ptr<Sprite> GetSpriteFromTrickType(Trick::TrickType type) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimatorState(GraphicMaskAnimator* animator, GraphicMaskAnimatorStateType state);
};

/// The tricks money screen after a cup's standings: one row per trick type, the total counting up, its credit,
/// and the offer to triple it with a rewarded video. Its continue goes back to the HUD controller.
class TricksResume : public Component {
public:
    Ref<Label> _positionLabel;
    Ref<ButtonCommon> _continueButton;
    Ref<ButtonCommon> _videoButton;
    Ref<TrickRow> rowTemplate;
    std::vector<Ref<RectTransform>> _trickRowContainers;  ///< One slot per row.
    Ref<Label> _quantityLabel;
    std::vector<Ref<Image>> _arrows;
    Ref<Label> _x3quantityLabel;
    Ref<Label> _addQuantityLabel;
    Ref<CanvasGroup> _x3CanvasGroup;
    std::shared_ptr<AudioClip> _sfx;
    std::shared_ptr<AudioClip> _sfxTotal;

    static constexpr float kRowOverlap = 0.8f;  ///< Share of a row's reveal before the next row starts.
    static constexpr float kOfferPause = 0.5f;
    static constexpr float kArrowStep = 0.25f;
    static constexpr float kTripleFade = 1.0f;
    static constexpr float kTotalSoundAt = 0.7f;
    static constexpr float kTripleCount = 1.0f;
    static constexpr float kContinueAfter = 1.5f;
    static constexpr float kRewardPause = 0.5f;
    static constexpr float kRewardCount = 2.0f;

    int quantity() const { return _quantity; }
    void Show();
    void OnVideoButtonPressed();
    void OnContinuePressed();

    /// The rank with its suffix at half size: "1<size=50%>st</size>".
    static std::string GetPositionTextFromRank(int rank);

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ShowSequence();
    void ShowVideo();
    void OnVideoResult(bool success);

    int _quantity = 0;
};

}  // namespace sv
