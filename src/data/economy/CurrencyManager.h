#pragma once

#include <functional>
#include <vector>

#include "data/economy/Currency.h"
#include "engine/scene/Component.h"

namespace sv {

struct ShopItemData;

/// The one place that adds to and spends the player's balances. It lives under the persistent root, so the race
/// can pay out too; its operations work on the progress record and need no scene of their own. A spend that falls
/// short offers the shortfall windows that the menu provides.
class CurrencyManager : public Component {
public:
    using SpendCallback = std::function<void(bool success)>;

    static Ref<CurrencyManager> instance;

    /// Opens the window that offers hard-currency packs for `quantity`; set by the menu while its windows exist.
    /// Its answer goes to the callback (when the player takes a pack shown there).
    static inline std::function<void(int quantity, SpendCallback answer)> openNoHardCurrencyWindow;
    /// Opens the window that offers to pay `to` with `from` (hard currency); answers through the callback.
    static inline std::function<void(CurrencyValue from, CurrencyValue to, SpendCallback answer)>
        openCurrencyConversionWindow;

    static int GetCurrency(CurrencyType type);
    static bool IsEnoughCurrencyAvailable(CurrencyType type, int quantity);
    /// Adds a signed amount; statistics and balances saturate at the int range. Nothing is saved.
    static void AddCurrency(CurrencyType type, int quantity);
    static void AddCurrency(const CurrencyValue& value) { AddCurrency(value.currencyType, value.quantity); }
    /// Spends when the balance covers it; otherwise offers a shortfall window (hard currency, or a currency that
    /// hard currency buys) and returns false. Without a window to offer, the callback hears false at once.
    static bool SpendCurrency(CurrencyType type, int quantity, SpendCallback callback = {});
    static bool SpendCurrency(const CurrencyValue& value, SpendCallback callback = {}) {
        return SpendCurrency(value.currencyType, value.quantity, std::move(callback));
    }
    static void TradeCurrency(CurrencyType targetType, int hardCurrencyToTrade);
    /// The hard-currency packs that hold at least `quantity` hard currency, cheapest first when `ordered`.
    static std::vector<const ShopItemData*> GetHardCurrencyItemDatasCoveringQuantity(int quantity, bool ordered);
    static const ShopItemData* GetCheapestHardCurrencyItemData(int quantity);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sv
