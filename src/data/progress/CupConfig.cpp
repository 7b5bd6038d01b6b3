/*
 * Assembles the racers and the races of a cup in one of four ways: the player alone, against
 * recorded ghosts, against bots, or in the tutorial. The racers are PlayerConfig objects held by
 * shared pointer, and each race has its own RacePlayerInfo entries pointing at them, so a change
 * to a racer shows in every race of the cup. Ghosts bring recordings and times per track, while
 * bots get a car near the player's performance and a gas multiplier. Missing catalogue data or a
 * missing current car leads to a smaller cup rather than a failure.
 */
#include "data/progress/CupConfig.h"

#include <algorithm>
#include <set>

#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"

namespace sv {
namespace {

// Also the least number of candidate cars needed, since every bot draws one and removes it from
// the list.
constexpr int kBotCount = 3;
constexpr float kBandLow = 0.9f;   ///< Of the player's PR.
constexpr float kBandHigh = 1.2f;  ///< Of the player's PR.
constexpr float kMinGasMultiplier = 0.75f;
// Must match the cases in GhostRecordingText and GhostTime; a track beyond them has no recording.
constexpr int kRecordedTracks = 3;
constexpr const char* kTutorialCar = "CarVeltra";
constexpr const char* kTutorialSkin = "VeltraRally";
constexpr const char* kTutorialWheels = "WheelVeltraRally";

// Copying a PlayerConfig alone would share its carStats pointer, and resetting the copy's car
// would then change the source. A null source gives a fresh config, so the result is never null.
std::shared_ptr<PlayerConfig> DeepCopy(const std::shared_ptr<PlayerConfig>& src) {
    if (!src) return std::make_shared<PlayerConfig>();
    auto copy = std::make_shared<PlayerConfig>(*src);
    if (src->carStats) copy->carStats = std::make_shared<CarStats>(*src->carStats);
    return copy;
}

const std::string& GhostRecordingText(const DBGhost& ghost, int trackIndex) {
    // Static, because the function returns a reference that has to stay valid after it ends.
    static const std::string kNone;
    switch (trackIndex) {
        case 0: return ghost.ghost_01;
        case 1: return ghost.ghost_02;
        case 2: return ghost.ghost_03;
        default: return kNone;
    }
}

float GhostTime(const DBGhost& ghost, int trackIndex) {
    switch (trackIndex) {
        case 0: return ghost.time_01;
        case 1: return ghost.time_02;
        case 2: return ghost.time_03;
        default: return 0.0f;
    }
}

}  // namespace

CupConfig::CupConfig(const CupData* data, std::vector<std::shared_ptr<PlayerConfig>> players,
                     std::vector<RaceConfig> raceConfigs)
    : _data(data), _players(std::move(players)), _raceConfigs(std::move(raceConfigs)) {}

// The cup of a player alone, with one entry per track. Without data the player is still listed but
// there are no races.
CupConfig::CupConfig(const CupData* data) : _data(data) {
    _players.push_back(CreateLocalPlayerConfig());
    if (!data) return;
    for (const auto& track : data->tracks) {
        RaceConfig race;
        race.track = track;
        race.players.push_back(std::make_shared<RacePlayerInfo>(_players[0], 1));
        _raceConfigs.push_back(std::move(race));
    }
}

CupConfig::CupConfig(const CupData* data, const std::vector<DBGhost>& dBGhosts, const GhostReaders& readers)
    : _data(data) {
    _players.push_back(CreateLocalPlayerConfig());
    const InventoryData* inventory = InventoryData::instance();
    int trackCount = data ? static_cast<int>(data->tracks.size()) : 0;
    struct Accepted {
        const DBGhost* ghost;
        std::vector<std::shared_ptr<RaceRecord>> records;
    };
    // Runs parallel to the racers: accepted[g] belongs to _players[g + 1], as the local player
    // holds index 0. The ghost pointers refer to the caller's list and are used only during
    // construction.
    std::vector<Accepted> accepted;
    for (const DBGhost& ghost : dBGhosts) {
        const CarData* car = inventory ? inventory->GetCarByIdent(ghost.car_model) : nullptr;
        if (!car) {
            Log::Warning("[CupConfig] Ghost '{}' drives an unknown car '{}'; left out", ghost.name, ghost.car_model);
            continue;
        }
        Accepted entry{&ghost, {}};
        bool readable = true;
        // A one-track cup needs just the first recording and a five-track cup needs three. One
        // unreadable recording rejects the whole ghost, and this is settled before either list
        // grows, so the two stay in step.
        for (int t = 0; t < std::min(trackCount, kRecordedTracks); ++t) {
            std::shared_ptr<RaceRecord> record =
                readers.readRecording ? readers.readRecording(GhostRecordingText(ghost, t)) : nullptr;
            if (!record) {
                readable = false;
                break;
            }
            entry.records.push_back(std::move(record));
        }
        if (!readable) {
            Log::Warning("[CupConfig] Ghost '{}' has a recording that cannot be read; left out", ghost.name);
            continue;
        }
        // The local player is "Player1", so the first accepted ghost becomes "Player2". Counting
        // accepted ghosts keeps the numbers free of gaps when one is left out.
        int number = static_cast<int>(accepted.size()) + 2;
        auto config = std::make_shared<PlayerConfig>();
        config->playerInfo.ident = "Player" + std::to_string(number);
        config->playerInfo.name = ghost.name;
        config->playerInfo.countryCode = ghost.country_code;
        // The photo is optional: with no reader or no photo text it stays null, and the ghost
        // still races.
        config->playerInfo.photo = readers.readPhoto && !ghost.photo.empty() ? readers.readPhoto(ghost.photo) : nullptr;
        config->playerInfo.isLocalPlayer = false;
        config->carStats = std::make_shared<CarStats>(*car);
        const CarSkin* skin = car->GetSkinBySkinIdent(ghost.car_skin, true);
        // The ident is taken from the skin that the catalogue returned, not from the ghost's text,
        // so a skin name that is no longer known does not reach the car.
        config->carStats->selectedSkinIdent = skin ? skin->ident : car->GetDefaultSkinIdent();
        const CarWheelData* wheels = car->GetWheelDataByWheelIdent(ghost.car_wheels, skin, true);
        config->carStats->selectedWheelsIdent = wheels ? wheels->ident : "";
        config->gasMultiplier = 1.0f;
        _players.push_back(config);
        accepted.push_back(std::move(entry));
    }
    // With null data the track count is 0, so the loop does not run and data is not dereferenced.
    for (int t = 0; t < trackCount; ++t) {
        RaceConfig race;
        race.track = data->tracks[static_cast<std::size_t>(t)];
        race.players.push_back(std::make_shared<RacePlayerInfo>(_players[0], 0));
        for (std::size_t g = 0; g < accepted.size(); ++g) {
            auto entry = std::make_shared<RacePlayerInfo>(_players[g + 1], 0);
            entry->ghost = std::make_shared<GhostInfo>();
            // From the fourth track on, the ghost still has an entry, but without a recording and
            // with the time that GhostInfo starts with.
            if (t < kRecordedTracks) {
                entry->raceRecord = accepted[g].records[static_cast<std::size_t>(t)];
                entry->ghost->raceTime = GhostTime(*accepted[g].ghost, t);
            }
            race.players.push_back(std::move(entry));
        }
        _raceConfigs.push_back(std::move(race));
    }
}

// Finds the racer by the local flag, not by position, and returns null for a cup that has none.
std::shared_ptr<PlayerConfig> CupConfig::GetLocalPlayer() const {
    for (const auto& p : _players) {
        if (p && p->playerInfo.isLocalPlayer) return p;
    }
    return nullptr;
}

bool CupConfig::IsFirstTrack(int trackIndex) const {
    return trackIndex == 0 && _data && !_data->tracks.empty();
}

// In a three-track cup this is index 2. In a one-track cup index 0 is both the first and the last
// track.
bool CupConfig::IsLastTrack(int trackIndex) const {
    return _data && !_data->tracks.empty() && trackIndex + 1 == static_cast<int>(_data->tracks.size());
}

bool CupConfig::IsOneTrackCup() const {
    return _data && _data->tracks.size() == 1;
}

std::shared_ptr<PlayerConfig> CupConfig::CreateLocalPlayerConfig() {
    PlayerStats& player = PlayerStats::instance();
    auto config = std::make_shared<PlayerConfig>();
    if (player.playerInfo) config->playerInfo = *player.playerInfo;
    // Set after the copy from the player's record, which would otherwise overwrite the ident and
    // the local flag.
    config->playerInfo.ident = "Player1";
    config->playerInfo.isLocalPlayer = true;
    config->carStats = player.GetCarStatsPtr(player.currentCarIdent);
    config->gasMultiplier = 1.0f;
    return config;
}

CupConfig CupConfig::CreateBotCupConfig(const CupData* cupData) {
    PlayerStats& player = PlayerStats::instance();
    std::shared_ptr<CarStats> stats = player.GetCarStatsPtr(player.currentCarIdent);
    const CarData* playerCar = stats ? stats->GetCarData() : nullptr;
    if (!cupData || !playerCar) {
        Log::Warning("[CupConfig] No current car or cup for a bot cup; the player races alone");
        // This constructor also accepts a null cup, so one fallback serves both failures.
        return CupConfig(cupData);
    }
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    int pr = stats->GetCurrentPerformance();
    // The league bounds the rating before the band is built: 480 in a league from 300 to 400
    // counts as 400, which gives a band from 360 to 480. Without a league the rating is used as it
    // is.
    if (league) {
        if (pr < league->minPR) pr = league->minPR;
        if (pr > league->maxPR) pr = league->maxPR;
    }
    int low = RoundToInt(static_cast<float>(pr) * kBandLow);
    int high = RoundToInt(static_cast<float>(pr) * kBandHigh);

    std::vector<std::shared_ptr<PlayerConfig>> racers{CreateLocalPlayerConfig()};

    std::vector<const CarData*> candidates = cupData->GetAllowedCarOponents(*playerCar);
    // A bot's skin is drawn from the downloaded ones further down, so cars without any are dropped
    // first.
    std::erase_if(candidates, [](const CarData* c) { return c->GetDownloadedSkins().empty(); });
    // The player's own car is taken out here and put back below only as filler when too few rivals
    // are left.
    if (auto it = std::find(candidates.begin(), candidates.end(), playerCar); it != candidates.end())
        candidates.erase(it);
    // Keeps a car when its range from base to maximum performance overlaps the band. For a band
    // from 360 to 480, a car from 300 to 500 stays, while one that starts at 490 or ends at 350
    // goes.
    std::erase_if(candidates, [&](const CarData* c) {
        return !(CarStats::GetBasePerformance(c) <= high && CarStats::GetMaxPerformance(c) >= low);
    });
    while (static_cast<int>(candidates.size()) < kBotCount) candidates.push_back(playerCar);

    std::vector<const CarData*> drawn;
    for (int i = 0; i < kBotCount; ++i) {
        int pick = Random::Range(0, static_cast<int>(candidates.size()));
        drawn.push_back(candidates[static_cast<std::size_t>(pick)]);
        // Drawn without replacement, so a car repeats only if it is in the list more than once, as
        // the filler can be. The filling above guarantees that the third draw still finds a car.
        candidates.erase(candidates.begin() + pick);
    }

    const PlayerJSONArray& pool = PlayerJSONArray::LoadPlayers();
    // Starts with the local player's ident, so a bot cannot take it either.
    std::set<std::string> usedIdents{racers[0]->playerInfo.ident};
    // A difficulty factor of 0 gives 0.75, 0.5 gives 0.875 and 1 gives full gas; values outside
    // that range are clamped.
    float gas = kMinGasMultiplier + (1.0f - kMinGasMultiplier) * Clamp01(player.cupDifficultyFactor);
    for (const CarData* car : drawn) {
        const PlayerJSON& who = pool.GetRandomPlayer();
        auto bot = std::make_shared<PlayerConfig>();
        // Names may repeat; idents never do, or the cup would credit one racer with another's points.
        std::string ident = who.userid;
        // The first bot with userid "ace" keeps it, a second becomes "ace#2" and a third "ace#3".
        // The shown name stays the plain userid.
        for (int n = 2; usedIdents.count(ident); ++n) ident = who.userid + "#" + std::to_string(n);
        usedIdents.insert(ident);
        bot->playerInfo = {ident, who.userid, who.country, nullptr, false};
        bot->carStats = std::make_shared<CarStats>(*car);
        bot->carStats->ResetStats(nullptr);
        const CarSkin* skin = car->GetRandomSkinDownloaded();
        bot->carStats->selectedSkinIdent = skin ? skin->ident : car->GetDefaultSkinIdent();
        // A legendary skin comes with its own wheels; with any other skin, or none, the wheels are
        // random.
        const CarWheelData* wheels = skin && skin->rarity == RarityType::Legendary
                                         ? car->GetWheelDataByWheelIdent(skin->defaultWheelsIdent, skin, true)
                                         : car->GetRandomWheels();
        bot->carStats->selectedWheelsIdent = wheels ? wheels->ident : "";
        int target = Random::Range(low, high);
        // Each pass raises every core part that is not at its maximum by one level, so the result
        // can end somewhat above the target. When no part can rise, the loop stops below it
        // instead of running forever.
        while (bot->carStats->GetCurrentPerformance() < target) {
            bool raised = false;
            for (const auto& part : bot->carStats->corePartStats) {
                if (!part->IsMaxLevel(*bot->carStats)) {
                    part->level += 1;
                    raised = true;
                }
            }
            if (!raised) break;
        }
        bot->gasMultiplier = gas;
        racers.push_back(bot);
    }

    std::vector<RaceConfig> races;
    for (const auto& track : cupData->tracks) {
        RaceConfig race;
        race.track = track;
        for (std::size_t i = 0; i < racers.size(); ++i) {
            // Entries are new for each race but share the racer. The numbers run from 1 for the
            // player to 4 for the last bot.
            race.players.push_back(std::make_shared<RacePlayerInfo>(racers[i], static_cast<int>(i) + 1));
        }
        races.push_back(std::move(race));
    }
    return CupConfig(cupData, std::move(racers), std::move(races));
}

CupConfig CupConfig::CreateTutorialCupConfig(bool usePlayerCurrentCar) {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return CupConfig();
    // A deep copy: the entries, their racers and cars belong to this cup, and the template stays as designed.
    RaceConfig race = RaceConfig::Copy(inventory->tutorialRaceConfig);
    race.isTutorial = true;
    for (auto& entry : race.players) {
        auto copy = std::make_shared<RacePlayerInfo>(*entry);
        copy->playerConfig = DeepCopy(entry->playerConfig);
        entry = std::move(copy);
    }
    // The code below takes the front entry, which is undefined for an empty list, so a blank racer
    // is added first.
    if (race.players.empty())
        race.players.push_back(std::make_shared<RacePlayerInfo>(std::make_shared<PlayerConfig>(), 1));
    auto& first = race.players.front();
    std::shared_ptr<PlayerConfig> config = usePlayerCurrentCar ? CreateLocalPlayerConfig() : first->playerConfig;
    if (const CarData* car = inventory->GetCarByIdent(kTutorialCar)) {
        // Assigns a new car record instead of editing the present one, so the record that the
        // config pointed to before stays unchanged.
        config->carStats = std::make_shared<CarStats>(*car);
        config->carStats->selectedSkinIdent = kTutorialSkin;
        config->carStats->selectedWheelsIdent = kTutorialWheels;
    }
    PlayerStats& player = PlayerStats::instance();
    config->playerInfo = player.playerInfo ? *player.playerInfo : PlayerInfo{};
    // Comes after the assignment, which replaces the whole PlayerInfo including this flag.
    // GetLocalPlayer depends on it.
    config->playerInfo.isLocalPlayer = true;
    first->playerConfig = config;

    int pr = config->carStats ? config->carStats->GetCurrentPerformance() : 0;
    // A rating of 0 gives no basis for a ratio, so the other racers then keep their cars and
    // multipliers from the template.
    if (pr > 0) {
        for (std::size_t i = 1; i < race.players.size(); ++i) {
            auto& other = race.players[i]->playerConfig;
            if (!other || !other->carStats) continue;
            other->carStats->ResetStats(nullptr);
            int otherPr = other->carStats->GetCurrentPerformance();
            // Slows a stronger rival down to the player's level: 300 against 400 gives 0.75. A
            // weaker rival would get more than 1 and is held at 1.
            other->gasMultiplier = otherPr > 0 ? Clamp01(static_cast<float>(pr) / static_cast<float>(otherPr)) : 1.0f;
        }
    }
    std::vector<std::shared_ptr<PlayerConfig>> racers;
    // Collected only now, after the first entry has received its final config, so that the cup and
    // the race refer to the same objects.
    for (const auto& entry : race.players) racers.push_back(entry->playerConfig);
    return CupConfig(inventory->tutorialCup, std::move(racers), {race});
}

std::shared_ptr<RacePlayerInfo> CupConfig::CreateRacePlayerInfo(std::shared_ptr<PlayerConfig> playerConfig,
                                                                const DBGhost* dbGhost, int trackIndex,
                                                                const GhostReaders& readers) {
    auto entry = std::make_shared<RacePlayerInfo>(std::move(playerConfig), 0);
    // Without a ghost the entry is a plain racer, and its ghost pointer is left unset.
    if (!dbGhost) return entry;
    entry->ghost = std::make_shared<GhostInfo>();
    // An index outside the recorded tracks still marks the entry as a ghost, but gives it neither
    // a recording nor a time.
    if (trackIndex < 0 || trackIndex >= kRecordedTracks) return entry;
    // Unlike the ghost constructor, a recording that cannot be read does not reject the entry, so
    // callers must expect a null raceRecord beside a filled race time.
    if (readers.readRecording) entry->raceRecord = readers.readRecording(GhostRecordingText(*dbGhost, trackIndex));
    entry->ghost->raceTime = GhostTime(*dbGhost, trackIndex);
    return entry;
}

}  // namespace sv
