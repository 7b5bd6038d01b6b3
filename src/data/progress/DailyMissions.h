#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/economy/PrizeValue.h"

namespace sv {

/// A mission kind of the design data.
struct DailyMissionData {
    enum class Difficulty : int { Easy = 1, Normal = 2, Hard = 3 };
    enum class Type : int {
        DriveRaces = 1,
        WinRaces = 2,
        DriftMeters = 3,
        Jumps = 4,
        NitroMeters = 5,
        ChestCups = 6,
        ObjectCollisions = 7,
        RacesNoDamage = 8,
        EarnSoftOnRaces = 9,
        RaceWithCar = 10,
        UpgradeParts = 11,
        WatchVideos = 12,
        WinWithoutOvertakes = 13,
        SpeedMeters = 14,
        BuyOnShop = 15,
        SpendSoftCurrency = 16,
        SpendHardCurrency = 17,
        ReachNextLeague = 18,
        FastStart = 19,
        WinUsingTuningPart = 20,
        WinUsingCarTier = 21,
        WinUsingCarPR = 22,
        WinWithoutNitro = 23,
        UseNitro = 24,
        OpenChests = 25,
        CompleteMissions = 26,
    };

    Type type = Type::DriveRaces;
    Difficulty difficulty = Difficulty::Easy;
    std::string keyName;
    bool isRollable = false;
};
using DailyMissionType = DailyMissionData::Type;

/// A rolled mission's target and parameter.
struct DailyMissionValue {
    struct ExtraInfo {
        std::string s;
        int i = 0;
    };

    DailyMissionData::Type type = DailyMissionData::Type::DriveRaces;
    int target = 0;
    int rangeMin = 0;
    int rangeMax = 0;
    std::optional<ExtraInfo> extraInfo;

    /// The parameters of the mission text in the player's units (red rich text when asked), in text order.
    std::vector<std::string> GetLocalizationParameters(bool useRichParams) const;
    /// The localised text of the kind's key, its "{0}"-style places filled with the parameters.
    std::string GetLocalization(bool useRichParams) const;
    /// Whether the kind's text has the target as its only parameter, so that it may read in the singular.
    static bool IsPlainCount(DailyMissionData::Type type);
};

/// One of the day's missions.
class DailyMission {
public:
    DailyMission() = default;
    explicit DailyMission(DailyMissionValue value);

    DailyMissionValue dailyMissionValue;
    int current = 0;
    PrizeValue prizeValue;
    bool isCompleted = false;
    bool isPrizeClaimed = false;

    void Notify(DailyMissionType type, int quantity, const DailyMissionValue::ExtraInfo* extraInfo);
    bool IsSpecialConditionMet(const DailyMissionValue::ExtraInfo* extraInfo) const;
    /// Grants the prize of a completed, unclaimed mission; anything else grants nothing and returns false.
    bool Claim();
};

/// The day's missions and the count of rolls; saved with the progress.
class DailyMissionsManager {
public:
    std::vector<DailyMission> dailyMissions;
    int numRolls = 0;

    void Roll();
    void Notify(DailyMissionType type, int quantity, const DailyMissionValue::ExtraInfo* extraInfo = nullptr);
};

/// How the roll picks kinds and their targets from the player's progress.
class DailyMissionsRollHelper {
public:
    static bool IsDailyMissionDataAvailableForCurrentPlayerStats(const DailyMissionData& data, int numRolls);
    static DailyMissionValue GetDailyMissionValueForCurrentPlayerStats(const DailyMissionData& data);
    static std::string GetRaceCarObjValue(int numRolls);
    static std::string GetWinUsingTuningPartObjValue(int numRolls);
    static std::string GetWinUsingCarTierObjValue(int numRolls);
    static void GetWinUsingCarPRObjValue(int numRolls, int& rangeMin, int& rangeMax);
    static int GetSpeedMetersObjValue(int numRolls);
    static bool IsAvailableUpgradeParts();
    static bool IsAvailableReachNextLeague();
    static bool IsAvailableRaceWithCar(int numRolls) { return !GetRaceCarObjValue(numRolls).empty(); }
    static bool IsAvailableWinUsingTuningPart(int numRolls) { return !GetWinUsingTuningPartObjValue(numRolls).empty(); }
    static bool IsAvailableWinUsingCarTier(int numRolls) { return !GetWinUsingCarTierObjValue(numRolls).empty(); }
    /// The target of a kind for the player's current number of rolls.
    static int GetTarget(DailyMissionType type, int numRolls);
};

/// The daily-reward calendar's design record.
struct DailyRewardData {
    int order = 0;  ///< The reward's day, from 0.
    PrizeValue prize;
};

/// The position in the daily-reward calendar; saved with the progress.
class DailyRewardsManager {
public:
    int dailyRewardIndex() const { return _dailyRewardIndex; }
    void MoveIndex();
    bool IsAnyDailyRewardClaimable() const;
    bool IsDailyRewardClaimable(int index) const;
    /// The claim as the calendar window applies it: analytics aside, moves the index, grants and queues the
    /// reward, and sets the next trigger. The caller shows the prizes and saves.
    bool ClaimCurrentReward();

private:
    friend class PlayerStatsJson;
    friend class PlayerStats;
    int _dailyRewardIndex = 0;
};

}  // namespace sv
