#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/car/CarStats.h"
#include "data/economy/Chests.h"
#include "data/economy/PrizeValue.h"
#include "data/progress/Cups.h"
#include "data/progress/DailyMissions.h"
#include "engine/platform/WallClock.h"
#include "menu/NotificationInfo.h"
#include "shop/ShopOffers.h"

namespace sv {

class RoadTrackData;

/// The player's whole progress, one record for the process. Its saved fields, in this order, are the keys of the
/// save text. Other subsystems read and write the public fields directly.
class PlayerStats {
public:
    struct DateTrigger {
        std::string key;
        std::int64_t ticks = 0;  ///< Local wall-clock ticks (DateTime).
    };
    struct FastLap {
        std::string key;    ///< The track's scene name.
        float time = 0.0f;  ///< Seconds.
    };
    struct VideoRewardPlacementIdPlays {
        std::string key;  ///< An ad placement id.
        int plays = 0;
    };
    struct PlayerStatistics {
        int gamesPlayed = 0;
        int currencySoftAccum = 0;
        int currencyHardAccum = 0;
        int currencyScrapAccum = 0;
        int currencySoftSpent = 0;
        int currencyHardSpent = 0;
        int currencyScrapSpent = 0;
    };

    static constexpr int NUM_CHEST_SLOTS = 3;

    bool isGameTutorialComplete = false;
    int currencySoft = 0;
    int currencyHard = 0;
    int currencyScrap = 0;
    std::string currentCarIdent;
    std::string currentPurchasedCarIdent;
    std::shared_ptr<PlayerInfo> playerInfo;  ///< Null until the first load completes.
    std::vector<std::shared_ptr<CarStats>> carsStats;
    int currentLeaguePoints = 0;
    int targetLeaguePoints = 0;
    int cupConveyorBeltIndex = 0;
    float cupDifficultyFactor = 0.0f;
    int chestConveyorBeltIndex = 0;
    bool hasOpenedFirstFreeChest = false;
    bool hasPlayedFirstCup = false;
    bool hasPromptedReview = false;
    std::string cupIDBeingPlayed;
    std::vector<DateTrigger> _json_dateTriggersArray;
    std::vector<FastLap> _json_fastLapsArray;
    std::vector<VideoRewardPlacementIdPlays> _json_videoRewardPlacementIdPlaysArray;
    PlayerStatistics playerStatistics;
    std::vector<std::string> installedVersions;
    std::vector<std::string> purchasedCarOffers;
    std::vector<std::string> leaguePrizesClaimed;
    int totalVideos = 0;
    std::vector<PrizeValue> pendingPrizes;
    std::vector<std::string> pendingCarsToUnlock;
    std::vector<ChestSlotStats> chestsSlots;
    int chestSlotConveyorBeltIndex = 0;
    int numCupsChestOpened = 0;
    int numCups = 0;
    DailyMissionsManager dailyMissionsManager;
    DailyRewardsManager dailyRewardsManager;
    std::vector<NotificationInfo> notificationInfos;
    std::vector<ShopCars> currentShopCars;
    std::vector<ShopBlueprints> currentShopBlueprints;
    std::vector<ShopChests> currentShopChests;

    /// The single record; the first access creates an empty, unloaded one. A reference stays valid for the
    /// process, also after ClearData replaced the record.
    static PlayerStats& instance();
    /// Makes `record` the single record (tools, tests); the one it replaces stays alive for its holders.
    static void SetInstance(std::shared_ptr<PlayerStats> record);
    /// A record outside the single one, filled from a save text (nothing completed or repaired).
    static std::unique_ptr<PlayerStats> CreateTempPlayerStats(const std::string& clearJSON);
    /// The local player's ident for a new identity: the backend client's per-install id once it exists; until
    /// then the per-install id of the preferences.
    static inline std::function<std::string()> playerIdentProvider;

    bool isInitialized() const { return _isInitialized; }
    /// Asks the save manager for the stored text; `isInitialized` turns true when it has been applied.
    void Load();
    /// Fills and completes the record from a save text ("" on a first start). A text that cannot be read leaves
    /// the record untouched.
    void OnLoad(const std::string& clearJSON);
    /// Overwrites the fields that the text holds; false when it is not a JSON object.
    bool OnLoadTemp(const std::string& clearJSON);
    /// Serialises the record and hands it to the save manager; refused before the load has completed.
    void Save(bool saveRemote);
    /// The save text of the record.
    std::string ToJson();
    /// Deletes the stored save and replaces the record with a new one completed as on a first start.
    void ClearData();

    void AddCupDifficultyFactorPoints(float points);

    bool IsSomeChestSlotOnState(ChestSlotStats::State state) const;
    /// Places nothing: the cup end and the developer window call it, and no chest reaches a slot.
    void AddChestToSlot(const struct ChestData* chestData, HardcodedChestID hardcodedChestID,
                        bool overrideUnlockDuration, int unlockDuration);
    int GetCupsNeededForChest() const { return numCupsChestOpened == 0 ? 3 : 10; }
    bool CanCupsBeAdded() const;
    void AddChestCups(int cups, bool addPendingPrize);
    void AddCupsPrizeIfNeeded(int oldCups);

    float GetFastLap(const RoadTrackData& track) const;
    bool SetFastLap(const RoadTrackData& track, float time);
    int GetVideoRewardPlays(const std::string& placementId) const;
    void SetVideoRewardPlays(const std::string& placementId, int plays);

    void RenewCarOffers();

    CarStats* GetCarStatsByIdent(const std::string& ident) const;
    std::shared_ptr<CarStats> GetCarStatsPtr(const std::string& ident) const;
    CarStats* GetCurrentCarStats() const { return GetCarStatsByIdent(currentCarIdent); }
    std::vector<std::shared_ptr<CarStats>> GetCarsStatsOrderedByDefault() const;
    std::vector<std::shared_ptr<CarStats>> GetCarsStatsOrderedByMaxPerformance() const;
    int GetMaxCurrentPerformance() const;
    bool IsCarInShoppingCars(const std::string& carIdent) const;
    bool IsTutorialMenuEnabled() const;
    /// Whether the player has paid real money. Nothing in the game takes any (car offers are bought with its own
    /// currencies), so nobody is a purchaser and everyone sees the ads.
    bool IsPurchaserUser() const { return false; }

    // Date triggers: named points in local wall-clock time, polled by the screens.
    std::string GetChestSlotDateTriggerKey(const ChestSlotStats* chestSlotStats) const;
    static std::string GetChestCupsDateTriggerKey() { return "CHESTCUPS_DATE_TRIGGER"; }
    static std::string GetRenewShopDateTriggerKey() { return "RENEW_SHOP_DATE_TRIGGER"; }
    static std::string GetRollDailyMissionsDateTriggerKey() { return "ROLL_DAILY_MISSIONS_DATE_TRIGGER"; }
    static std::string GetDailyRewardDateTriggerKey() { return "DAILY_REWARD_DATE_TRIGGER"; }
    static std::string GetVideoRewardPlacementIdDateTriggerKey(const std::string& placementId) {
        return "VIDEOREWARD_PLACEMENTID_DATE_TRIGGER_" + placementId;
    }
    bool ExistsDateTrigger(const std::string& key) const;
    bool ContainsTrigger(const std::string& key) const { return ExistsDateTrigger(key); }
    bool GetDateTrigger(const std::string& key, DateTime& result) const;
    void SetDateTrigger(const std::string& key, DateTime time);
    void RemoveDateTrigger(const std::string& key);
    bool IsDateTriggerReached(const std::string& key) const;
    TimeSpan GetRemainingTimeForTrigger(const std::string& key) const;
    void SetTriggerForNextHourDayDate(const std::string& key, int hour);
    void SetTriggerNow(const std::string& key);
    void SetTriggerAddingSeconds(const std::string& key, int numSeconds);
    void SetTriggerAddingMinutes(const std::string& key, int numMinutes);
    void SetTriggerAddingHours(const std::string& key, int numHours);
    void NewChestCupsDate();
    std::string GetLogDateTriggers() const;
    void LogDateTriggers() const;

private:
    friend class PlayerStatsJson;

    /// Brings a loaded record in line with the catalogue (see the load's repair step).
    void RepairAgainstCatalogue();
    void CompleteLoad(bool hadText);

    // Working stores; the arrays above are their saved mirrors.
    std::map<std::string, DateTrigger> _dateTriggers;
    std::map<std::string, FastLap> _fastLaps;
    std::map<std::string, VideoRewardPlacementIdPlays> _videoRewardPlacementIdPlays;
    bool _isInitialized = false;
};

}  // namespace sv
