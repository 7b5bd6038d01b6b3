/*
 * Runs the chest slots and the cups chest from the player's saved records. A slot moves from Empty
 * through NewAnimation, Locked and Unlocking to Open and back to Empty; the state lives in
 * PlayerStats, and each ChestSlot polls it every frame and redraws when it changes. Presses start
 * the timer, open the unlock window or open the chest, and a paid unlock joins the same path by
 * setting Open and pressing again. The timer is a date trigger under a key made from the slot
 * index. ChestSlotInitializer creates one view per record, and ChestCupsInfo handles the separate
 * chest that fills with cups.
 */
#include "shop/ChestSlot.h"

#include <cmath>

#include <fmt/format.h>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsParameters.h"
#include "app/services/platform/PlatformServices.h"
#include "core/TimeUtil.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "shop/NewChestPanel.h"
#include "shop/ShopContext.h"
#include "shop/ShopPictures.h"
#include "shop/WindowChestSlotUnlock.h"
#include "shop/progression/CupInfo.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

constexpr glm::vec4 kLockedBehindColor{0.294f, 0.294f, 0.294f, 0.474f};
constexpr double kSecondsPerHour = 3600.0;

void Show(const Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.Get()) r->gameObject().SetActive(shown);
}

// Time that has run out shows as zero and not as a negative countdown, which can matter between
// the deadline and the next state change.
std::string Countdown(TimeSpan left) {
    if (left.ticks < 0) left.ticks = 0;
    return TimeUtil::FormatTriggerTime(std::chrono::duration<double>(left.TotalSeconds()));
}

// Null when there is no catalogue or the ident is unknown, so a non-null result also proves that
// the catalogue exists.
const ChestData* ChestOf(const ChestSlotStats& slot) {
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->GetChestByIdent(slot.chestIdent) : nullptr;
}

}  // namespace

// The index is padded to two digits: slot 3 gives "CHEST_SLOT_DATE_TRIGGER_03". Starting, reading
// and removing a timer must all use this key, or a slot would lose track of its own trigger.
std::string ChestSlotTriggerKey(int slotIndex) {
    return "CHEST_SLOT_DATE_TRIGGER_" + fmt::format("{:02}", slotIndex);
}

// Points into PlayerStats itself, so a write through it changes the player's record directly. An
// index out of range gives null.
ChestSlotStats* ChestSlotRecord(int slotIndex) {
    auto& slots = PlayerStats::instance().chestsSlots;
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots.size())) return nullptr;
    return &slots[static_cast<std::size_t>(slotIndex)];
}

// Prices the time still to wait: the remaining time while unlocking, the full duration while
// locked, and nothing in the other states. At 10 coins an hour, 5400 seconds cost 15, and 100
// seconds are about 0.28 coins and cost 1.
int ChestSlotUnlockPrice(int slotIndex) {
    const ChestSlotStats* slot = ChestSlotRecord(slotIndex);
    const InventoryData* inventory = InventoryData::instance();
    if (!slot || !inventory) return 0;
    double hours = 0.0;
    if (slot->state == ChestSlotStats::State::Unlocking) {
        const std::string key = ChestSlotTriggerKey(slotIndex);
        PlayerStats& player = PlayerStats::instance();
        if (player.ExistsDateTrigger(key))
            hours = player.GetRemainingTimeForTrigger(key).TotalSeconds() / kSecondsPerHour;
    } else if (slot->state == ChestSlotStats::State::Locked) {
        hours = slot->unlockDuration / kSecondsPerHour;
    }
    const float price = static_cast<float>(inventory->HardCoinPricePerChestSlotHourUnlock) * static_cast<float>(hours);
    // Rounding up charges a whole coin for any started fraction. The lower bound covers a trigger
    // that is already past, whose remaining time would be negative.
    return std::max(0, static_cast<int>(std::ceil(price)));
}

// --- Slot --------------------------------------------------------------------------------------------------------

void ChestSlot::Awake() {
    // Remembers the tint set in the scene, because UpdateBackground overwrites it for an open slot
    // and needs it again afterwards.
    if (Image* image = background.Get()) _backgroundColor = image->color;
}

void ChestSlot::Bind(int index) {
    slotIndex = index;
    UpdateAllGraphics();
}

glm::vec2 ChestSlot::GetChestContainerSize() const {
    const RectTransform* container = chestContainer.Get();
    if (!container) return {0.0f, 0.0f};
    // Corner 0 is shared by both measured edges. Lengths in world space are used instead of
    // coordinate differences, so the size also holds for a rotated or scaled container.
    auto corners = container->WorldCorners();
    return {glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0])};
}

void ChestSlot::Update() {
    ChestSlotStats* slot = chestSlotStats();
    if (!slot) return;
    // The redraw rebuilds the chest picture, so it is done only for the first frame and on a
    // change of state. Polling catches changes made to the record from elsewhere.
    if (!_drawn || slot->state != _lastState) UpdateAllGraphics();
    // Needed every frame because the locked plate depends on the other slots too: it changes when
    // any of them starts or stops unlocking.
    UpdateBottomLocked();
    if (slot->state == ChestSlotStats::State::NewAnimation && !_doingNewAnimation) {
        if (NewChestPanel* panel = newChestPanel.Get()) {
            // Keeps the animation from being queued again on each frame while the state is still
            // NewAnimation.
            _doingNewAnimation = true;
            panel->EnqueueAnimation(*this, [self = Ref<ChestSlot>(this)] {
                ChestSlot* me = self.Get();
                if (!me) return;
                me->_doingNewAnimation = false;
                // The record is looked up again when the animation ends, and only a slot still in
                // NewAnimation becomes Locked. A state set in the meantime is not overwritten.
                if (ChestSlotStats* record = me->chestSlotStats();
                    record && record->state == ChestSlotStats::State::NewAnimation) {
                    record->state = ChestSlotStats::State::Locked;
                    PlayerStats::instance().Save(false);
                }
            });
        }
    }
    if (slot->state == ChestSlotStats::State::Unlocking) {
        UpdateLabel();
        const std::string key = ChestSlotTriggerKey(slotIndex);
        PlayerStats& player = PlayerStats::instance();
        // A missing trigger counts as reached. Otherwise the slot would stay in Unlocking with no
        // time to wait for.
        if (!player.ExistsDateTrigger(key) || player.IsDateTriggerReached(key)) {
            player.RemoveDateTrigger(key);
            slot->state = ChestSlotStats::State::Open;
            UpdateAllGraphics();
        }
    }
    // Comes last so that it sees a state changed earlier in this same frame.
    if (ButtonCommon* b = button.Get()) {
        b->SetInteractable(slot->state != ChestSlotStats::State::Empty &&
                           slot->state != ChestSlotStats::State::NewAnimation);
    }
}

void ChestSlot::UpdateAllGraphics() {
    ChestSlotStats* slot = chestSlotStats();
    if (!slot) return;
    UpdateBackground();
    UpdateLabel();
    UpdateChestContainer();
    UpdateBottom();
    UpdateTitle();
    _lastState = slot->state;
    _drawn = true;
}

// Reads the record without a null check and relies on UpdateAllGraphics having made it, as do
// UpdateChestContainer, UpdateBottom and UpdateTitle.
void ChestSlot::UpdateBackground() {
    const ChestSlotStats::State state = chestSlotStats()->state;
    const bool empty = state == ChestSlotStats::State::Empty || state == ChestSlotStats::State::NewAnimation;
    const bool open = state == ChestSlotStats::State::Open;
    if (Image* image = background.Get()) {
        glm::vec4 color = open ? ShopContext::palette.pistachio : _backgroundColor;
        // Alpha is set in every state, so only the red, green and blue of the stored tint are
        // used.
        color.w = empty ? kEmptyAlpha : 1.0f;
        image->SetColor(color);
    }
    if (Image* glow = openAdditiveBackground.Get()) glow->gameObject().SetActive(open);
}

void ChestSlot::UpdateLabel() {
    ChestSlotStats* slot = chestSlotStats();
    // UpdateAllGraphics calls this in any state, but only an unlocking slot has a time to show.
    if (!slot || slot->state != ChestSlotStats::State::Unlocking) return;
    if (Label* label = unlockingLabel.Get()) {
        label->SetText(LocalizationUtil::Get("ChestSlotOpening") + ": " +
                       Countdown(PlayerStats::instance().GetRemainingTimeForTrigger(ChestSlotTriggerKey(slotIndex))));
    }
}

void ChestSlot::UpdateChestContainer() {
    RectTransform* container = chestContainer.Get();
    if (!container) return;
    // Pictures are placed as children, so without this each redraw would add another on top.
    ShopPictures::Clear(*container);
    const ChestSlotStats& slot = *chestSlotStats();
    switch (slot.state) {
        case ChestSlotStats::State::Empty:
        case ChestSlotStats::State::NewAnimation: ShopPictures::Place(ShopPictures::kEmptySlot, *container); break;
        case ChestSlotStats::State::Locked:
        case ChestSlotStats::State::Unlocking:
        case ChestSlotStats::State::Open: ShopPictures::Place(slot.chestIdent, *container); break;
    }
}

void ChestSlot::UpdateBottom() {
    const ChestSlotStats::State state = chestSlotStats()->state;
    Show(emptyContainer, state == ChestSlotStats::State::Empty || state == ChestSlotStats::State::NewAnimation);
    Show(lockedContainer, state == ChestSlotStats::State::Locked);
    Show(unlockingContainer, state == ChestSlotStats::State::Unlocking);
    Show(openContainer, state == ChestSlotStats::State::Open);
}

void ChestSlot::UpdateTitle() {
    const ChestSlotStats& slot = *chestSlotStats();
    const bool shown = slot.state == ChestSlotStats::State::Locked || slot.state == ChestSlotStats::State::Unlocking ||
                       slot.state == ChestSlotStats::State::Open;
    Show(titleContainer, shown);
    // The title fades in only when it goes from hidden to shown. Going from Locked to Unlocking
    // keeps it steady. A fade still running is stopped first, so that two tweens do not write the
    // same alpha.
    if (shown && !_titleShown && titleCanvasGroup) {
        titleCanvasGroup->alpha = 0.0f;
        _titleFade.Kill();
        _titleFade =
            Tween::Alpha(titleCanvasGroup, 1.0f, kTitleFadeSeconds).SetDelay(kTitleFadeDelay).SetRealTime(true);
    }
    _titleShown = shown;
    if (!shown) return;
    if (const ChestData* chest = ChestOf(slot)) {
        if (Label* label = titleLabel.Get()) label->SetText(LocalizationUtil::Get(chest->keyName));
        const InventoryData* inventory = InventoryData::instance();
        // The catalogue needs no check here, because ChestOf found the chest in it.
        const RarityData* rarity = inventory->GetRarityByType(chest->rarityType);
        if (Image* plate = titleNameBackground.Get(); plate && rarity) plate->SetColor(rarity->color);
    }
}

void ChestSlot::UpdateBottomLocked() {
    Image* back = lockedBackground.Get();
    Label* label = lockedLabel.Get();
    // Only one slot is meant to count down at a time. While one does, locked slots are dimmed and
    // offer opening at their hard currency price instead of the tap to unlock.
    const bool someUnlocking = PlayerStats::instance().IsSomeChestSlotOnState(ChestSlotStats::State::Unlocking);
    if (back) back->SetColor(someUnlocking ? kLockedBehindColor : ShopContext::palette.white);
    if (!label) return;
    label->SetColor(someUnlocking ? ShopContext::palette.textLight : ShopContext::palette.textDark);
    std::string text = someUnlocking ? LocalizationUtil::Get("Open") + " " +
                                           CurrencyValue::AsText(CurrencyFormat::Spaced, CurrencyType::Hard,
                                                                 ChestSlotUnlockPrice(slotIndex))
                                     : LocalizationUtil::Get("ChestSlotTapToUnlock");
    // This runs every frame, so the label is touched only when its text really differs.
    if (label->GetText() != text) label->SetText(text);
}

void ChestSlot::OnButtonPressed() {
    ChestSlotStats* slot = chestSlotStats();
    if (!slot) return;
    PlayerStats& player = PlayerStats::instance();
    switch (slot->state) {
        case ChestSlotStats::State::Empty:
        case ChestSlotStats::State::NewAnimation: return;
        case ChestSlotStats::State::Locked:
            // With another slot already counting down, this one cannot start its own timer and is
            // offered for payment, without the video.
            if (player.IsSomeChestSlotOnState(ChestSlotStats::State::Unlocking)) {
                OpenUnlockWindow(false);
                return;
            }
            // Sends the slot number counted from 1, so index 0 is reported as 1. The time is the
            // full duration in seconds.
            AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::pack_unlocked,
                                                   AnalyticsParameters::Create()
                                                       .Append("pack_type", slot->chestIdent.c_str())
                                                       .Append("pack_slot", slotIndex + 1)
                                                       .Append("pack_time", slot->unlockDuration));
            slot->state = ChestSlotStats::State::Unlocking;
            StartRoutine(AskForNotificationPermission());
            // Has to happen before the next Update, which treats an unlocking slot without a
            // trigger as finished and would open it at once. State and trigger then go into the
            // same save.
            player.SetTriggerAddingSeconds(ChestSlotTriggerKey(slotIndex), slot->unlockDuration);
            player.Save(false);
            UpdateAllGraphics();
            return;
        case ChestSlotStats::State::Unlocking: OpenUnlockWindow(true); return;
        case ChestSlotStats::State::Open: OpenChest(); return;
    }
}

Routine ChestSlot::AskForNotificationPermission() {
    // The player is told when the chest is ready, so permission is asked once an unlock has started.
    co_await WaitSeconds{kNotificationPermissionDelay};
    NotificationManager::instance().RequestPermissions();
}

void ChestSlot::OpenUnlockWindow(bool withVideo) {
    WindowManager* windows = ShopContext::Windows();
    auto* window = windows ? windows->NewWindow<WindowChestSlotUnlock>() : nullptr;
    if (!window) return;
    if (!withVideo) window->HideVideoButton();
    window->SetChestValue({chestSlotStats()->chestIdent, ""});
    window->SetSlot(slotIndex);
    // Holds a Ref because the window may still be open when the slot is gone; the payment callback
    // then does nothing.
    window->successCallback = [self = Ref<ChestSlot>(this)](int price) {
        if (ChestSlot* slot = self.Get()) slot->OnUnlockPaid(price);
    };
}

void ChestSlot::OnUnlockPaid(int price) {
    ChestSlotStats* slot = chestSlotStats();
    // A late payment or video for a slot that has moved on (opened meanwhile) changes nothing.
    if (!slot || slot->state == ChestSlotStats::State::Empty || slot->state == ChestSlotStats::State::NewAnimation) {
        return;
    }
    // The price is kept on the record so that OpenChest can pass it on to ProcessChest. A negative
    // value counts as 0.
    slot->priceCache = std::max(0, price);
    slot->state = ChestSlotStats::State::Open;
    // With the state now Open, the press goes straight to OpenChest, so paid and timed unlocks
    // share one way of opening.
    OnButtonPressed();
}

void ChestSlot::OpenChest() {
    ChestSlotStats* slot = chestSlotStats();
    if (!slot || slot->state != ChestSlotStats::State::Open) return;
    // Chest, price and hardcoded ID are read out first, because the record is reset before the
    // grant uses them.
    const ChestData* chest = ChestOf(*slot);
    PlayerStats& player = PlayerStats::instance();
    const int price = slot->priceCache;
    const HardcodedChestID hardcoded = slot->hardcodedChestID;
    // The slot is emptied before the grant, and its timer and price go with it: nothing opens it a second time.
    slot->state = ChestSlotStats::State::Empty;
    slot->priceCache = 0;
    slot->hardcodedChestID = HardcodedChestID::None;
    // After a paid unlock the timer may still be running, and the slot's next chest would use the
    // same key.
    player.RemoveDateTrigger(ChestSlotTriggerKey(slotIndex));
    if (chest) chest->ProcessChest("", false, hardcoded, price, slotIndex + 1, true);
    // The emptied slot and its prizes are saved together, before the prizes are shown.
    player.Save(false);
    UpdateAllGraphics();
    ShopContext::ShowPendingPrizes();
}

// --- Initializer -------------------------------------------------------------------------------------------------

void ChestSlotInitializer::Start() {
    RectTransform* container = slotsContainer.Get();
    GameObject* original = slotTemplate.Get();
    if (!container || !original) return;
    // Removes whatever the container already holds, so the number of views matches the number of
    // records.
    ShopPictures::Clear(*container);
    const int count = static_cast<int>(PlayerStats::instance().chestsSlots.size());
    for (int i = 0; i < count; ++i) {
        GameObject& copy = GameObject::Instantiate(*original, container);
        copy.name = "ChestSlot" + std::to_string(i);
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        // Index and panel are set while the copy is not yet activated here, so its first frame
        // already works on the right record. Bind follows activation because it draws with the
        // tint that Awake stores.
        if (auto* slot = copy.GetComponent<ChestSlot>()) {
            slot->newChestPanel = newChestPanel;
            slot->slotIndex = i;
        }
        copy.SetActive(true);
        if (auto* slot = copy.GetComponent<ChestSlot>()) slot->Bind(i);
    }
}

// --- Cups chest --------------------------------------------------------------------------------------------------

bool ChestCupsInfo::IsFull() const {
    // Both conditions are needed: during the waiting time the chest is not full, whatever the cup
    // count says.
    const PlayerStats& player = PlayerStats::instance();
    return player.CanCupsBeAdded() && player.numCups >= player.GetCupsNeededForChest();
}

// Switches between two views: the count with its bar while cups can be added, and a countdown
// while they cannot.
void ChestCupsInfo::Update() {
    PlayerStats& player = PlayerStats::instance();
    const bool can = player.CanCupsBeAdded();
    if (Label* wait = waitLabel.Get()) wait->gameObject().SetActive(!can);
    for (Label* label : {cupsLabel.Get(), unlockCupsLabel.Get()}) {
        if (label) label->gameObject().SetActive(can);
    }
    if (CupsBar* bar = cupsBar.Get()) bar->gameObject().SetActive(can);
    if (Image* icon = cupsIcon.Get()) icon->gameObject().SetActive(can);
    bool full = false;
    if (can) {
        const int cups = player.numCups;
        const int needed = player.GetCupsNeededForChest();
        if (Label* label = cupsLabel.Get()) {
            // The needed number is drawn smaller: 3 of 10 gives "3<size=60%>/10</size>".
            label->SetText(std::to_string(cups) + "<size=60%>/" + std::to_string(needed) + "</size>");
        }
        if (CupsBar* bar = cupsBar.Get()) {
            bar->SetMinValue(0.0f);
            bar->SetMaxValue(static_cast<float>(needed));
            bar->SetValue(static_cast<float>(cups));
        }
        // Applies the same test as IsFull. It stays false during the wait, so the open button is
        // hidden then.
        full = cups >= needed;
    } else if (Label* wait = waitLabel.Get()) {
        wait->SetText(LocalizationUtil::Get("Next") + ": " +
                      Countdown(player.GetRemainingTimeForTrigger(PlayerStats::GetChestCupsDateTriggerKey())));
    }
    if (RectTransform* unlock = unlockContainer.Get()) unlock->gameObject().SetActive(!full);
    if (ButtonCommon* open = chestCupsButton.Get()) open->gameObject().SetActive(full);
}

void ChestCupsInfo::ChestCupsButtonPressed() {
    // Only a full count opens the chest, so a second tap in the same frame finds it emptied.
    if (!IsFull()) return;
    const InventoryData* inventory = InventoryData::instance();
    const ChestData* chest = inventory ? inventory->GetChestByIdent(kCupsChestIdent) : nullptr;
    PlayerStats& player = PlayerStats::instance();
    // The cups are used up before the grant, and the save below stores the reset together with the
    // prizes.
    player.numCups = 0;
    player.numCupsChestOpened += 1;
    player.NewChestCupsDate();
    // Passes 0 where a slot passes its index plus 1, so this chest cannot be taken for one from a
    // slot. It has no price either.
    if (chest) chest->ProcessChest("", false, HardcodedChestID::None, 0, 0, true);
    player.Save(false);
    ShopContext::ShowPendingPrizes();
}

}  // namespace sv
