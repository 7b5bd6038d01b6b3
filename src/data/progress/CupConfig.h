#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/progress/Cups.h"
#include "race/RaceConfig.h"

namespace sv {

class RaceRecord;
class Sprite;

/// A ghost as the backend sends it: identity, car, and per track a Base64 recording with its race time.
struct DBGhost {
    std::string name;
    std::string country_code;
    std::string photo;  ///< Base64 PNG.
    std::string car_model;
    std::string car_skin;
    std::string car_wheels;
    std::string ghost_01;
    float time_01 = 0.0f;
    std::string ghost_02;
    float time_02 = 0.0f;
    std::string ghost_03;
    float time_03 = 0.0f;
};

/// How a ghost cup reads what the backend sent: a recording and a photo from their Base64 texts. Each answers
/// null for text it cannot read.
struct GhostReaders {
    std::function<std::shared_ptr<RaceRecord>(const std::string& base64)> readRecording;
    std::function<std::shared_ptr<const Sprite>(const std::string& base64)> readPhoto;
};

/// The configuration of the cup being played: its racers (the local one first) and one race per track.
class CupConfig {
public:
    CupConfig() = default;
    CupConfig(const CupData* data, std::vector<std::shared_ptr<PlayerConfig>> players,
              std::vector<RaceConfig> raceConfigs);
    /// The local racer alone, one race per track.
    explicit CupConfig(const CupData* data);
    /// A ghost cup. A ghost whose car the catalogue does not know, or whose recording of any of the cup's tracks
    /// cannot be read, is left out; an unknown skin or wheel set becomes the car's default; an unreadable photo
    /// is no photo.
    CupConfig(const CupData* data, const std::vector<DBGhost>& dBGhosts, const GhostReaders& readers);

    const CupData* data() const { return _data; }
    int playerCount() const { return static_cast<int>(_players.size()); }
    const std::vector<std::shared_ptr<PlayerConfig>>& players() const { return _players; }
    const std::shared_ptr<PlayerConfig>& GetPlayer(int index) const { return _players.at(index); }
    std::shared_ptr<PlayerConfig> GetLocalPlayer() const;
    RaceConfig& GetRaceConfig(int trackIndex) { return _raceConfigs.at(trackIndex); }
    const RaceConfig& GetRaceConfig(int trackIndex) const { return _raceConfigs.at(trackIndex); }
    int raceConfigCount() const { return static_cast<int>(_raceConfigs.size()); }
    void AddRaceConfig(RaceConfig config) { _raceConfigs.push_back(std::move(config)); }
    bool IsFirstTrack(int trackIndex) const;
    bool IsLastTrack(int trackIndex) const;
    bool IsOneTrackCup() const;

    /// A copy of the player's identity as "Player1", driving the player's own current car.
    static std::shared_ptr<PlayerConfig> CreateLocalPlayerConfig();
    /// Three bots matched to the player's PR within the current league's band. Bot idents are unique in the cup.
    static CupConfig CreateBotCupConfig(const CupData* cupData);
    /// The tutorial's one race, copied from the catalogue's template; the template is never changed.
    static CupConfig CreateTutorialCupConfig(bool usePlayerCurrentCar);
    /// The entry of one ghost racer for one track; null recording and zero time beyond the third track.
    static std::shared_ptr<RacePlayerInfo> CreateRacePlayerInfo(std::shared_ptr<PlayerConfig> playerConfig,
                                                                const DBGhost* dbGhost, int trackIndex,
                                                                const GhostReaders& readers);

private:
    const CupData* _data = nullptr;
    std::vector<std::shared_ptr<PlayerConfig>> _players;
    std::vector<RaceConfig> _raceConfigs;
};

}  // namespace sv
