#pragma once

#include <functional>
#include <string>

#include "data/economy/PrizeValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace sv {

class ButtonCommon;
class CanvasGroup;
class GarageCarPreview;
class Image;
class Label;
class RawImage;
class RectTransform;

/// The card that presents one won prize. A full reveal plays the kind's animation and waits for a press, which
/// ends the prize for its host; a short reveal (the summary) only fades the card in. The two car kinds show the car
/// in the garage viewer: a bought car gets the purchase cinematic with white flashes, an unlocked one a slow swing.
class PendingPrize : public Component {
public:
    using ButtonCallback = std::function<void()>;

    static constexpr float kFlipSeconds = 0.85f;
    static constexpr float kExitSeconds = 0.45f;
    static constexpr float kUnlockPromptDelay = 1.0f;
    static constexpr float kUnlockSwingSeconds = 4.0f;
    static constexpr float kUnlockSwingBefore = 25.0f;  ///< Degrees before the default orbit angle.
    static constexpr float kUnlockSwingAfter = 20.0f;
    static constexpr float kInfoFadeSeconds = 0.5f;
    static constexpr float kSummaryFadeInSeconds = 0.2f;
    static constexpr float kSummaryFadeOutSeconds = 0.35f;
    static constexpr float kUnlockYOffsetShare = -0.035f;  ///< Of the host's height.

    Ref<ButtonCommon> buttonCommon;
    Ref<RectTransform> cardContainer;
    Ref<Image> cardGlow;
    Ref<Image> cardGlowTransition;
    Ref<Image> cardIcon;
    Ref<Label> cardTitle;
    Ref<Label> cardAmount;
    Ref<Label> cardCaption;
    Ref<RectTransform> carContainer;
    Ref<RawImage> raw3D;
    Ref<Label> carBrandLabel;
    Ref<Label> carModelLabel;
    Ref<Label> carClassLabel;
    Ref<CanvasGroup> unlockedCarInfoCanvasGroup;
    Ref<CanvasGroup> purchasedCarInfoCanvasGroup;
    /// The viewer that shows the car kinds, and the area the purchase flashes cover.
    Ref<GarageCarPreview> carPreview;
    Ref<RectTransform> flashContainer;
    /// The pictures of each kind, by name of the common art; may be empty.
    std::function<void(Image& icon, const PrizeValue& prize)> iconForPrize;

    const PrizeValue& prizeValue() const { return _prizeValue; }
    static bool UsesGarage3D(PrizeType type) { return type == PrizeType::Car || type == PrizeType::UnlockCar; }
    bool UsesGarage3D() const { return UsesGarage3D(_prizeValue.type); }
    static int GetEffectsLine(const PrizeValue& prize);

    void PopulateAndAnimate(const PrizeValue& prize, ButtonCallback showTapLabels, ButtonCallback hideTapLabels,
                            ButtonCallback didEndPrize);
    void PopulateForSummary(const PrizeValue& prize, float delay);
    void Populate(const PrizeValue& prize, ButtonCallback show, ButtonCallback hide, ButtonCallback ended);
    void OnButtonPressed();
    /// Gives the garage viewer back as it was before the card borrowed it; only the first call does anything.
    void RestoreViewer();
    bool touchesHeld() const { return _touchesHeld > 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void FillCard(const PrizeValue& prize);
    void PopulateCar(const std::string& carIdent, float yOffset);
    void PopulateUnlockCar(const std::string& carIdent);
    void PopulatePurchaseCar(const std::string& carIdent);
    void BlockTouches();
    void ReleaseTouches();
    void EndPrize();
    void Flash(float seconds);

    PrizeValue _prizeValue;  ///< A copy: the host's queue may change while the card shows.
    ButtonCallback _showTapLabels;
    ButtonCallback _hideTapLabels;
    ButtonCallback _didEndPrize;
    bool wasGarageActive = false;
    bool _borrowedViewer = false;
    bool _ended = false;
    bool _pressable = false;  ///< All three host callbacks given: a full reveal.
    int _touchesHeld = 0;
    Tween _reveal;
    Tween _swing;
};

}  // namespace sv
