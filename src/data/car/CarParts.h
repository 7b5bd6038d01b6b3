#pragma once

#include <string>
#include <vector>

#include "data/car/CarSkill.h"
#include "data/economy/Currency.h"

namespace sv {

/// Skill values that the authoring tools fill into a part's levels.
struct CarSkillAutoFill {
    CarSkillType skillType = CarSkillType::Acceleration;
    int quantity = 0;
};

/// Shared by the level records of both part kinds.
struct CarPartLevelSkills {
    /// The skill bonus that applies while the part is at this level (not an increment over the previous one).
    std::vector<CarSkillValue> carSkillValues;

    const CarSkillValue* GetSkillValue(CarSkillType type) const;
    bool IsUsingSkill(CarSkillType type) const { return GetSkillValue(type) != nullptr; }
    int GetQuantityWithSkillType(CarSkillType type) const;
    void SetSkillValue(CarSkillType type, int quantity);
};

/// A core-part kind (engine, gearbox...).
struct CarCorePartData {
    std::string ident;
    std::string keyName;
    int order = 0;
    std::string uiPrefab;
    std::vector<CarSkillAutoFill> autoFillSkills;
};

struct CarCorePartLevel : CarPartLevelSkills {
    CurrencyValue price;  ///< The cost of going from this level to the next.
};

/// A car's core part with its levels, numbered from 0.
struct CarCorePartLevelPath {
    const CarCorePartData* carCorePartData = nullptr;
    std::vector<CarCorePartLevel> levels;

    int GetMaxLevel() const { return static_cast<int>(levels.size()) - 1; }
    bool IsMaxLevel(int level) const { return level == GetMaxLevel(); }
    bool IsUsingSkill(CarSkillType type) const;
};

/// A tuning-part kind.
struct CarTuningPartData {
    std::string ident;
    std::string keyName;
    RarityType rarityType = RarityType::Common;
    int order = 0;
    std::vector<CarSkillAutoFill> autoFillSkills;
};

struct CarTuningPartLevel : CarPartLevelSkills {
    int requiredBlueprintQuantity = 0;  ///< Blueprints consumed to go from this level to the next.
    CurrencyValue price;                ///< Currency spent to go to the next level.
    int scrapBuyQuantity = 0;
    int scrapSellQuantity = 0;
};

/// A car's tuning part with its levels, numbered from 0.
struct CarTuningPartLevelPath {
    const CarTuningPartData* carTuningPartData = nullptr;
    std::vector<CarTuningPartLevel> levels;

    int GetMaxLevel() const { return static_cast<int>(levels.size()) - 1; }
    bool IsMaxLevel(int level) const { return level == GetMaxLevel(); }
    bool IsUsingSkill(CarSkillType type) const;
    /// Soft 0 at the last level; else the stored price of the level.
    CurrencyValue GetPriceForCurrentLevel(int currentLevel) const;
    int GetRequiredBlueprintsForCurrentLevel(int currentLevel) const;
    /// The blueprints the part can still use from `currentLevel` on.
    int MaxBlueprintsRequiredForCurrentLevel(int currentLevel) const;
    int GetQuantityWithSkillType(CarSkillType type, int level) const;
    int GetUIFormattedQuantityWithSkillType(CarSkillType type, int level) const;
    float GetNormalizedQuantityWithSkillType(CarSkillType type, int level) const;
};

}  // namespace sv
