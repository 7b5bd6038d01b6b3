#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/car/CarData.h"
#include "data/economy/Chests.h"
#include "data/economy/Currency.h"
#include "data/economy/ShopItems.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Cups.h"
#include "data/progress/DailyMissions.h"
#include "data/progress/Leagues.h"
#include "race/RaceConfig.h"
#include "track/TrackData.h"
#include "track/tools/TrackContent.h"

namespace sv {

/// A design-data fault found while loading: the message names the file, the record and the field.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The design-data version that uploaded ghosts carry.
struct GameData {
    int version = 1;
};

/// The one catalogue of the game's design data, read from the JSON files of `assets/data/` and checked as it
/// loads. Read-only once loaded: records are found by ident or by enumeration value; lists keep file order, which
/// counts wherever a lookup returns the first match.
class InventoryData {
public:
    /// The chunk records, section templates and tracks of the track folder, read with the catalogue.
    std::shared_ptr<const TrackContent> trackContent;
    const CupData* tutorialCup = nullptr;
    RaceConfig tutorialRaceConfig;  ///< A template: builders copy it, and copy its entries too.
    std::vector<std::unique_ptr<CupData>> cups;
    std::vector<std::unique_ptr<LeagueData>> leagues;
    std::vector<std::unique_ptr<CarBrandData>> brands;
    std::vector<std::unique_ptr<CarClassData>> classes;
    std::vector<std::unique_ptr<CarData>> cars;
    std::vector<std::unique_ptr<CarWheelData>> wheels;
    std::string wheelReadyForSnapshot;
    std::vector<std::unique_ptr<CarSkillData>> carSkills;
    std::vector<std::unique_ptr<CarCorePartData>> carCorePartDatas;
    std::vector<std::unique_ptr<CarTuningPartData>> carTuningPartDatas;
    std::vector<std::unique_ptr<CurrencyData>> currencies;
    std::vector<std::unique_ptr<ShopItemData>> shopItems;
    std::vector<std::unique_ptr<CarOfferData>> carOffers;
    std::vector<std::unique_ptr<RarityData>> rarities;
    std::vector<std::unique_ptr<ChestData>> chests;
    int HardCoinPricePerChestSlotHourUnlock = 0;
    ChestConveyorBeltData chestConveyorBelt;
    HardcodedChestData hardcodedChests;
    std::vector<std::unique_ptr<DailyMissionData>> dailyMissions;
    std::vector<std::unique_ptr<DailyRewardData>> dailyRewards;
    PlayerJSONArray randomPlayers;  ///< The pool of bot racers' names.
    GameData game;

    /// The catalogue, loaded from the asset folder on first use (and on later uses while it failed to load);
    /// null while it cannot be loaded, with the fault logged.
    static const InventoryData* instance();
    /// Forgets the catalogue; the next access loads it again.
    static void Unload();
    /// Makes `catalogue` the current one (tests, tools).
    static void SetInstance(std::unique_ptr<InventoryData> catalogue);
    /// Reads and checks the catalogue of a folder; throws CatalogueError.
    static std::unique_ptr<InventoryData> LoadFromFolder(const std::filesystem::path& folder);

    const CarData* GetCarByIdent(const std::string& ident) const;
    const CarSkin* GetCarSkinByIdent(const std::string& carIdent, const std::string& skinIdent) const;
    std::vector<const CarData*> GetCarsByClass(const CarClassData* carClass) const;
    const CarData* GetRandomCar() const;
    const CarWheelData* GetWheelByIdent(const std::string& ident) const;
    const CarSkillData* GetCarSkillByType(CarSkillType type) const;
    const CarCorePartData* GetCarCorePartByIdent(const std::string& ident) const;
    const CarTuningPartData* GetCarTuningPartByIdent(const std::string& ident) const;
    const CurrencyData* GetCurrencyByType(CurrencyType type) const;
    const RarityData* GetRarityByType(RarityType type) const;
    const ChestData* GetChestByIdent(const std::string& ident) const;
    /// The catalogue's own list; null when no hard-coded chest has that id.
    const std::vector<PrizeValue>* GetPrizeValuesByHardcodedChestID(HardcodedChestID id) const;
    std::vector<const ShopItemData*> GetShopItemsWithType(ShopItemData::Type type) const;
    std::vector<const ShopItemData*> GetShopItemsWithSection(ShopItemSection section) const;
    const CarOfferData* GetCarOfferWithCarAndSkinIdent(const std::string& carIdent, const std::string& skinIdent) const;
    bool IsCarOffer(const std::string& ident) const;
    const CupData* GetCupByIdent(const std::string& ident) const;
    const LeagueData* GetLeagueByIdent(const std::string& ident) const;
    std::vector<const LeagueData*> GetOrderedLeagues() const;
    const DailyMissionData* GetDailyMissionDataByType(DailyMissionType type) const;
    const DailyRewardData* GetDailyRewardDataWithIndex(int index) const;
    const RoadChunkData* GetChunkByType(RoadChunkData::ChunkType type) const;
    std::vector<const RoadSectionData*> GetSectionsByType(RoadSectionData::SectionType type) const;
    std::vector<const RoadSectionData*> GetSectionsByTypeAndWidth(RoadSectionData::SectionType type, bool wide) const;
    std::shared_ptr<const RoadTrackData> GetTrackByName(const std::string& name) const;
};

}  // namespace sv
