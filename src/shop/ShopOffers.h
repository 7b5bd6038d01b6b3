#pragma once

#include <string>

namespace sv {

// The shop's current daily offers, saved with the progress under these field names and in this order.
// `ShopContent` nests them as `using ShopCars = sv::ShopCars;` and so on.

/// A car offer: the car and the skin that together name one `CarOfferData`.
struct ShopCars {
    std::string carIdent;
    std::string skinIdent;
};

/// A blueprint offer for one tuning part of one car.
struct ShopBlueprints {
    std::string carIdent;
    std::string carTuningPartIdent;
    int quantity = 0;
};

/// A chest offer; `carIdent` is empty for a plain chest.
struct ShopChests {
    std::string chestIdent;
    std::string carIdent;
};

}  // namespace sv
