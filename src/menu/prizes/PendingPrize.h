#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/economy/PrizeValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"

namespace sv {

class CupsBar;

class ButtonCommon;
class CanvasGroup;
class GarageCarPreview;
class Graphic;
class Image;
class Label;
class LeagueInfo;
class Material;
class RawImage;
class RectTransform;
struct Sprite;
class UIEffects;

/// The card that presents one won prize. A full reveal plays the kind's animation and waits for a press, which
/// ends the prize for its host; a short reveal (the summary) only fades the card in. A flat card flickers on its
/// back, turns into its face in a burst of glow and then shines now and then; a chest rises out of a fading ball
/// of light and bursts open when pressed; the cups card flies one cup after another into its counter. The two car
/// kinds show the car in the garage viewer: a bought car gets the purchase cinematic with white flashes, an
/// unlocked one a slow swing. Animations that hold touches give them back when they end or when the card goes.
/// The reveals live in PendingPrizeAnimations.cpp.
class PendingPrize : public Component {
public:
    using ButtonCallback = std::function<void()>;

    static constexpr float kFlipSeconds = 0.85f;  ///< The flat card's whole reveal.
    static constexpr int kBackFlickers = 6;
    static constexpr float kBackFlickerSeconds = 1.0f / 48.0f;  ///< Hidden, then shown, for this long each.
    static constexpr float kFlipTurnAt = 0.6f;                  ///< Seconds: the face replaces the back.
    static constexpr float kGlowGrowth = 1.3f;                  ///< Scale the transition glow swells to.
    static constexpr float kBackLinesSeconds = 0.35f;
    static constexpr float kBallGlowInSeconds = 0.15f;
    static constexpr float kBallGlowOutSeconds = 0.35f;
    static constexpr float kShineSweepSeconds = 2.0f;
    static constexpr float kShineFirstWaitMin = 0.5f;  ///< Seconds before each sweep, drawn once per card.
    static constexpr float kShineFirstWaitMax = 1.5f;
    static constexpr float kShineRestMin = 3.0f;  ///< Seconds after each sweep, drawn once per card.
    static constexpr float kShineRestMax = 4.0f;
    static constexpr float kChestFadeInSeconds = 0.8f;
    static constexpr float kChestBallGlowSeconds = 2.0f;
    static constexpr float kChestInterferenceAt = 0.1f;
    static constexpr float kChestInterferenceSeconds = 0.4f;
    static constexpr float kChestTouchesBackAt = 1.0f;
    static constexpr float kChestOpenSeconds = 0.5f;
    static constexpr float kChestOpenGrowth = 2.0f;
    static constexpr float kChestGlowRiseSeconds = 0.75f;
    static constexpr float kChestGlowGrowth = 12.0f;
    static constexpr float kChestGlowFadeSeconds = 0.2f;
    static constexpr float kCupFlightDelay = 0.5f;     ///< Seconds after the reveal starts.
    static constexpr float kCupFlightSeconds = 0.65f;  ///< Each cup.
    static constexpr float kCupAppearSeconds = 0.25f;
    static constexpr float kCupFlightGrowth = 4.0f;
    static constexpr float kExitSeconds = 0.45f;
    static constexpr float kExitGrowth = 1.2f;
    static constexpr float kUnlockPromptDelay = 1.0f;
    static constexpr float kUnlockSwingSeconds = 4.0f;
    static constexpr float kUnlockSwingBefore = 25.0f;  ///< Degrees before the default orbit angle.
    static constexpr float kUnlockSwingAfter = 20.0f;
    static constexpr float kInfoFadeSeconds = 0.5f;
    static constexpr float kSummaryFadeInSeconds = 0.2f;
    static constexpr float kSummaryFadeOutSeconds = 0.35f;
    static constexpr float kUnlockYOffsetShare = -0.035f;  ///< Of the host's height.
    static constexpr float kBrandIconGap = 14.0f;          ///< Canvas units between the bought car's logo and brand.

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
    // The bought car's own names, in its group.
    Ref<Image> purchaseCarBrandIcon;
    Ref<Label> purchaseCarBrandLabel;
    Ref<Label> purchaseCarModelLabel;
    /// The picture of a brand's logo by the design data's logo name; the layout knows where the art lives.
    std::function<std::shared_ptr<Sprite>(std::string_view logo)> logoPicture;
    // The flat card's back and its reveal effects.
    Ref<RectTransform> cardBack;
    Ref<UIEffects> backEffects;  ///< Lines that fly off the back as it turns.
    Ref<Image> backBallGlow;
    // The shine sweeping over the face: two bars inside a clip the size of the face.
    Ref<RectTransform> reflexMask;
    Ref<Image> shortReflex;
    Ref<Image> longReflex;
    // The chest group.
    Ref<RectTransform> chestContainer;
    Ref<RectTransform> chest;  ///< Holds the chest's picture; carries a CanvasGroup.
    Ref<Image> chestBallGlow;
    Ref<Image> chestGlow;
    Ref<UIEffects> chestEffects;
    // The cups group.
    Ref<RectTransform> cupPointsContainer;
    Ref<RectTransform> cupsChest;  ///< The cups chest's picture; carries cupsChestCanvasGroup.
    Ref<CanvasGroup> cupsChestCanvasGroup;
    Ref<CupsBar> cupsBar;  ///< The cups won over the cups the chest needs.
    Ref<Label> cupsLabel;
    Ref<Graphic> cupsIcon;  ///< Where the flying cups land; each flight flies a copy of it.
    Ref<Label> cupsOpenLabel;
    Ref<Image> cupsChestBallGlow;
    Ref<Image> cupsChestGlow;
    Ref<UIEffects> cupsChestEffects;
    Ref<CanvasGroup> cupsUnlockContainerCanvasGroup;  ///< The counter, bar and icon under the chest.
    // The league points: the league panel animates its bar from the points last seen to the new ones, and
    // commits them (may be empty: the face then shows the new total).
    Ref<RectTransform> leaguePointsContainer;
    Ref<LeagueInfo> leagueInfo;
    /// The viewer that shows the car kinds, and the area the purchase flashes cover.
    Ref<GarageCarPreview> carPreview;
    Ref<RectTransform> flashContainer;
    /// What a bursting chest's pictures are drawn with; may be empty.
    std::shared_ptr<Material> additiveMaterial;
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

    /// Kinds 0 to 7: the card's face; Chest, CupPoints: their own groups; the car kinds: the viewer.
    static bool UsesCardFace(PrizeType type) { return static_cast<int>(type) <= static_cast<int>(PrizeType::CarWheel); }

private:
    void ShowGroups(const PrizeValue& prize);
    void FillCard(const PrizeValue& prize);
    void FillChest(const PrizeValue& prize);
    void FillCups(int points);
    // The reveals and exits (PendingPrizeAnimations.cpp).
    static CanvasGroup* GroupOf(RectTransform* rect);
    /// Takes one touch block for an animation; the answer gives it back, once, however often it is called.
    std::function<void()> HoldTouches();
    void RevealCard();
    void StartShine();
    /// The chest rises out of a fading ball of light; the cups card keeps its touches until its cups have flown.
    void RevealChest(Image* glow, Image* ballGlow, UIEffects* effects, CanvasGroup* group, bool releaseTouches);
    void RevealCups();
    Routine FlyCups(int from, int to, std::function<void()> release);
    void ExitCard();
    void OpenChest(RectTransform* picture, Image* glow, std::vector<CanvasGroup*> fading, std::function<void()> then);
    void OpenCupsChest();
    /// `yOffset`: world units up from the host panel's centre.
    void PopulateCar(const std::string& carIdent, float yOffset);
    RectTransform* HostPanel() const;
    /// Takes the host panel's whole rectangle, raised by `yOffset` world units.
    void CoverHostPanel(float yOffset);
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
    bool _purchaseShowRunning = false;       ///< The viewer's purchase show is on and has not called back.
    std::function<void()> _endPurchaseShow;  ///< What the show calls at its end.
    Tween _reveal;
    Tween _swing;
    Tween _reflexSequence;
};

}  // namespace sv
