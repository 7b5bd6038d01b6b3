#pragma once

#include <functional>

#include "data/economy/Chests.h"
#include "engine/tween/Tween.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ButtonCommon;
class ChestPrizeList;
class Clock;
class Image;
class Label;
class RectTransform;

/// Offers to finish a chest slot's unlock now: for hard currency, or (for the unlocking slot) with a rewarded
/// video that halves the time left, or finishes it when at most an hour is left. Reports success to the slot once,
/// with the hard currency paid.
class WindowChestSlotUnlock : public WindowConstraint {
public:
    using SuccessCallback = std::function<void(int unlockPrice)>;

    static constexpr float kVideoSpeedUpSeconds = 4.0f;
    static constexpr double kFinishNowSeconds = 3600.0;  ///< At most this left, a video finishes the unlock.

    Ref<RectTransform> prefabRoot;
    Ref<Image> chestNameBackground;
    Ref<Label> chestNameLabel;
    Ref<Label> unlockingLabel;
    Ref<ButtonCommon> buyButton;
    Ref<ButtonCommon> videoButton;
    Ref<ChestPrizeList> prizeList;
    Ref<Clock> clock;  ///< Shown while a watched video speeds the unlock up; may be absent.

    SuccessCallback successCallback;

    void SetChestValue(const ChestValue& value);
    const ChestValue& chestValue() const { return _chestValue; }
    void SetSlot(int slotIndex);
    int slotIndex() const { return _slotIndex; }
    void HideVideoButton();
    int GetPrice() const;

    void OnBuyButtonPressed();
    void OnVideoButtonPressed();
    void OnInfoButtonPressed();
    void AnalyticsScreenVisit() override {}

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void RefreshDisplay();
    void Succeed(int price);
    void SpeedUp();

    ChestValue _chestValue;
    int _slotIndex = -1;
    bool _refreshing = true;
    bool _finished = false;
    bool _speedingUp = false;
    Tween _speedUp;
};

}  // namespace sv
