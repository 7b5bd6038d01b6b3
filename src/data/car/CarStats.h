#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/car/CarData.h"

namespace sv {

class CarStats;

/// The level of one core part of a player's car.
class CarCorePartStats {
public:
    CarCorePartStats() = default;
    CarCorePartStats(std::string ident, int level_) : carCorePartIdent(std::move(ident)), level(level_) {}

    std::string carCorePartIdent;
    int level = 0;

    /// The car's level path for this part; null when the car's design no longer has it.
    const CarCorePartLevelPath* GetPath(const CarStats& carStats) const;
    int GetMaxLevel(const CarStats& carStats) const;
    bool IsMaxLevel(const CarStats& carStats) const;
    /// Below the last level and the player holds the current level's price.
    bool CanBeUpgraded(const CarStats& carStats) const;
    /// Raises the level by one; spends nothing (the caller paid, or a video granted it).
    void Upgrade(CarStats& carStats, bool fromVideo);
};

struct CarCorePartStatsUpgrade {
    CarCorePartStats* carCorePartStats = nullptr;
    CarStats* carStats = nullptr;
};

/// The level and collected blueprints of one tuning part of a player's car.
class CarTuningPartStats {
public:
    CarTuningPartStats() = default;
    CarTuningPartStats(std::string ident, int level_) : carTuningPartIdent(std::move(ident)), level(level_) {}

    std::string carTuningPartIdent;
    int level = 0;

    int collectedBlueprints() const { return _collectedBlueprints; }
    bool IsUnlocked() const { return level > 0 || _collectedBlueprints > 0; }
    const CarTuningPartLevelPath* GetPath(const CarStats& carStats) const;
    int GetMaxLevel(const CarStats& carStats) const;
    bool IsMaxLevel(const CarStats& carStats) const;
    /// Stores the count; a locked part that gains its first blueprint gets a new-item badge.
    void SetCollectedBlueprints(int blueprints, const std::string& carIdent);
    bool CanBeUpgraded(const CarStats& carStats) const;
    /// Consumes the blueprints of the current level and raises the level; spends no currency.
    void Upgrade(CarStats& carStats, bool fromVideo);

private:
    friend class PlayerStatsJson;
    friend class CarStats;
    int _collectedBlueprints = 0;
};

struct CarTuningPartStatsUpgrade {
    CarTuningPartStats* carTuningPartStats = nullptr;
    CarStats* carStats = nullptr;
};

/// One tuning configuration: three slots, each a tuning-part ident or empty.
class CarTuningPartConfig {
public:
    static constexpr int MAX_PARTS = 3;
    static inline const std::string EMPTY_SLOT;

    CarTuningPartConfig() : idents(MAX_PARTS) {}

    std::vector<std::string> idents;

    bool IsCarTuningPartInstalled(const CarTuningPartStats& part) const;
    bool CanInstallCarTuningPart(const CarTuningPartStats& part) const;
    void InstallCarTuningPart(CarStats& carStats, CarTuningPartStats& part);
    void UninstallTuningPart(CarStats& carStats, CarTuningPartStats& part);

private:
    void AfterChange(CarStats& carStats, CarTuningPartStats& part, int slot, bool install);
};

/// A number of blueprints for one tuning part of one car.
struct CarTuningPartBlueprint {
    std::string carTuningPartIdent;
    std::string carIdent;
    int quantity = 0;
};

/// The player's state of one car model.
class CarStats {
public:
    enum class State : int { Locked = 1, Unlocked = 5, Purchased = 10 };

    static inline int AVAILABLE_TUNING_PART_CONFIGS = 3;

    CarStats() = default;
    explicit CarStats(const CarData& carData);

    std::string carIdent;
    State state = State::Locked;
    std::string selectedSkinIdent;
    std::string selectedWheelsIdent;
    int selectedTuningPartConfig = 0;
    std::vector<std::string> purchasedSkinIdents;
    std::vector<std::string> purchasedWheelIdents;
    std::vector<std::shared_ptr<CarCorePartStats>> corePartStats;
    std::vector<std::shared_ptr<CarTuningPartStats>> tuningPartStats;
    std::vector<CarTuningPartConfig> tuningPartConfigs;

    /// The cache of every skill's total; filled by UpdateStats.
    std::map<CarSkillType, int> totalSkillValues;

    void CopyCoreAndTuningParts(const CarStats& src);
    /// One level-0 record per part of the design and three empty configurations; selections stay.
    void ResetStats(const CarData* data);

    const CarData* GetCarData() const;
    const CarSkin* GetSelectedSkin() const;
    const CarWheelData* GetSelectedWheelData() const;
    CarCorePartStats* GetCarCorePartStatsWithIdent(const std::string& ident) const;
    CarTuningPartStats* GetCarTuningPartStatsWithIdent(const std::string& ident) const;
    std::vector<std::shared_ptr<CarCorePartStats>> GetCarCorePartStatsOrdered() const;
    CarTuningPartConfig& GetTuningPartConfig(int index);
    CarTuningPartConfig& GetCurrentTuningConfig();
    const CarTuningPartConfig& GetCurrentTuningConfig() const;
    std::string GetSnapshotPath() const { return CarData::GetSnapshotPath(carIdent); }
    bool IsSkinPurchased(const CarSkin* skin) const;
    bool IsWheelsPurchased(const CarWheelData* wheels) const;
    bool IsSkinInstalled(const CarSkin* skin) const { return skin && skin->ident == selectedSkinIdent; }
    bool IsWheelsInstalled(const CarWheelData* wheels) const { return wheels && wheels->ident == selectedWheelsIdent; }

    void Unlock();
    void Purchase(const std::string& context);
    void PurchaseSkin(const CarSkin* skin);
    void PurchaseWheels(const CarWheelData* wheels);
    void ChangeSkin(const CarSkin* skin);
    void ChangeWheels(const CarWheelData* wheels);

    void UpdateStats();
    int CalculateTotalSkillValue(CarSkillType type) const;
    int GetSkillValueQuantityByType(CarSkillType type);
    CarSkillValue GetSkillValueByType(CarSkillType type);
    int GetUIFormattedSkillValueByType(CarSkillType type);
    float GetNormalizedSkillValueByType(CarSkillType type);
    /// The game value of the total; what the race uses.
    float GetSkillValueConvertedByType(CarSkillType type);

    static int GetPerformance(CarSkillValue maxSpeed, CarSkillValue acceleration, CarSkillValue boostIncSpeed,
                              CarSkillValue boostIncAcceleration, CarSkillValue normalGrip);
    int GetCurrentPerformance();
    static int GetBasePerformance(const CarData* carData);
    int GetBasePerformance() const { return GetBasePerformance(GetCarData()); }
    static int GetMaxPerformance(const CarData* carData);
    int GetMaxPerformance() const { return GetMaxPerformance(GetCarData()); }

    /// Brings a record loaded from a save in line with the design: adds missing part records, bounds levels,
    /// the selected configuration and the configuration slots. Unknown parts stay in the record (and the file)
    /// but count for nothing. Returns true when anything changed.
    bool RepairAgainstDesign();
};

}  // namespace sv
