#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "shop/ClaimGlow.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class AndroidBackButtonInhibitor;
class ButtonCommon;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Window;
struct DailyRewardData;

/// One day of the daily-reward calendar: day number, prize, claimed mark, and today's highlight with its glow.
class DailyReward : public Component {
public:
    const DailyRewardData* data = nullptr;

    Ref<Image> background;
    Ref<Image> border;
    Ref<Label> dayLabel;
    Ref<Label> bottomLabel;
    Ref<RectTransform> prizeRoot;
    Ref<RectTransform> claimedContainer;
    Ref<RectTransform> claimGlowContainer;
    Ref<Image> claimGlow;
    Ref<RectTransform> claimGlowStart;
    Ref<RectTransform> claimGlowEnd;
    /// The picture of an amount: soft below 8000 the small pack, below 12000 the medium one, else the large one;
    /// other currencies below 15 and 65.
    static const char* CurrencyPictureName(bool soft, int quantity);
    /// The chest picture of a prize chest: one of the four known chests, else the common one.
    static const char* ChestPictureName(const std::string& chestIdent);

    void CustomizeWithIndex(int index);
    void UpdateGraphics();
    void OnWindowOpened(Window* window);
    void OnDailyRewardsManagerUpdated();
    void StartClaimGlow();
    void StopClaimGlow();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ClaimGlow _claimGlow;
    bool _isWindowOpened = false;
};

/// The daily-reward calendar window: one tile per reward, today's reward large, the claim button and the wait.
class WindowDailyReward : public WindowConstraint {
public:
    Ref<RectTransform> dailyRewardContainer;
    Ref<DailyReward> bigDailyReward;
    Ref<Label> timerLabel;
    Ref<ButtonCommon> claimButton;
    Ref<CanvasGroup> claimButtonCanvasGroup;
    /// Switched on while the prizes are shown over the hidden window: the back key is ignored meanwhile.
    Ref<AndroidBackButtonInhibitor> backKeyInhibitor;

    static constexpr float kDisabledAlpha = 0.2f;

    void OnButtonPressed();
    bool IsPresentingPrizes() const { return _presenting; }
    const std::vector<Ref<DailyReward>>& tiles() const { return _dailyRewards; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void EndPresentation();

    std::vector<Ref<DailyReward>> _dailyRewards;
    bool _presenting = false;
};

/// The home panel's daily-reward button, which stands out while a reward is claimable.
class MenuDailyReward : public Component {
public:
    Ref<Image> background;
    Ref<Label> icon;
    Ref<Label> label;

    void Update() override;
};

}  // namespace sv
