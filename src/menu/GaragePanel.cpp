/*
 * Shows the player's current car with the controls its state allows, and carries out play, buy and
 * customise. SetupGaragePreview derives the whole view from PlayerStats; starting, enabling, a car
 * selection, the closing of the garage screen and a finished purchase all lead back to it, so it
 * has to bear repeated calls. A purchase continues in the callback given to CurrencyManager, which
 * records the car, saves, and leaves the refresh until the prizes have been handed to the menu.
 */
#include "menu/GaragePanel.h"

#include "app/analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/economy/PrizeValue.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/LeagueBadges.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "menu/MultiplayerPanel.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

void SetActive(Component* c, bool active) {
    // Accepts null so that callers can pass an unset reference directly.
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

void GaragePanel::Awake() {
    type = Type::Garage;
}

void GaragePanel::Start() {
    // Paired with the Unsubscribe in OnDestroy, which must name the same event, object and method.
    EventManager::Subscribe(&EventManager::onCarSelect, this, &GaragePanel::OnCarSelect);
    SetupGaragePreview();
}

void GaragePanel::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &GaragePanel::OnCarSelect);
}

void GaragePanel::OnEnable() {
    SetupGaragePreview();
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::garage_opened);
}

void GaragePanel::OnCarSelect(const std::string& /*carIdent*/) {
    SetupGaragePreview();
}

bool GaragePanel::IsGarageScreenOpen() const {
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* garage = menu ? menu->garage.Get() : nullptr;
    return garage && garage->ActiveSelf();
}

void GaragePanel::Update() {
    const bool open = IsGarageScreenOpen();
    // Back from the garage screen the panel shows the car as the screen left it.
    if (_garageScreenWasOpen && !open) SetupGaragePreview();
    // Stored last, so that the next Update can compare against it: only the step from true to
    // false rebuilds the preview, once for each closing and not on every pass while the screen is
    // shut.
    _garageScreenWasOpen = open;
}

void GaragePanel::SetupGaragePreview() {
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* viewer = menu ? menu->garageCarPreviewObject() : nullptr;
    if (viewer) viewer->SetActive(true);
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    const CarData* data = car ? car->GetCarData() : nullptr;
    // Without a car or its design data there is nothing to play, fit, buy or unlock, so all four
    // controls are hidden.
    if (!car || !data) {
        SetActive(_playButton.Get(), false);
        SetActive(_customizeButton.Get(), false);
        SetActive(_buyButton.Get(), false);
        SetActive(_lockedContainer.Get(), false);
        return;
    }
    // A car that no league unlocks shows no league, rather than the one of the car shown before.
    const LeagueData* league = LeagueManager::GetLeagueForUnlockingCar(car->carIdent);
    if (Label* label = _leagueLabel.Get()) {
        label->gameObject().SetActive(league != nullptr);
        if (league) label->SetText(LocalizationUtil::Get(league->keyName));
    }
    if (RectTransform* icons = _leagueIconContainer.Get()) {
        // Called for a null league too, because it also clears out the badge of the car shown
        // before.
        LeagueBadges::PlaceBadge(league, *icons);
        icons->gameObject().SetActive(league != nullptr);
    }
    if (ButtonCommon* buy = _buyButton.Get()) buy->SetCurrencyValue(data->purchasePrice);
    const bool purchased = car->state == CarStats::State::Purchased;
    // Play and customise also need the viewer: without it there is no car to race or to fit.
    SetActive(_playButton.Get(), purchased && viewer);
    SetActive(_customizeButton.Get(), purchased && viewer);
    // The state has one value at a time, so the buy button and the locked mark never show
    // together, and a purchased car shows neither.
    SetActive(_buyButton.Get(), car->state == CarStats::State::Unlocked);
    SetActive(_lockedContainer.Get(), car->state == CarStats::State::Locked);
}

void GaragePanel::OpenPanel(Callback callback) {
    gameObject().SetActive(true);
    // The caller's callback is wrapped so that the header is updated before it runs; it may be
    // empty, hence the check.
    AnimateMenuPanel(*this, true, true, [callback = std::move(callback)] {
        MenuManager* menu = MenuManager::instance.Get();
        if (MenuHeader* header = menu ? menu->header.Get() : nullptr) header->SetActiveButton(Type::Multiplayer);
        if (callback) callback();
    });
}

void GaragePanel::ClosePanel(Callback callback) {
    AnimateMenuPanel(*this, false, true, std::move(callback));
}

void GaragePanel::OnPlayPressed() {
    MenuManager* menu = MenuManager::instance.Get();
    if (!menu) return;
    // The lambda holds copies of these references instead of `this` and resolves them on each
    // call, so what TryPlay calls back does not depend on the panel.
    Ref<Transform> label = _playButtonLabel;
    Ref<Transform> dots = _playButtonLoadingDots;
    auto show = [label, dots](bool loading) {
        if (Transform* d = dots.Get()) d->gameObject().SetActive(loading);
        if (Transform* l = label.Get()) l->gameObject().SetActive(!loading);
    };
    menu->TryPlay([show] { show(true); }, [show] { show(false); });
}

void GaragePanel::OnBuyPressed() {
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    const CarData* data = car ? car->GetCarData() : nullptr;
    // A locked or already purchased car ends here, before any currency is spent.
    if (!car || !data || car->state != CarStats::State::Unlocked) return;
    // Copied because another car may be current when the callback runs: the purchase must go to
    // the car that was paid for, which is looked up again by this identifier.
    const std::string ident = car->carIdent;
    Ref<GaragePanel> self(this);
    CurrencyManager::SpendCurrency(data->purchasePrice, [self, ident](bool success) {
        if (!success) return;
        PlayerStats& stats = PlayerStats::instance();
        CarStats* bought = stats.GetCarStatsByIdent(ident);
        if (!bought) return;
        bought->Purchase("Garage");
        // The new car is the one home shows from now on, also after a restart.
        stats.currentPurchasedCarIdent = ident;
        stats.pendingPrizes.push_back(PrizeValue::CreateCarPrize(PrizeType::Car, ident));
        // Follows the purchase, the new current car and the queued prize, so that one save comes
        // after the complete change.
        stats.Save(false);
        MenuManager* menu = MenuManager::instance.Get();
        auto refresh = [self] {
            // The panel may be gone by the time the prizes have been shown, so it is resolved only
            // now.
            if (GaragePanel* panel = self.Get()) panel->SetupGaragePreview();
        };
        if (menu) {
            menu->ShowPendingPrizes(refresh);
        } else {
            // With no menu to show the prizes, the view is refreshed directly and the prize stays
            // queued.
            refresh();
        }
    });
}

void GaragePanel::OnCustomizePressed() {
    if (MenuManager* menu = MenuManager::instance.Get()) menu->CloseCarSelectorToGarage();
}

}  // namespace sv
