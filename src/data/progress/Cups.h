#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "data/catalogue/AssetBundleConfig.h"
#include "race/RaceConfig.h"
#include "race/RaceLocation.h"
#include "track/RoadSurfaceData.h"
#include "track/TrackData.h"

namespace sv {

class CarStats;
class CarData;
class Sprite;

/// A cup: one to three races on fixed tracks.
struct CupData {
    enum class Weather : int { Clear = 0, Cloudy = 1, Rainy = 2, Snowy = 3 };
    enum class Timeday : int { Day = 0, Sunset = 1, Night = 2 };

    std::string ident;
    std::string keyName;
    std::string subTitleKeyName;
    std::string description;
    int version = 0;
    std::string iconAssetName;
    Weather weather = Weather::Clear;
    Timeday timeday = Timeday::Day;
    std::vector<RoadSurfaceData::SurfaceType> surfaces;
    glm::vec4 uiColor{1.0f};
    std::vector<std::shared_ptr<const RoadTrackData>> tracks;
    AssetBundleConfig bundleConfig;

    /// The catalogue's cars of the player car's class, then of its previous and next classes.
    std::vector<const CarData*> GetAllowedCarOponents(const CarData& playerCar) const;
};

/// A racer's identity.
struct PlayerInfo {
    std::string ident;  ///< Unique among the racers of a cup.
    std::string name;
    std::string countryCode;
    std::shared_ptr<const Sprite> photo;  ///< May be none; never saved with meaning.
    bool isLocalPlayer = false;
};

/// A racer: identity, car state and gas multiplier. Shared by every race of a cup.
struct PlayerConfig {
    PlayerInfo playerInfo;
    std::shared_ptr<CarStats> carStats;
    float gasMultiplier = 1.0f;
};

/// The recorded run that drives a ghost racer.
struct GhostInfo {
    std::string filename;   ///< A shipped ghost file; empty for a ghost from the backend.
    float raceTime = 0.0f;  ///< Seconds.
    RaceLocation lastLocation;
    bool damaged = false;
};

/// One name of the pool of bot racers.
struct PlayerJSON {
    std::string userid;
    std::string country;
};

/// The pool of bot racers' names and countries (the text asset "RandomPlayers").
struct PlayerJSONArray {
    std::vector<PlayerJSON> players;

    /// The catalogue's pool.
    static const PlayerJSONArray& LoadPlayers();
    const PlayerJSON& GetRandomPlayer() const;
};

}  // namespace sv
