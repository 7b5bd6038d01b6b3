/*
 * Runs the offer to cut short a chest slot's wait, by paying or by watching a video. Each frame it
 * reads the slot's record again, so the price and countdown stay current and the window closes
 * when the slot leaves the states it can act on. A payment, or a video that ends the wait, goes
 * through Succeed, which closes the window and then reports the price. Three flags keep these
 * paths apart: _finished ends them all, _refreshing drives the check made each frame, and
 * _speedingUp refuses presses while the time is being moved.
 */
#include "shop/WindowChestSlotUnlock.h"

#include "core/TimeUtil.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shop/ChestPrizeList.h"
#include "shop/ChestSlot.h"
#include "shop/ShopContext.h"
#include "shop/ShopWindows.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/TouchSwallower.h"
#include "ui/effects/MenuShine.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

// A trigger that has already passed counts as zero seconds, so no negative time is shown.
std::string Countdown(double seconds) {
    return TimeUtil::FormatTriggerTime(std::chrono::duration<double>(std::max(0.0, seconds)));
}

}  // namespace

void WindowChestSlotUnlock::SetChestValue(const ChestValue& value) {
    // Stored even when the chest is not in the inventory, since the info button hands it to the
    // odds window.
    _chestValue = value;
    const InventoryData* inventory = InventoryData::instance();
    const ChestData* chest = inventory ? inventory->GetChestByIdent(value.chestIdent) : nullptr;
    if (!chest) return;
    if (Label* name = chestNameLabel.Get()) name->SetText(LocalizationUtil::Get(chest->keyName));
    const RarityData* rarity = inventory->GetRarityByType(chest->rarityType);
    if (Image* plate = chestNameBackground.Get(); plate && rarity) plate->SetColor(rarity->color);
    if (RectTransform* root = prefabRoot.Get()) PlaceChestPicture(value, *root);
    if (ChestPrizeList* list = prizeList.Get()) list->FillGuaranteed(*chest, false);
}

// Refreshes at once, so a slot that is already open closes the window here.
void WindowChestSlotUnlock::SetSlot(int slotIndex) {
    _slotIndex = slotIndex;
    Refresh();
}

void WindowChestSlotUnlock::HideVideoButton() {
    if (ButtonCommon* video = videoButton.Get()) video->gameObject().SetActive(false);
}

int WindowChestSlotUnlock::GetPrice() const {
    return ChestSlotUnlockPrice(_slotIndex);
}

void WindowChestSlotUnlock::Update() {
    if (_refreshing) Refresh();
}

// The tween's lambdas hold a bare this, so it must be stopped before the window is destroyed.
void WindowChestSlotUnlock::OnDestroy() {
    _speedUp.Kill();
}

// Decides whether the window still has a purpose. Both closing branches leave successCallback
// uncalled, because nothing was paid or watched.
void WindowChestSlotUnlock::Refresh() {
    const ChestSlotStats* slot = ChestSlotRecord(_slotIndex);
    if (!slot || _finished) return;
    PlayerStats& player = PlayerStats::instance();
    const std::string key = ChestSlotTriggerKey(_slotIndex);
    if (slot->state == ChestSlotStats::State::Unlocking && player.IsDateTriggerReached(key)) {
        // The slot opens itself; the window just goes.
        _refreshing = false;
        _finished = true;
        if (Window* window = GetWindow()) window->Close({}, true);
        return;
    }
    // Only a locked or an unlocking slot can be sped up; in any other state the offer is over.
    if (slot->state != ChestSlotStats::State::Locked && slot->state != ChestSlotStats::State::Unlocking) {
        _refreshing = false;
        _finished = true;
        if (Window* window = GetWindow()) window->Close({}, true);
        return;
    }
    RefreshDisplay();
}

void WindowChestSlotUnlock::RefreshDisplay() {
    const ChestSlotStats* slot = ChestSlotRecord(_slotIndex);
    if (!slot) return;
    PlayerStats& player = PlayerStats::instance();
    const std::string key = ChestSlotTriggerKey(_slotIndex);
    if (ButtonCommon* buy = buyButton.Get()) {
        CurrencyValue price(CurrencyType::Hard, GetPrice());
        // This runs every frame, so the button is rewritten only when the price has changed or its
        // currency display is still off.
        if (buy->GetCurrencyValue().quantity != price.quantity || !buy->GetEnableCurrency()) {
            buy->SetEnableCurrency(true);
            buy->SetCurrencyValue(price);
            buy->SetText(price.AsText(CurrencyFormat::Spaced));
        }
    }
    if (Label* label = unlockingLabel.Get()) {
        if (slot->state == ChestSlotStats::State::Unlocking) {
            label->SetText(LocalizationUtil::Get("ChestSlotOpening") + ": " +
                           Countdown(player.GetRemainingTimeForTrigger(key).TotalSeconds()));
        } else {
            // A locked slot has no running trigger, so its full unlock duration is shown.
            label->SetText(LocalizationUtil::Get("ChestSlotLocked") + ": " + Countdown(slot->unlockDuration));
        }
    }
}

// The single way to report success. The flag is set before the close, so a second call while the
// window is closing does nothing.
void WindowChestSlotUnlock::Succeed(int price) {
    if (_finished) return;
    _finished = true;
    _refreshing = false;
    // Copied so that the delivery after the close does not touch the window.
    SuccessCallback callback = successCallback;
    auto deliver = [callback, price] {
        if (callback) callback(price);
    };
    if (Window* window = GetWindow()) {
        window->Close(deliver, true);
    } else {
        deliver();
    }
}

void WindowChestSlotUnlock::OnBuyButtonPressed() {
    if (_finished || _speedingUp) return;
    // Fixed at the press: the price is worked out anew for each refresh, but the amount reported
    // must be the amount paid.
    const int price = GetPrice();
    const int slot = _slotIndex;
    CurrencyManager::SpendCurrency(CurrencyType::Hard, price,
                                   [self = Ref<WindowChestSlotUnlock>(this), slot, price](bool paid) {
                                       if (!paid) return;  // The shortfall window is open; this one stays.
                                       WindowChestSlotUnlock* window = self.Get();
                                       if (window && window->_slotIndex == slot) {
                                           window->Succeed(price);
                                       }
                                   });
}

void WindowChestSlotUnlock::OnVideoButtonPressed() {
    if (_finished || _speedingUp) return;
    // Nothing changes until the video is reported as watched; SpeedUp then tests the slot again,
    // since its state may have changed meanwhile.
    ShopContext::PlayVideo(ShopContext::kSpeedupChestSlotPlacement,
                           [self = Ref<WindowChestSlotUnlock>(this)](bool watched) {
                               WindowChestSlotUnlock* window = self.Get();
                               if (watched && window) window->SpeedUp();
                           });
}

// Moves the slot's trigger closer over a few seconds instead of in one jump, so that the countdown
// is seen running down.
void WindowChestSlotUnlock::SpeedUp() {
    const ChestSlotStats* slot = ChestSlotRecord(_slotIndex);
    if (_finished || _speedingUp || !slot || slot->state != ChestSlotStats::State::Unlocking) return;
    _speedingUp = true;
    const std::string key = ChestSlotTriggerKey(_slotIndex);
    PlayerStats& player = PlayerStats::instance();
    const TimeSpan left = player.GetRemainingTimeForTrigger(key);
    // Two hours left become one hour; exactly 3600 seconds left, or fewer, become zero.
    const std::int64_t target = left.TotalSeconds() > kFinishNowSeconds ? left.ticks / 2 : 0;
    const bool finishNow = target == 0;
    // Touches are blocked in this window's name and released in the same name when the tween
    // completes.
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->DisableTouches(*this);
    if (Clock* icon = clock.Get()) icon->ClockDuringSeconds(kVideoSpeedUpSeconds);
    // Refresh would see the trigger reached and close the window without reporting success. It is
    // halted here, and the tween updates the display instead.
    if (finishNow) _refreshing = false;
    const float from = static_cast<float>(left.ticks);
    const float to = static_cast<float>(target);
    _speedUp = Tween::Value(*this, 0.0f, 1.0f, kVideoSpeedUpSeconds,
                            [this, key, from, to, finishNow](float t) {
                                const float ticks = from + (to - from) * t;
                                // The trigger is set from the present moment at each step, so time
                                // passing during the animation is not counted as well. Going from
                                // 7200 to 3600 seconds, t = 0.5 puts it 5400 seconds ahead.
                                PlayerStats::instance().SetDateTrigger(
                                    key, WallClock::Now() + TimeSpan{static_cast<std::int64_t>(ticks)});
                                if (finishNow) RefreshDisplay();
                            })
                   .SetEase(Ease::OutQuad)
                   .SetRealTime(true)
                   .OnComplete([this, finishNow] {
                       _speedingUp = false;
                       if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker())
                           blocker->EnableTouches(*this);
                       // Saved once at the end, not at every step of the tween.
                       PlayerStats::instance().Save(false);
                       // A finished unlock reports a price of 0. After a mere halving the window
                       // stays open and its buttons work again.
                       if (finishNow) Succeed(0);
                   });
}

void WindowChestSlotUnlock::OnInfoButtonPressed() {
    WindowManager* windows = ShopContext::Windows();
    if (auto* odds = windows ? windows->NewWindow<WindowShopItemInfoChestExtra>() : nullptr) {
        // The chest has not been bought at this point, hence false.
        odds->Populate(_chestValue, false);
    }
}

}  // namespace sv
