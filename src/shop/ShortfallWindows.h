#pragma once

#include "data/economy/Currency.h"
#include "data/economy/CurrencyManager.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ShopItem;

/// Offered when hard currency is short: up to two packs that cover the amount, and the way to the shop's packs.
class WindowNoHardCurrency : public WindowConstraint {
public:
    Ref<ShopItem> firstShopItem;
    Ref<ShopItem> secondShopItem;
    CurrencyManager::SpendCallback callback;

    void SetNoHardCurrency(int quantity);
    void OnShopButtonPressed();

private:
    void OnPackBought(bool success);
    bool _answered = false;
};

/// Offered when a currency that hard currency buys is short: pays the whole amount with hard currency.
class WindowCurrencyConversion : public WindowConstraint {
public:
    Ref<ShopItem> fromShopItem;
    Ref<ShopItem> toShopItem;
    CurrencyManager::SpendCallback callback;

    void SetCurrencyConversion(CurrencyType fromType, int fromQuantity, CurrencyType toType, int toQuantity);
    void SetShopItemWithCurrencyValue(ShopItem& card, const CurrencyValue& value);
    void OnOKButtonPressed();

    const CurrencyValue& from() const { return _from; }
    const CurrencyValue& to() const { return _to; }

private:
    CurrencyValue _from;
    CurrencyValue _to;
    bool _confirmed = false;
};

/// Lets the currency service open the two windows through the scene's window manager (ShopContext).
void InstallShortfallWindows();
void UninstallShortfallWindows();

}  // namespace sv
