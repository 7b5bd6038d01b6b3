/*
 * Keeps the player's soft, hard and scrap balances, which live in the PlayerStats record, so the
 * functions here need no manager object to run. Every change of a balance ends in AddCurrency,
 * which also moves the lifetime counters and raises the change event. SpendCurrency checks the
 * balance first and, on a shortfall, hands over to a window callback whose answer may arrive long
 * after the call has returned false. The pack queries at the end read the catalogue and change
 * nothing.
 */
#include "data/economy/CurrencyManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/EventManager.h"
#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<CurrencyManager> CurrencyManager::instance;

namespace {

// Returns the address of the field, so that one lookup serves both reading and writing. A value
// outside the three enumerators gives null, which callers must check.
int* Balance(PlayerStats& p, CurrencyType type) {
    switch (type) {
        case CurrencyType::Soft: return &p.currencySoft;
        case CurrencyType::Hard: return &p.currencyHard;
        case CurrencyType::Scrap: return &p.currencyScrap;
    }
    return nullptr;
}

// Must cover the same currencies as Balance: AddCurrency dereferences both pointers without a
// check once Balance has found a field.
void Statistics(PlayerStats& p, CurrencyType type, int*& accum, int*& spent) {
    auto& s = p.playerStatistics;
    switch (type) {
        case CurrencyType::Soft:
            accum = &s.currencySoftAccum;
            spent = &s.currencySoftSpent;
            return;
        case CurrencyType::Hard:
            accum = &s.currencyHardAccum;
            spent = &s.currencyHardSpent;
            return;
        case CurrencyType::Scrap:
            accum = &s.currencyScrapAccum;
            spent = &s.currencyScrapSpent;
            return;
    }
    accum = spent = nullptr;
}

// The sum is taken in 64 bits and then clamped, so a counter at 2147483000 that gains 1000 stops
// at 2147483647 instead of wrapping.
int SaturatingCount(int counter, long long amount) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(counter) + amount, INT_MIN, INT_MAX));
}

}  // namespace

void CurrencyManager::Awake() {
    // A second manager removes its own game object and leaves the registered one in place.
    if (CurrencyManager* existing = instance.Get(); existing && existing != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<CurrencyManager>(this);
}

void CurrencyManager::OnDestroy() {
    // A duplicate that Awake rejected also comes through here, and the comparison keeps it from
    // clearing the reference to the manager that stays.
    if (instance.Get() == this) instance.Reset();
}

int CurrencyManager::GetCurrency(CurrencyType type) {
    int* balance = Balance(PlayerStats::instance(), type);
    return balance ? *balance : 0;
}

bool CurrencyManager::IsEnoughCurrencyAvailable(CurrencyType type, int quantity) {
    return GetCurrency(type) >= quantity;
}

void CurrencyManager::AddCurrency(CurrencyType type, int quantity) {
    PlayerStats& p = PlayerStats::instance();
    if (int* balance = Balance(p, type)) {
        *balance = SaturatingAdd(*balance, quantity);
        int* accum = nullptr;
        int* spent = nullptr;
        Statistics(p, type, accum, spent);
        // Widened before the sign is flipped, because the negative of INT_MIN does not fit an int.
        // A quantity of -30 adds 0 to the accumulated counter and 30 to the spent one.
        long long q = quantity;
        *accum = SaturatingCount(*accum, std::max(0LL, q));
        *spent = SaturatingCount(*spent, std::max(0LL, -q));
    }
    // Listeners get the requested quantity, which can be larger than the real change when the
    // balance saturated.
    EventManager::Raise(&EventManager::onCurrencyChanged, type, quantity);
}

bool CurrencyManager::SpendCurrency(CurrencyType type, int quantity, SpendCallback callback) {
    // Holds its own copy of the callback, since a window may call it after this function has
    // returned. An empty callback is allowed.
    auto answer = [callback](bool success) {
        if (callback) callback(success);
    };
    // A negative price would pay the player; it is refused like a shortfall.
    if (quantity < 0) {
        answer(false);
        return false;
    }
    if (GetCurrency(type) >= quantity) {
        // Missions are told of the spend before the balance drops. Spending scrap notifies none.
        if (type == CurrencyType::Soft) {
            PlayerStats::instance().dailyMissionsManager.Notify(DailyMissionType::SpendSoftCurrency, quantity);
        } else if (type == CurrencyType::Hard) {
            PlayerStats::instance().dailyMissionsManager.Notify(DailyMissionType::SpendHardCurrency, quantity);
        }
        AddCurrency(type, -quantity);
        answer(true);
        return true;
    }
    if (type == CurrencyType::Hard) {
        // Buying a pack in that window does not complete this spend: the request always hears false.
        if (openNoHardCurrencyWindow) {
            openNoHardCurrencyWindow(quantity, [answer](bool) { answer(false); });
        } else {
            answer(false);
        }
        return false;
    }
    const InventoryData* inventory = InventoryData::instance();
    const CurrencyData* data = inventory ? inventory->GetCurrencyByType(type) : nullptr;
    if (data && data->hardConversion > 0) {
        // Rounded up so that the hard currency covers the whole price: 250 at a conversion of 100
        // is 2.5, so 3 is asked for.
        int hard = static_cast<int>(std::ceil(static_cast<float>(quantity) / static_cast<float>(data->hardConversion)));
        if (openCurrencyConversionWindow) {
            openCurrencyConversionWindow(CurrencyValue(CurrencyType::Hard, hard), CurrencyValue(type, quantity),
                                         [type, quantity, callback, answer](bool success) {
                                             if (success) {
                                                 // Starts the spend afresh, so the balance is checked
                                                 // again and a yes from the window does not count as
                                                 // payment by itself. The original callback is passed
                                                 // on and hears the result of that second attempt.
                                                 SpendCurrency(type, quantity, callback);
                                             } else {
                                                 answer(false);
                                             }
                                         });
        } else {
            answer(false);
        }
        return false;
    }
    answer(false);
    return false;
}

void CurrencyManager::TradeCurrency(CurrencyType targetType, int hardCurrencyToTrade) {
    if (GetCurrency(CurrencyType::Hard) < hardCurrencyToTrade) return;
    const InventoryData* inventory = InventoryData::instance();
    const CurrencyData* data = inventory ? inventory->GetCurrencyByType(targetType) : nullptr;
    int conversion = data ? data->hardConversion : 0;
    // Ten hard currency at a conversion of 100 adds 1000 of the target and then takes 10 hard, so
    // listeners hear two change events in that order.
    AddCurrency(targetType, SaturatingMultiply(hardCurrencyToTrade, conversion));
    AddCurrency(CurrencyType::Hard, -hardCurrencyToTrade);
}

std::vector<const ShopItemData*> CurrencyManager::GetHardCurrencyItemDatasCoveringQuantity(int quantity, bool ordered) {
    std::vector<const ShopItemData*> out;
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return out;
    for (const ShopItemData* item : inventory->GetShopItemsWithSection(ShopItemSection::HardCurrency)) {
        // Items with a price or a video are passed over, and so are bundles that also hold cars,
        // chests or blueprints.
        if (item->type != ShopItemData::Type::Instant) continue;
        if (!item->productCars.empty() || !item->productChests.empty() || !item->productBlueprints.empty()) continue;
        // One entry has to cover the quantity alone; amounts are not added up, so two entries of
        // 50 do not cover 80.
        bool covers = std::any_of(item->productCurrencies.begin(), item->productCurrencies.end(), [&](const auto& c) {
            return c.currencyType == CurrencyType::Hard && c.quantity >= quantity;
        });
        if (covers) out.push_back(item);
    }
    if (ordered) {
        // The stable sort keeps packs of equal price in catalogue order.
        std::stable_sort(out.begin(), out.end(), [](const ShopItemData* a, const ShopItemData* b) {
            return a->productPrice < b->productPrice;
        });
    }
    return out;
}

const ShopItemData* CurrencyManager::GetCheapestHardCurrencyItemData(int quantity) {
    const ShopItemData* best = nullptr;
    for (const ShopItemData* item : GetHardCurrencyItemDatasCoveringQuantity(quantity, false)) {
        // The strict comparison keeps the earlier of two equally cheap packs, the same one that
        // the ordered list would put first. Null comes back when no pack covers the quantity.
        if (!best || item->productPrice < best->productPrice) best = item;
    }
    return best;
}

}  // namespace sv
