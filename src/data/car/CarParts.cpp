/*
 * Looks up skill bonuses and upgrade costs in a part's levels. The costs stored in a level pay for
 * the step to the next one, so the last level has no step to charge for. Skill values are raw
 * quantities until the catalogue's description of the skill formats or normalizes them.
 */
#include "data/car/CarParts.h"

#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"

namespace sv {

const CarSkillValue* CarPartLevelSkills::GetSkillValue(CarSkillType type) const {
    for (const CarSkillValue& v : carSkillValues) {
        if (v.skillType == type) return &v;
    }
    return nullptr;
}

int CarPartLevelSkills::GetQuantityWithSkillType(CarSkillType type) const {
    const CarSkillValue* v = GetSkillValue(type);
    return v ? v->quantity : 0;
}

void CarPartLevelSkills::SetSkillValue(CarSkillType type, int quantity) {
    for (CarSkillValue& v : carSkillValues) {
        if (v.skillType == type) {
            v.quantity = quantity;
            return;
        }
    }
    // Appending may move the list, so pointers from an earlier GetSkillValue must not be used
    // afterwards.
    carSkillValues.emplace_back(type, quantity);
}

bool CarCorePartLevelPath::IsUsingSkill(CarSkillType type) const {
    for (const auto& level : levels) {
        if (level.IsUsingSkill(type)) return true;
    }
    return false;
}

bool CarTuningPartLevelPath::IsUsingSkill(CarSkillType type) const {
    for (const auto& level : levels) {
        if (level.IsUsingSkill(type)) return true;
    }
    return false;
}

CurrencyValue CarTuningPartLevelPath::GetPriceForCurrentLevel(int currentLevel) const {
    // With no levels GetMaxLevel() is -1, so this check also stops each index into an empty list.
    if (currentLevel >= GetMaxLevel() || currentLevel < 0) return CurrencyValue(CurrencyType::Soft, 0);
    return levels[currentLevel].price;
}

int CarTuningPartLevelPath::GetRequiredBlueprintsForCurrentLevel(int currentLevel) const {
    // A part with fewer than two levels has no step to the next one and answers 1 for whatever
    // level is asked.
    if (currentLevel >= GetMaxLevel() || currentLevel < 0) return levels.size() < 2 ? 1 : 0;
    return levels[currentLevel].requiredBlueprintQuantity;
}

int CarTuningPartLevelPath::MaxBlueprintsRequiredForCurrentLevel(int currentLevel) const {
    int total = levels.size() < 2 ? 1 : 0;
    // The last level is left out: with requirements 5, 10 and 20, level 0 gives 5 + 10 = 15, level
    // 1 gives 10 and level 2 gives 0. A negative level counts from 0.
    for (int i = std::max(currentLevel, 0); i < GetMaxLevel(); ++i) {
        total = SaturatingAdd(total, levels[i].requiredBlueprintQuantity);
    }
    return total;
}

int CarTuningPartLevelPath::GetQuantityWithSkillType(CarSkillType type, int level) const {
    if (level < 0 || level >= static_cast<int>(levels.size())) return 0;
    return levels[level].GetQuantityWithSkillType(type);
}

int CarTuningPartLevelPath::GetUIFormattedQuantityWithSkillType(CarSkillType type, int level) const {
    int quantity = GetQuantityWithSkillType(type, level);
    const InventoryData* inventory = InventoryData::instance();
    const CarSkillData* skill = inventory ? inventory->GetCarSkillByType(type) : nullptr;
    // Falls back to the raw quantity when the catalogue or the skill is missing; the normalized
    // variant gives 0 instead.
    return skill ? skill->GetUIFormattedValue(static_cast<float>(quantity)) : quantity;
}

float CarTuningPartLevelPath::GetNormalizedQuantityWithSkillType(CarSkillType type, int level) const {
    const InventoryData* inventory = InventoryData::instance();
    const CarSkillData* skill = inventory ? inventory->GetCarSkillByType(type) : nullptr;
    return skill ? skill->GetNormalizedValue(static_cast<float>(GetQuantityWithSkillType(type, level)), true) : 0.0f;
}

}  // namespace sv
