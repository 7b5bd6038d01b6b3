/*
 * Answers a currency shortfall with one of two windows and reports the outcome through the
 * callback the window carries. The install function puts two lambdas into CurrencyManager; each
 * opens its window through ShopContext, fills it and then hands it the callback. The conversion
 * window can lead on to the pack window when hard currency is short as well, and then passes its
 * own answer along inside a new callback. Each window keeps a flag so that only the first accepted
 * press acts, and an answer is delivered after the close, from copies that no longer need the
 * window.
 */
#include "shop/ShortfallWindows.h"

#include "data/catalogue/InventoryData.h"
#include "engine/scene/GameObject.h"
#include "shop/ShopContext.h"
#include "shop/ShopDeepLinks.h"
#include "shop/ShopItem.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

// Gives the card its own copy of the section's first item. The result is null when there is no
// inventory or the section is empty, and the card is then updated with null data.
std::shared_ptr<const ShopItemData> FirstItemOfSection(ShopItemSection section) {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return nullptr;
    auto items = inventory->GetShopItemsWithSection(section);
    return items.empty() ? nullptr : std::make_shared<ShopItemData>(*items.front());
}

}  // namespace

// --- Not enough hard currency ------------------------------------------------------------------------------------

void WindowNoHardCurrency::SetNoHardCurrency(int quantity) {
    std::vector<const ShopItemData*> packs = CurrencyManager::GetHardCurrencyItemDatasCoveringQuantity(quantity, true);
    ShopItem* cards[] = {firstShopItem.Get(), secondShopItem.Get()};
    for (std::size_t i = 0; i < 2; ++i) {
        ShopItem* card = cards[i];
        if (!card) continue;
        // With one covering pack the second card is hidden; with none both are.
        if (i >= packs.size()) {
            card->gameObject().SetActive(false);
            continue;
        }
        // Switched on again, because an earlier call with fewer packs may have hidden this card.
        card->gameObject().SetActive(true);
        card->data = std::make_shared<ShopItemData>(*packs[i]);
        card->UpdateResourcesWithData();
        // OnPackBought shows the pending prizes itself once the window has closed, so the card
        // must not show them too.
        card->showPendingPrizePanelWhenSuccess = false;
        // The purchase can finish after the window has gone, so the callback holds a Ref and drops
        // the result when Get gives null.
        card->shopItemCallback = [self = Ref<WindowNoHardCurrency>(this)](bool success) {
            if (WindowNoHardCurrency* window = self.Get()) window->OnPackBought(success);
        };
    }
}

// Any result ends the window: a failed purchase closes it too and answers false.
void WindowNoHardCurrency::OnPackBought(bool success) {
    if (_answered) return;
    _answered = true;
    // The answer is taken by value: this window is gone when it is delivered.
    CurrencyManager::SpendCallback answer = callback;
    auto deliver = [answer, success] {
        if (success) ShopContext::ShowPendingPrizes();
        if (answer) answer(success);
    };
    // Without a host window there is no close to wait for, so the answer is delivered at once.
    if (Window* window = GetWindow()) {
        window->Close(deliver, true);
    } else {
        deliver();
    }
}

void WindowNoHardCurrency::OnShopButtonPressed() {
    if (_answered) return;
    // This is the flag OnPackBought tests, so a pack result that arrives after the player chose
    // the shop is ignored.
    _answered = true;
    ShopDeepLinks::WindowNoHardCurrencyGoToShop(GetWindow());
}

// --- Conversion --------------------------------------------------------------------------------------------------

void WindowCurrencyConversion::SetCurrencyConversion(CurrencyType fromType, int fromQuantity, CurrencyType toType,
                                                     int toQuantity) {
    // These stored amounts are what OK later spends and adds; the cards only display them.
    _from = {fromType, fromQuantity};
    _to = {toType, toQuantity};
    if (ShopItem* card = fromShopItem.Get()) SetShopItemWithCurrencyValue(*card, _from);
    if (ShopItem* card = toShopItem.Get()) SetShopItemWithCurrencyValue(*card, _to);
}

// Dresses a card as a plain picture of an amount. A currency other than hard or soft has no sample
// item, so the data is cleared.
void WindowCurrencyConversion::SetShopItemWithCurrencyValue(ShopItem& card, const CurrencyValue& value) {
    if (value.currencyType == CurrencyType::Hard) {
        card.data = FirstItemOfSection(ShopItemSection::HardCurrency);
    } else if (value.currencyType == CurrencyType::Soft) {
        card.data = FirstItemOfSection(ShopItemSection::SoftCurrency);
    } else {
        card.data = nullptr;
    }
    card.DisableButton();
    card.UpdateResourcesWithData();
    card.ForceHidePriceContainers();
    card.ForceHideAllInfos();
    // Set after the card has been filled from its sample item, so that it shows the amount being
    // converted and not the size of the sample pack.
    card.OverrideHardSoftLabel(value);
}

void WindowCurrencyConversion::OnOKButtonPressed() {
    if (_confirmed) return;
    _confirmed = true;
    // Copied because the closure runs after the close, when the window's fields may be gone.
    const CurrencyValue from = _from;
    const CurrencyValue to = _to;
    CurrencyManager::SpendCallback answer = callback;
    auto afterClose = [from, to, answer] {
        bool success = false;
        // The balance is tested when the close has finished, not at the press, so the decision
        // rests on what the player holds at the moment of paying.
        if (CurrencyManager::IsEnoughCurrencyAvailable(from.currencyType, from.quantity)) {
            CurrencyManager::SpendCurrency(from);
            CurrencyManager::AddCurrency(to);
            success = true;
        } else if (from.currencyType == CurrencyType::Hard) {
            WindowManager* windows = ShopContext::Windows();
            if (auto* next = windows ? windows->NewWindow<WindowNoHardCurrency>() : nullptr) {
                next->SetNoHardCurrency(from.quantity);
                // Whatever the pack gives, the requested purchase did not happen.
                next->callback = [answer](bool) {
                    if (answer) answer(false);
                };
                // Leaves before the common answer below; the pack window now owns the reply, and
                // the caller must not be answered twice.
                return;
            }
        }
        if (answer) answer(success);
    };
    if (Window* window = GetWindow()) {
        window->Close(afterClose, true);
    } else {
        afterClose();
    }
}

// --- Hooks -------------------------------------------------------------------------------------------------------

void InstallShortfallWindows() {
    CurrencyManager::openNoHardCurrencyWindow = [](int quantity, CurrencyManager::SpendCallback answer) {
        WindowManager* windows = ShopContext::Windows();
        auto* window = windows ? windows->NewWindow<WindowNoHardCurrency>() : nullptr;
        // With no window manager or no window nobody could reply later, so the request is refused
        // here.
        if (!window) {
            if (answer) answer(false);
            return;
        }
        window->SetNoHardCurrency(quantity);
        window->callback = std::move(answer);
    };
    CurrencyManager::openCurrencyConversionWindow = [](CurrencyValue from, CurrencyValue to,
                                                       CurrencyManager::SpendCallback answer) {
        WindowManager* windows = ShopContext::Windows();
        auto* window = windows ? windows->NewWindow<WindowCurrencyConversion>() : nullptr;
        if (!window) {
            if (answer) answer(false);
            return;
        }
        window->SetCurrencyConversion(from.currencyType, from.quantity, to.currencyType, to.quantity);
        window->callback = std::move(answer);
    };
}

void UninstallShortfallWindows() {
    CurrencyManager::openNoHardCurrencyWindow = nullptr;
    CurrencyManager::openCurrencyConversionWindow = nullptr;
}

}  // namespace sv
