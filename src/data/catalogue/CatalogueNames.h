/*
 * Pairs the enumerators of the catalogue's enumerations with the text names that stand for them in
 * data. Each table has the list type that CatalogueReader::Enum accepts, so one table serves both
 * directions: Enum turns a name or a number into an enumerator, and NameOf turns an enumerator
 * back into its name. Both scan from the first row and stop at the first match. An enumerator
 * without a row can therefore be neither read nor named, even when its number is given, so a new
 * enumerator needs a row here too.
 */
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "data/car/CarSkill.h"
#include "data/economy/Chests.h"
#include "data/economy/ShopItems.h"
#include "data/progress/Cups.h"
#include "data/progress/DailyMissions.h"
#include "track/RoadSurfaceData.h"

namespace sv::names {

// A vector of pairs rather than a map keeps the rows in written order and lets a lookup run either
// way. The names are views that own no text, so a row must be built from a string literal or other
// text that outlives the table; a temporary std::string would leave a dangling view.
template <class E>
using Table = std::vector<std::pair<std::string_view, E>>;

// Being inline, the table is one object shared by every source file that includes this header. It
// is a vector filled at run time during static initialisation, so initialisers of globals
// elsewhere should not count on it being filled already.
inline const Table<CarSkillType> kSkills = {
    {"Acceleration", CarSkillType::Acceleration},
    {"MaxSpeed", CarSkillType::MaxSpeed},
    {"NormalGrip", CarSkillType::NormalGrip},
    {"SpecialGrip", CarSkillType::SpecialGrip},
    {"Endurance", CarSkillType::Endurance},
    {"ObstacleResistance", CarSkillType::ObstacleResistance},
    {"BoostDuration", CarSkillType::BoostDuration},
    {"BoostInitialFill", CarSkillType::BoostInitialFill},
    {"BoostIncSpeed", CarSkillType::BoostIncSpeed},
    {"BoostIncAcceleration", CarSkillType::BoostIncAcceleration},
    {"BoostRefill", CarSkillType::BoostRefill},
    {"StartBoostIncAcceleration", CarSkillType::StartBoostIncAcceleration},
    {"JumpDampening", CarSkillType::JumpDampening},
    {"MaxRPM", CarSkillType::MaxRPM},
    {"Gears", CarSkillType::Gears},
    {"GearsNeutralTime", CarSkillType::GearsNeutralTime},
    {"CoinMultiplicator", CarSkillType::CoinMultiplicator},
    {"Magnet", CarSkillType::Magnet},
};

// "None" is an ordinary row: a record may state it outright, and it reads as a valid value instead
// of an unknown one.
inline const Table<CarSkillValueType> kSkillValueTypes = {
    {"None", CarSkillValueType::None},
    {"MilliUnits", CarSkillValueType::MilliUnits},
    {"Milliseconds", CarSkillValueType::Milliseconds},
    {"OneSecondMinusMilliseconds", CarSkillValueType::OneSecondMinusMilliseconds},
    {"Normalized", CarSkillValueType::Normalized},
    {"InverseNormalized", CarSkillValueType::InverseNormalized},
};

inline const Table<CurrencyType> kCurrencies = {
    {"Soft", CurrencyType::Soft}, {"Hard", CurrencyType::Hard}, {"Scrap", CurrencyType::Scrap}};

// Names must match exactly, including case. "Rare" gives RarityType::Rare, while "rare" matches no
// row and Enum fails with the offending value in its message. A fallback passed to Enum does not
// help there, because it applies to an absent field and not to a wrong value.
inline const Table<RarityType> kRarities = {{"Common", RarityType::Common},
                                            {"Rare", RarityType::Rare},
                                            {"Epic", RarityType::Epic},
                                            {"Legendary", RarityType::Legendary}};

inline const Table<PrizeType> kPrizeTypes = {
    {"SoftCurrency", PrizeType::SoftCurrency},
    {"HardCurrency", PrizeType::HardCurrency},
    {"CommonBlueprints", PrizeType::CommonBlueprints},
    {"RareBlueprints", PrizeType::RareBlueprints},
    {"EpicBlueprints", PrizeType::EpicBlueprints},
    {"LegendaryBlueprints", PrizeType::LegendaryBlueprints},
    {"Skin", PrizeType::Skin},
    {"CarWheel", PrizeType::CarWheel},
    {"Car", PrizeType::Car},
    {"UnlockCar", PrizeType::UnlockCar},
    {"Chest", PrizeType::Chest},
    {"CupPoints", PrizeType::CupPoints},
    {"LeaguePoints", PrizeType::LeaguePoints},
};

// NameOf gives "None" for HardcodedChestID::None, which differs from the empty text it gives for a
// value that has no row.
inline const Table<HardcodedChestID> kHardcodedChests = {{"None", HardcodedChestID::None},
                                                         {"FirstSlot", HardcodedChestID::FirstSlot},
                                                         {"FirstFree", HardcodedChestID::FirstFree}};

inline const Table<ShopItemData::Type> kShopItemTypes = {{"Instant", ShopItemData::Type::Instant},
                                                         {"Priced", ShopItemData::Type::Priced},
                                                         {"Video", ShopItemData::Type::Video}};

inline const Table<ShopItemSection> kShopSections = {{"Offer", ShopItemSection::Offer},
                                                     {"Chest", ShopItemSection::Chest},
                                                     {"HardCurrency", ShopItemSection::HardCurrency},
                                                     {"SoftCurrency", ShopItemSection::SoftCurrency}};

// A number in the data is compared with the enumerator's own integer value, not with the position
// of the row here. Reordering rows changes nothing, but renumbering the enumeration changes what
// existing numeric data means.
inline const Table<DailyMissionData::Difficulty> kDifficulties = {{"Easy", DailyMissionData::Difficulty::Easy},
                                                                  {"Normal", DailyMissionData::Difficulty::Normal},
                                                                  {"Hard", DailyMissionData::Difficulty::Hard}};

inline const Table<DailyMissionType> kMissionTypes = {
    {"DriveRaces", DailyMissionType::DriveRaces},
    {"WinRaces", DailyMissionType::WinRaces},
    {"DriftMeters", DailyMissionType::DriftMeters},
    {"Jumps", DailyMissionType::Jumps},
    {"NitroMeters", DailyMissionType::NitroMeters},
    {"ChestCups", DailyMissionType::ChestCups},
    {"ObjectCollisions", DailyMissionType::ObjectCollisions},
    {"RacesNoDamage", DailyMissionType::RacesNoDamage},
    {"EarnSoftOnRaces", DailyMissionType::EarnSoftOnRaces},
    {"RaceWithCar", DailyMissionType::RaceWithCar},
    {"UpgradeParts", DailyMissionType::UpgradeParts},
    {"WatchVideos", DailyMissionType::WatchVideos},
    {"WinWithoutOvertakes", DailyMissionType::WinWithoutOvertakes},
    {"SpeedMeters", DailyMissionType::SpeedMeters},
    {"BuyOnShop", DailyMissionType::BuyOnShop},
    {"SpendSoftCurrency", DailyMissionType::SpendSoftCurrency},
    {"SpendHardCurrency", DailyMissionType::SpendHardCurrency},
    {"ReachNextLeague", DailyMissionType::ReachNextLeague},
    {"FastStart", DailyMissionType::FastStart},
    {"WinUsingTuningPart", DailyMissionType::WinUsingTuningPart},
    {"WinUsingCarTier", DailyMissionType::WinUsingCarTier},
    {"WinUsingCarPR", DailyMissionType::WinUsingCarPR},
    {"WinWithoutNitro", DailyMissionType::WinWithoutNitro},
    {"UseNitro", DailyMissionType::UseNitro},
    {"OpenChests", DailyMissionType::OpenChests},
    {"CompleteMissions", DailyMissionType::CompleteMissions},
};

// The spellings are part of the data format: renaming a row makes files that still use the old
// text fail to load that field.
inline const Table<CupData::Weather> kWeathers = {{"Clear", CupData::Weather::Clear},
                                                  {"Cloudy", CupData::Weather::Cloudy},
                                                  {"Rainy", CupData::Weather::Rainy},
                                                  {"Snowy", CupData::Weather::Snowy}};

inline const Table<CupData::Timeday> kTimedays = {
    {"Day", CupData::Timeday::Day}, {"Sunset", CupData::Timeday::Sunset}, {"Night", CupData::Timeday::Night}};

using Surface = RoadSurfaceData::SurfaceType;
inline const Table<Surface> kSurfaces = {
    {"Asphalt", Surface::Asphalt}, {"Gravel", Surface::Gravel}, {"AsphaltWet", Surface::AsphaltWet},
    {"Grass", Surface::Grass},     {"Snow", Surface::Snow},     {"DryGrass", Surface::DryGrass},
    {"Sand", Surface::Sand}};

// The enumeration type is deduced from both arguments, so passing a value of another enumeration
// does not compile. The returned view points at the table's literal text, and the caller has
// nothing to free or copy.
template <class E>
std::string_view NameOf(const Table<E>& table, E value) {
    for (const auto& [name, v] : table) {
        if (v == value) return name;
    }
    // Reached when the value has no row, such as a number cast to the enumeration; the caller gets
    // an empty view and no exception.
    return "";
}

}  // namespace sv::names
