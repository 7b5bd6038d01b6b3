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
#include "track/TrackData.h"

namespace sv::names {

template <class E>
using Table = std::vector<std::pair<std::string_view, E>>;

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

inline const Table<CupData::Weather> kWeathers = {{"Clear", CupData::Weather::Clear},
                                                  {"Cloudy", CupData::Weather::Cloudy},
                                                  {"Rainy", CupData::Weather::Rainy},
                                                  {"Snowy", CupData::Weather::Snowy}};

inline const Table<CupData::Timeday> kTimedays = {
    {"Day", CupData::Timeday::Day}, {"Sunset", CupData::Timeday::Sunset}, {"Night", CupData::Timeday::Night}};

inline const Table<RoadSurfaceData::SurfaceType> kSurfaces = {{"Asphalt", RoadSurfaceData::SurfaceType::Asphalt},
                                                              {"Gravel", RoadSurfaceData::SurfaceType::Gravel},
                                                              {"AsphaltWet", RoadSurfaceData::SurfaceType::AsphaltWet},
                                                              {"Grass", RoadSurfaceData::SurfaceType::Grass},
                                                              {"Snow", RoadSurfaceData::SurfaceType::Snow},
                                                              {"DryGrass", RoadSurfaceData::SurfaceType::DryGrass},
                                                              {"Sand", RoadSurfaceData::SurfaceType::Sand}};

using Chunk = RoadChunkData::ChunkType;
inline const Table<Chunk> kChunks = {
    {"Straight", Chunk::Straight},
    {"CurveShort45Left", Chunk::CurveShort45Left},
    {"CurveMid45Left", Chunk::CurveMid45Left},
    {"CurveLong45Left", Chunk::CurveLong45Left},
    {"CurveShort45Right", Chunk::CurveShort45Right},
    {"CurveMid45Right", Chunk::CurveMid45Right},
    {"CurveLong45Right", Chunk::CurveLong45Right},
    {"CrossStraight", Chunk::CrossStraight},
    {"CrossLeft", Chunk::CrossLeft},
    {"CrossRight", Chunk::CrossRight},
    {"StraightWide", Chunk::StraightWide},
    {"StraightLongWide", Chunk::StraightLongWide},
    {"CurveShortWide45Left", Chunk::CurveShortWide45Left},
    {"CurveMidWide45Left", Chunk::CurveMidWide45Left},
    {"CurveLongWide45Left", Chunk::CurveLongWide45Left},
    {"CurveShortWide45Right", Chunk::CurveShortWide45Right},
    {"CurveMidWide45Right", Chunk::CurveMidWide45Right},
    {"CurveLongWide45Right", Chunk::CurveLongWide45Right},
    {"CrossWideStraight", Chunk::CrossWideStraight},
    {"CrossWideLeft", Chunk::CrossWideLeft},
    {"CrossWideRight", Chunk::CrossWideRight},
};

using Section = RoadSectionData::SectionType;
inline const Table<Section> kSections = {
    {"Straight", Section::Straight}, {"Start", Section::Start},         {"Finish", Section::Finish},
    {"Obstacle", Section::Obstacle}, {"Narrowing", Section::Narrowing}, {"Jump", Section::Jump},
    {"Curve", Section::Curve},       {"Twist", Section::Twist},         {"Cross", Section::Cross}};

using Obstacle = RoadSectionData::ObstacleType;
inline const Table<Obstacle> kObstacles = {{"None", Obstacle::None},
                                           {"Left", Obstacle::Left},
                                           {"Right", Obstacle::Right},
                                           {"Both", Obstacle::Both},
                                           {"FirstLeftThenRight", Obstacle::FirstLeftThenRight},
                                           {"FirstRightThenLeft", Obstacle::FirstRightThenLeft}};

template <class E>
std::string_view NameOf(const Table<E>& table, E value) {
    for (const auto& [name, v] : table) {
        if (v == value) return name;
    }
    return "";
}

}  // namespace sv::names
