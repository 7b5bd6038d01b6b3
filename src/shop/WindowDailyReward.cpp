/*
 * Shows a calendar of daily rewards, lets the player claim today's, and colours the menu button
 * that signals a waiting reward. The tiles, the window and the button share no state of their own;
 * each asks PlayerStats for today's index and whether a claim is open. The window gives every tile
 * its position as an index when it is enabled, and the tiles redraw themselves when the rewards
 * manager or the window manager sends an event. A claim is saved first, then the window hides
 * until the pending prizes have been shown, and comes back.
 */
#include "shop/WindowDailyReward.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsParameters.h"
#include "core/AndroidBackButtonBinding.h"
#include "core/EventManager.h"
#include "core/TimeUtil.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopContext.h"
#include "shop/ShopPictures.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/window/Window.h"

namespace sv {

namespace {

// Each bound belongs to the larger picture: 7999 soft is small, 8000 medium, 12000 large; 14 hard
// is small, 15 medium, 65 large.
constexpr int kSoftMid = 8000;
constexpr int kSoftHigh = 12000;
constexpr int kHardMid = 15;
constexpr int kHardHigh = 65;
constexpr ClaimGlow::Timing kGlowTiming{2.5f, 1.5f, 1.0f, 0.5f, 0.15f};

int TodayIndex() {
    return PlayerStats::instance().dailyRewardsManager.dailyRewardIndex();
}

bool Claimable() {
    return PlayerStats::instance().dailyRewardsManager.IsAnyDailyRewardClaimable();
}

}  // namespace

// --- Tile --------------------------------------------------------------------------------------------------------

const char* DailyReward::CurrencyPictureName(bool soft, int quantity) {
    if (soft) return quantity < kSoftMid ? "SoftPackSmall" : quantity < kSoftHigh ? "SoftPackMedium" : "SoftPackLarge";
    return quantity < kHardMid ? "HardPackSmall" : quantity < kHardHigh ? "HardPackMedium" : "HardPackLarge";
}

// Returns one of the literals, not the caller's string, so the pointer stays valid after the ident
// is gone. An unknown ident gets the common chest.
const char* DailyReward::ChestPictureName(const std::string& chestIdent) {
    for (const char* known : {"ChestCommon", "ChestRare", "ChestEpic", "ChestLegendary"}) {
        if (chestIdent == known) return known;
    }
    return "ChestCommon";
}

// The subscriptions last only while the tile is enabled; each needs its matching removal in
// OnDisable, or events would reach a disabled tile.
void DailyReward::OnEnable() {
    EventManager::Subscribe(&EventManager::onDailyRewardsManagerUpdated, this,
                            &DailyReward::OnDailyRewardsManagerUpdated);
    EventManager::Subscribe(&EventManager::onWindowOpened, this, &DailyReward::OnWindowOpened);
}

void DailyReward::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onDailyRewardsManagerUpdated, this,
                              &DailyReward::OnDailyRewardsManagerUpdated);
    EventManager::Unsubscribe(&EventManager::onWindowOpened, this, &DailyReward::OnWindowOpened);
    StopClaimGlow();
}

// Binds the tile to one entry of the calendar. Without an inventory the data is null, and the
// redraw only clears the prize picture.
void DailyReward::CustomizeWithIndex(int index) {
    const InventoryData* inventory = InventoryData::instance();
    data = inventory ? inventory->GetDailyRewardDataWithIndex(index) : nullptr;
    UpdateGraphics();
}

void DailyReward::OnWindowOpened(Window* window) {
    // The event is raised for other windows too; only the daily reward window may release the glow
    // animation.
    if (!window || window->windowType != WindowType::DailyReward) return;
    _isWindowOpened = true;
    UpdateGraphics();
}

void DailyReward::OnDailyRewardsManagerUpdated() {
    UpdateGraphics();
}

void DailyReward::UpdateGraphics() {
    // Cleared before the data is tested, so a tile that lost its entry keeps no old prize and
    // repeated redraws do not pile up pictures.
    if (RectTransform* root = prizeRoot.Get()) ShopPictures::Clear(*root);
    if (!data) return;
    const int today = TodayIndex();
    // The order counts from 0 and is compared with today's index: smaller is claimed, equal is
    // today, larger is still to come. With today at 2, the tile of order 2 is highlighted and
    // labelled 3.
    const int order = data->order;
    const ShopPalette& palette = ShopContext::palette;
    if (Image* back = background.Get()) back->SetColor(order == today ? palette.pistachio : palette.baseDarker);
    if (Image* frame = border.Get()) frame->gameObject().SetActive(order == today);
    if (Label* day = dayLabel.Get()) {
        day->SetText(std::to_string(order + 1));
        day->SetColor(order == today ? palette.textDark : palette.textLight);
    }
    if (RectTransform* claimed = claimedContainer.Get()) claimed->gameObject().SetActive(order < today);
    const PrizeValue& prize = data->prize;
    RectTransform* root = prizeRoot.Get();
    // A prize that is neither currency nor a chest gets no picture, and the bottom label keeps its
    // text.
    if (prize.type == PrizeType::SoftCurrency || prize.type == PrizeType::HardCurrency) {
        const int quantity = prize.currencyValue.quantity;
        if (root)
            ShopPictures::Place(CurrencyPictureName(prize.currencyValue.currencyType == CurrencyType::Soft, quantity),
                                *root);
        if (Label* bottom = bottomLabel.Get()) bottom->SetText(prize.currencyValue.AsText(CurrencyFormat::Spaced));
    } else if (prize.type == PrizeType::Chest) {
        if (root) ShopPictures::Place(ChestPictureName(prize.chest.ident), *root);
        const InventoryData* inventory = InventoryData::instance();
        const ChestData* chest = inventory ? inventory->GetChestByIdent(prize.chest.ident) : nullptr;
        if (Label* bottom = bottomLabel.Get()) bottom->SetText(chest ? LocalizationUtil::Get(chest->keyName) : "");
    }
    if (Label* bottom = bottomLabel.Get()) bottom->SetColor(order == today ? palette.textDark : palette.textLight);
}

void DailyReward::Update() {
    if (!data) return;
    // Both parts are needed: after a claim a tile can match today's index while the next claim is
    // still waiting for its time.
    const bool claimableNow = data->order == TodayIndex() && Claimable();
    if (RectTransform* container = claimGlowContainer.Get()) container->gameObject().SetActive(claimableNow);
    // The container above follows the claim at once, but the animation waits until the window has
    // opened.
    if (!_isWindowOpened) return;
    if (claimableNow)
        StartClaimGlow();
    else
        StopClaimGlow();
}

void DailyReward::StartClaimGlow() {
    _claimGlow.Start(*this, claimGlow, claimGlowStart, claimGlowEnd, kGlowTiming);
}

void DailyReward::StopClaimGlow() {
    _claimGlow.Stop(claimGlow);
}

// --- Window ------------------------------------------------------------------------------------------------------

void WindowDailyReward::Start() {
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::daily_rewards_opened,
                                           AnalyticsParameters::Create().Append("isClaimable", Claimable()));
}

void WindowDailyReward::OnEnable() {
    // Rebuilt at each enabling, since the list is gathered from the container's children and would
    // otherwise hold every tile twice.
    _dailyRewards.clear();
    if (RectTransform* container = dailyRewardContainer.Get()) {
        for (Transform* child : container->Children()) {
            if (auto* tile = child->gameObject().GetComponent<DailyReward>()) _dailyRewards.emplace_back(tile);
        }
    }
    // A tile's place among the tiles decides its day; children without a DailyReward are not
    // counted.
    for (std::size_t i = 0; i < _dailyRewards.size(); ++i) _dailyRewards[i]->CustomizeWithIndex(static_cast<int>(i));
    if (DailyReward* big = bigDailyReward.Get()) big->CustomizeWithIndex(TodayIndex());
    if (AndroidBackButtonInhibitor* inhibitor = backKeyInhibitor.Get()) inhibitor->SetEnabled(false);
}

void WindowDailyReward::Update() {
    // The button also waits for the prize presentation to end, while the timer below depends on
    // the claim alone.
    const bool claimable = Claimable() && !_presenting;
    if (Label* timer = timerLabel.Get()) {
        timer->gameObject().SetActive(!Claimable());
        if (!Claimable()) {
            TimeSpan left =
                PlayerStats::instance().GetRemainingTimeForTrigger(PlayerStats::GetDailyRewardDateTriggerKey());
            // The trigger may already have passed when this frame asks, so the time is held at
            // zero.
            if (left.ticks < 0) left.ticks = 0;
            timer->SetText(LocalizationUtil::Get("Next") + ": " +
                           TimeUtil::FormatTriggerTime(std::chrono::duration<double>(left.TotalSeconds())));
        }
    }
    if (ButtonCommon* button = claimButton.Get()) button->SetInteractable(claimable);
    if (CanvasGroup* group = claimButtonCanvasGroup.Get()) group->alpha = claimable ? 1.0f : kDisabledAlpha;
}

void WindowDailyReward::OnButtonPressed() {
    // The button's state is only refreshed once a frame, so the press tests the same conditions
    // itself.
    if (_presenting || !Claimable()) return;
    PlayerStats& player = PlayerStats::instance();
    // Moves the calendar, grants the reward and sets the next claim at 02:00 in one step.
    if (!player.dailyRewardsManager.ClaimCurrentReward()) return;
    // Saved before the prizes are shown, so the claim is kept if the app is closed during the
    // presentation.
    player.Save(false);
    // The claim may have changed today's index, so the large tile is bound again.
    if (DailyReward* big = bigDailyReward.Get()) big->CustomizeWithIndex(TodayIndex());
    // Set before the prizes are asked for: should their callback come at once, EndPresentation
    // must be the one to have the last word on this flag.
    _presenting = true;
    Window* window = GetWindow();
    if (window) {
        window->Hide(false);
        // Hidden, the window must not be closed or tapped while the prizes are shown over it.
        if (window->alphaGroup) window->alphaGroup->blocksRaycasts = false;
    }
    if (AndroidBackButtonInhibitor* inhibitor = backKeyInhibitor.Get()) inhibitor->SetEnabled(true);
    // The window can be destroyed while the prizes are on screen, so the callback looks it up
    // through a Ref.
    ShopContext::ShowPendingPrizes([self = Ref<WindowDailyReward>(this)] {
        if (WindowDailyReward* me = self.Get()) me->EndPresentation();
    });
}

// Undoes what OnButtonPressed set up: the back key works again, and the window takes touches
// before it is shown.
void WindowDailyReward::EndPresentation() {
    _presenting = false;
    if (AndroidBackButtonInhibitor* inhibitor = backKeyInhibitor.Get()) inhibitor->SetEnabled(false);
    if (Window* window = GetWindow()) {
        if (window->alphaGroup) window->alphaGroup->blocksRaycasts = true;
        window->Show(true);
    }
}

// --- Home button -------------------------------------------------------------------------------------------------

void MenuDailyReward::Update() {
    // Read every frame, so the button changes by itself when the next reward becomes due, without
    // an event.
    const bool claimable = Claimable();
    const ShopPalette& palette = ShopContext::palette;
    if (Image* back = background.Get()) {
        back->SetColor(claimable ? palette.pistachio : glm::vec4(0.0f, 0.0f, 0.0f, 0.7f));
    }
    if (Label* glyph = icon.Get()) glyph->SetColor(claimable ? palette.dark : palette.textLight);
    if (Label* text = label.Get()) text->SetColor(claimable ? palette.textDark : palette.textLight);
}

}  // namespace sv
