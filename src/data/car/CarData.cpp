/*
 * Answers lookups and random picks over a car's design record: skins, wheels, parts, skills and
 * asset names. Lookups by ident or type walk a list in order and return a pointer to the first
 * match, which still belongs to the record or to the data it refers to, so callers must not free
 * it or keep it after the lists change. Skill totals combine the base value with the part levels,
 * while the ordered skill list also needs the shared catalogue and the snapshot paths need the
 * data folder.
 */
#include "data/car/CarData.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <system_error>

#include "data/catalogue/InventoryData.h"
#include "engine/math/Random.h"
#include "engine/platform/Paths.h"

namespace sv {
namespace {

// Weights of the rarity-weighted skin pick.
int SkinWeight(RarityType rarity) {
    switch (rarity) {
        case RarityType::Common: return 1;
        case RarityType::Rare: return 2;
        case RarityType::Epic: return 3;
        case RarityType::Legendary: return 6;
    }
    // A value outside the enumeration weighs as much as Common, so each candidate adds at least 1
    // to the total.
    return 1;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so the lambda takes an unsigned
    // char to cover bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string CarSkin::GetModelAssetName() const {
    return Lower(ident);
}

std::string CarData::GetDefaultSkinIdent() const {
    return skinsOnPurchase.empty() ? "" : skinsOnPurchase.front();
}

const CarSkin* CarData::GetSkinBySkinIdent(const std::string& skinIdent, bool returnsDefaultIfNull) const {
    for (const auto& skin : skins) {
        if (skin->ident == skinIdent) return skin.get();
    }
    std::string defaultIdent = GetDefaultSkinIdent();
    // The retry passes false, so it happens at most once. When the default ident itself is not in
    // the list, the answer is nullptr even with the flag set, and GetDefaultSkin can therefore
    // return nullptr too.
    if (returnsDefaultIfNull && skinIdent != defaultIdent) return GetSkinBySkinIdent(defaultIdent, false);
    return nullptr;
}

const CarWheelData* CarData::GetWheelDataByWheelIdent(const std::string& wheelIdent, const CarSkin* carSkin,
                                                      bool returnDefaultIfNull) const {
    for (const CarWheelData* wheel : wheels) {
        if (wheel->ident == wheelIdent) return wheel;
    }
    // The fallback comes from the skin, not the car, so with no skin given there is none. The
    // skin's default set must also be in this car's own wheel list, or the result is nullptr.
    if (returnDefaultIfNull && carSkin && wheelIdent != carSkin->defaultWheelsIdent) {
        return GetWheelDataByWheelIdent(carSkin->defaultWheelsIdent, carSkin, false);
    }
    return nullptr;
}

const CarSkillValue* CarData::GetBaseSkillValue(CarSkillType type) const {
    for (const CarSkillValue& v : baseSkills) {
        if (v.skillType == type) return &v;
    }
    return nullptr;
}

int CarData::GetBaseSkillValueQuantity(CarSkillType type) const {
    const CarSkillValue* v = GetBaseSkillValue(type);
    return v ? v->quantity : 0;
}

const CarCorePartLevelPath* CarData::GetCarCorePartLevelPathFromIdent(const std::string& ident) const {
    for (const auto& path : coreParts) {
        // The part pointer may be unset, in which case the path is passed over.
        if (path.carCorePartData && path.carCorePartData->ident == ident) return &path;
    }
    return nullptr;
}

const CarTuningPartLevelPath* CarData::GetCarTuningPartLevelPathFromIdent(const std::string& ident) const {
    for (const auto& path : tuningParts) {
        if (path.carTuningPartData && path.carTuningPartData->ident == ident) return &path;
    }
    return nullptr;
}

std::vector<const CarCorePartLevelPath*> CarData::GetCarCorePartLevelPathsUsingASkill(CarSkillType type) const {
    for (const auto& path : coreParts) {
        if (path.IsUsingSkill(type)) return {&path};
    }
    return {};
}

std::vector<const CarTuningPartLevelPath*> CarData::GetCarTuningPartLevelPathsUsingASkill(CarSkillType type) const {
    for (const auto& path : tuningParts) {
        if (path.IsUsingSkill(type)) return {&path};
    }
    return {};
}

std::vector<CarSkillType> CarData::GetSkillListByParts(bool skillsFromCoreParts) const {
    std::vector<CarSkillType> out;
    auto add = [&](const CarPartLevelSkills& level) {
        for (const CarSkillValue& v : level.carSkillValues) {
            if (std::find(out.begin(), out.end(), v.skillType) == out.end()) out.push_back(v.skillType);
        }
    };
    if (skillsFromCoreParts) {
        for (const auto& path : coreParts) {
            for (const auto& level : path.levels) add(level);
        }
    } else {
        for (const auto& path : tuningParts) {
            for (const auto& level : path.levels) add(level);
        }
    }
    return out;
}

std::vector<CarSkillType> CarData::GetSkillListByPartsOrdered(bool skillsFromCoreParts) const {
    std::vector<CarSkillType> out = GetSkillListByParts(skillsFromCoreParts);
    const InventoryData* inventory = InventoryData::instance();
    // Skills the catalogue does not describe go last, in their order of occurrence.
    auto orderOf = [&](CarSkillType t) -> int {
        const CarSkillData* d = inventory ? inventory->GetCarSkillByType(t) : nullptr;
        return d ? d->order : INT_MAX;
    };
    // Without a catalogue each skill compares equal at INT_MAX, and the stable sort leaves the
    // list as it was.
    std::stable_sort(out.begin(), out.end(), [&](CarSkillType a, CarSkillType b) { return orderOf(a) < orderOf(b); });
    return out;
}

// Level bonuses replace one another rather than add up, so only the last level counts: base 50, a
// core part with 10 then 20 and a tuning part with 5 then 15 give 50 + 20 + 15 = 85.
CarSkillValue CarData::GetMaxSkillValueByType(CarSkillType type, bool includeCoreParts, bool includeTuningParts) const {
    long long total = GetBaseSkillValueQuantity(type);
    auto addLast = [&](const CarPartLevelSkills* level) {
        if (!level) return;
        for (const CarSkillValue& v : level->carSkillValues) {
            if (v.skillType == type) total += v.quantity;
        }
    };
    if (includeCoreParts) {
        for (const auto& path : coreParts) addLast(path.levels.empty() ? nullptr : &path.levels.back());
    }
    if (includeTuningParts) {
        for (const auto& path : tuningParts) addLast(path.levels.empty() ? nullptr : &path.levels.back());
    }
    // Summing in long long and clamping here keeps large totals from overflowing int.
    return {type, static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX))};
}

std::string CarData::GetFullModelName() const {
    return (brand ? brand->brandName : std::string()) + " " + modelName;
}

std::vector<const CarSkin*> CarData::GetDownloadedSkins() const {
    std::vector<const CarSkin*> out;
    for (const auto& skin : skins) {
        if (!skin->bundleConfig.IsDownloadBundleNeeded()) out.push_back(skin.get());
    }
    return out;
}

const CarWheelData* CarData::GetRandomWheels() const {
    if (wheels.empty()) return nullptr;
    // Relies on Range leaving out its upper bound, as an index equal to the size would be past the
    // end. The empty check comes first because an empty list has no valid index.
    return wheels[Random::Range(0, static_cast<int>(wheels.size()))];
}

const CarSkin* CarData::GetRandomSkinDownloaded() const {
    std::vector<const CarSkin*> candidates = GetDownloadedSkins();
    if (candidates.empty()) return nullptr;
    int total = 0;
    for (const CarSkin* s : candidates) total += SkinWeight(s->rarity);
    int r = Random::Range(0, total);
    int sum = 0;
    for (const CarSkin* s : candidates) {
        sum += SkinWeight(s->rarity);
        if (sum >= r) return s;
    }
    return candidates[Random::Range(0, static_cast<int>(candidates.size()))];
}

const CarSkin* CarData::GetRandomSkin() const {
    if (skins.empty()) return nullptr;
    return skins[Random::Range(0, static_cast<int>(skins.size()))].get();
}

const CarSkin* CarData::GetRandomSkinWithAPicture(bool availableForLoadingScreen) const {
    std::vector<const CarSkin*> candidates;
    for (const auto& skin : skins) {
        // With the flag false, a picture is enough to qualify; with it true, the skin must carry
        // both marks.
        if (skin->containsPicture && (!availableForLoadingScreen || skin->isPictureAvailableForLoadingScreen)) {
            candidates.push_back(skin.get());
        }
    }
    if (candidates.empty()) return nullptr;
    return candidates[Random::Range(0, static_cast<int>(candidates.size()))];
}

// Matching is case-sensitive, so lower-casing has to wait until the end. For "CarTestCar" the
// first hit adds "CarSound", the second adds "Test" and "CarSound", and the result is
// "carsoundtestcarsound".
std::string CarData::GetSoundDataAssetName() const {
    std::string out;
    const std::string from = "Car";
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = ident.find(from, pos);
        if (hit == std::string::npos) break;
        out += ident.substr(pos, hit - pos) + "CarSound";
        pos = hit + from.size();
    }
    out += ident.substr(pos);
    return Lower(out);
}

std::string CarData::GetOrCreateSnapshotFolder() {
    std::filesystem::path folder = Paths::DataFolder() / "CarSnapshots";
    std::error_code ec;
    // A failed creation sets ec instead of throwing, and the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder.string();
}

std::string CarData::GetSnapshotPath(const std::string& ident) {
    return (std::filesystem::path(GetOrCreateSnapshotFolder()) / (ident + ".png")).string();
}

}  // namespace sv
