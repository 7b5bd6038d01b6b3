/*
 * Picks opponents' cars and names from the loaded catalogue, falling back to an empty list, an
 * empty pool or a fixed racer when there is nothing to pick from.
 */
#include "data/progress/Cups.h"

#include "data/catalogue/InventoryData.h"
#include "engine/math/Random.h"

namespace sv {

std::vector<const CarData*> CupData::GetAllowedCarOponents(const CarData& playerCar) const {
    std::vector<const CarData*> out;
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return out;
    auto add = [&](const CarClassData* carClass) {
        if (!carClass) return;
        for (const CarData* car : inventory->GetCarsByClass(carClass)) out.push_back(car);
    };
    add(playerCar.carClass);
    // Guards the reads of the neighbouring classes; a neighbour that is itself null is skipped
    // inside add.
    if (playerCar.carClass) {
        add(playerCar.carClass->previousClass);
        add(playerCar.carClass->nextClass);
    }
    return out;
}

const PlayerJSONArray& PlayerJSONArray::LoadPlayers() {
    static const PlayerJSONArray kEmpty;
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->randomPlayers : kEmpty;
}

const PlayerJSON& PlayerJSONArray::GetRandomPlayer() const {
    static const PlayerJSON kNobody{"Racer", "US"};
    if (players.empty()) return kNobody;
    // The upper bound is exclusive, so the index stays below size().
    return players[static_cast<std::size_t>(Random::Range(0, static_cast<int>(players.size())))];
}

}  // namespace sv
