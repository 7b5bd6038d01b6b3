/*
 * Collects what identifies a racer (name, country, photo, car and flag) from a car's player entry
 * or directly from a player configuration.
 */
#include "racehud/RacerIdentity.h"

#include "app/assets/AssetBundleManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/Cups.h"
#include "race/RaceConfig.h"
#include "race/car/Car.h"

namespace sv {

RacerIdentity RacerIdentity::Of(const Car& car) {
    const std::shared_ptr<RacePlayerInfo>& entry = car.racePlayerInfo();
    const PlayerConfig* config = entry ? entry->playerConfig.get() : nullptr;
    // A car without a player entry or configuration gives a default identity, not an error.
    return config ? Of(*config) : RacerIdentity{};
}

RacerIdentity RacerIdentity::Of(const PlayerConfig& player) {
    RacerIdentity identity;
    const PlayerConfig* config = &player;
    identity.name = config->playerInfo.name;
    identity.countryCode = config->playerInfo.countryCode;
    identity.photo = config->playerInfo.photo;
    // Car data is optional, and so is its brand; the names stay at their defaults without them.
    if (const CarData* data = config->carStats ? config->carStats->GetCarData() : nullptr) {
        if (data->brand) identity.brandName = data->brand->brandName;
        identity.modelName = data->modelName;
    }
    // The flag is looked up only when a bundle manager exists and the country code is not empty.
    if (AssetBundleManager* bundles = AssetBundleManager::instance.Get(); bundles && !identity.countryCode.empty()) {
        identity.flag = bundles->LoadCountryFlagWithCode(identity.countryCode, false);
    }
    return identity;
}

}  // namespace sv
