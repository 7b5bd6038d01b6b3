/*
 * Holds the one current catalogue and answers lookups in it. The instance is loaded from the asset
 * folder on first request, or put in place through SetInstance, and stays until it is replaced or
 * unloaded. Most lookups pass a condition to FindFirst or FindAll, which scan a list in order and
 * hand out plain pointers to records the catalogue still owns. Such pointers must not be kept
 * across Unload or SetInstance.
 */
#include "data/catalogue/InventoryData.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {
namespace {

// Returns a reference to the owning pointer itself, so callers can fill, replace or clear it. As a
// function-local static it is created on first use, whatever the order in which other globals
// start up.
std::unique_ptr<InventoryData>& Current() {
    static std::unique_ptr<InventoryData> current;
    return current;
}

// With duplicate records the earliest in the list wins, and nullptr means no match. Entries are
// dereferenced unchecked, so the lists must hold no null pointers.
template <class T, class Pred>
const T* FindFirst(const std::vector<std::unique_ptr<T>>& list, Pred pred) {
    for (const auto& item : list) {
        if (pred(*item)) return item.get();
    }
    return nullptr;
}

template <class T, class Pred>
std::vector<const T*> FindAll(const std::vector<std::unique_ptr<T>>& list, Pred pred) {
    std::vector<const T*> out;
    for (const auto& item : list) {
        if (pred(*item)) out.push_back(item.get());
    }
    return out;
}

}  // namespace

// Callers must be ready for nullptr. A CatalogueError is logged and leaves the pointer empty, so
// the next call tries the files again; other exceptions pass through to the caller.
const InventoryData* InventoryData::instance() {
    auto& current = Current();
    if (!current) {
        std::filesystem::path folder = Paths::AssetFolder() / "data";
        try {
            current = LoadFromFolder(folder);
        } catch (const CatalogueError& e) {
            Log::Error("[InventoryData] {}", e.what());
        }
    }
    return current.get();
}

// Destroys the catalogue, but the next call to instance() loads it afresh from the files.
void InventoryData::Unload() {
    Current().reset();
}

// Takes ownership and destroys the previous catalogue. Passing null has the same effect as Unload.
void InventoryData::SetInstance(std::unique_ptr<InventoryData> catalogue) {
    Current() = std::move(catalogue);
}

const CarData* InventoryData::GetCarByIdent(const std::string& ident) const {
    return FindFirst(cars, [&](const CarData& c) { return c.ident == ident; });
}

const CarSkin* InventoryData::GetCarSkinByIdent(const std::string& carIdent, const std::string& skinIdent) const {
    const CarData* car = GetCarByIdent(carIdent);
    return car ? car->GetSkinBySkinIdent(skinIdent, false) : nullptr;
}

// Classes are compared by address, not by content, so the argument must come from this same
// catalogue; an equal copy selects nothing.
std::vector<const CarData*> InventoryData::GetCarsByClass(const CarClassData* carClass) const {
    return FindAll(cars, [&](const CarData& c) { return c.carClass == carClass; });
}

// The empty check comes first because no index would be valid then. The index depends on
// Random::Range leaving out its upper bound: with 5 cars the bounds are 0 and 5, and only 0 to 4
// exist.
const CarData* InventoryData::GetRandomCar() const {
    if (cars.empty()) return nullptr;
    return cars[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cars.size())))].get();
}

const CarWheelData* InventoryData::GetWheelByIdent(const std::string& ident) const {
    return FindFirst(wheels, [&](const CarWheelData& w) { return w.ident == ident; });
}

const CarSkillData* InventoryData::GetCarSkillByType(CarSkillType type) const {
    return FindFirst(carSkills, [&](const CarSkillData& s) { return s.type == type; });
}

const CarCorePartData* InventoryData::GetCarCorePartByIdent(const std::string& ident) const {
    return FindFirst(carCorePartDatas, [&](const CarCorePartData& p) { return p.ident == ident; });
}

const CarTuningPartData* InventoryData::GetCarTuningPartByIdent(const std::string& ident) const {
    return FindFirst(carTuningPartDatas, [&](const CarTuningPartData& p) { return p.ident == ident; });
}

const CurrencyData* InventoryData::GetCurrencyByType(CurrencyType type) const {
    return FindFirst(currencies, [&](const CurrencyData& c) { return c.type == type; });
}

const RarityData* InventoryData::GetRarityByType(RarityType type) const {
    return FindFirst(rarities, [&](const RarityData& r) { return r.type == type; });
}

const ChestData* InventoryData::GetChestByIdent(const std::string& ident) const {
    return FindFirst(chests, [&](const ChestData& c) { return c.ident == ident; });
}

// A null result means no entry has this id, while an empty list means the entry exists without
// prizes. The loop must bind by reference, since the returned address has to point into the
// catalogue and not into a copy.
const std::vector<PrizeValue>* InventoryData::GetPrizeValuesByHardcodedChestID(HardcodedChestID id) const {
    for (const auto& chest : hardcodedChests.hardcodedChests) {
        if (chest.ident == id) return &chest.prizes;
    }
    return nullptr;
}

std::vector<const ShopItemData*> InventoryData::GetShopItemsWithType(ShopItemData::Type type) const {
    return FindAll(shopItems, [&](const ShopItemData& s) { return s.type == type; });
}

std::vector<const ShopItemData*> InventoryData::GetShopItemsWithSection(ShopItemSection section) const {
    return FindAll(shopItems, [&](const ShopItemData& s) { return s.section == section; });
}

const CarOfferData* InventoryData::GetCarOfferWithCarAndSkinIdent(const std::string& carIdent,
                                                                  const std::string& skinIdent) const {
    return FindFirst(carOffers,
                     [&](const CarOfferData& o) { return o.carIdent == carIdent && o.skinIdent == skinIdent; });
}

// Expects the offer's own ident, not that of the car it offers.
bool InventoryData::IsCarOffer(const std::string& ident) const {
    return FindFirst(carOffers, [&](const CarOfferData& o) { return o.ident == ident; }) != nullptr;
}

const CupData* InventoryData::GetCupByIdent(const std::string& ident) const {
    return FindFirst(cups, [&](const CupData& c) { return c.ident == ident; });
}

const LeagueData* InventoryData::GetLeagueByIdent(const std::string& ident) const {
    return FindFirst(leagues, [&](const LeagueData& l) { return l.ident == ident; });
}

// Sorts a list of pointers from the lowest leaguePoints up and leaves the stored order alone. The
// stable sort keeps ties in stored order: points of 500, 0 and 500 come out as 0, the first 500,
// then the second.
std::vector<const LeagueData*> InventoryData::GetOrderedLeagues() const {
    std::vector<const LeagueData*> out = FindAll(leagues, [](const LeagueData&) { return true; });
    std::stable_sort(out.begin(), out.end(),
                     [](const LeagueData* a, const LeagueData* b) { return a->leaguePoints < b->leaguePoints; });
    return out;
}

const DailyMissionData* InventoryData::GetDailyMissionDataByType(DailyMissionType type) const {
    return FindFirst(dailyMissions, [&](const DailyMissionData& d) { return d.type == type; });
}

// The index is matched against the reward's order field, not its place in the list, so a reward
// with order 2 is found for index 2 even when stored first.
const DailyRewardData* InventoryData::GetDailyRewardDataWithIndex(int index) const {
    return FindFirst(dailyRewards, [&](const DailyRewardData& r) { return r.order == index; });
}

// Track content is optional and its absence gives nullptr, but once present its catalogue pointer
// is used unchecked and must be set.
const RoadChunkData* InventoryData::GetChunkByType(RoadChunkData::ChunkType type) const {
    return trackContent ? trackContent->catalogue->GetChunkByType(type).get() : nullptr;
}

// Unlike the lists scanned by FindAll, this one may contain empty entries, which are skipped.
std::vector<const RoadSectionData*> InventoryData::GetSectionsByType(RoadSectionData::SectionType type) const {
    std::vector<const RoadSectionData*> out;
    if (!trackContent) return out;
    for (const auto& s : trackContent->catalogue->sections) {
        if (s && s->type == type) out.push_back(s.get());
    }
    return out;
}

// Passing false selects the sections that are not wide; it does not switch the width filter off.
std::vector<const RoadSectionData*> InventoryData::GetSectionsByTypeAndWidth(RoadSectionData::SectionType type,
                                                                             bool wide) const {
    std::vector<const RoadSectionData*> out;
    for (const RoadSectionData* s : GetSectionsByType(type)) {
        if (s->isWide == wide) out.push_back(s);
    }
    return out;
}

// Returns shared ownership, so the track data stays alive for its holder even after the catalogue
// is unloaded.
std::shared_ptr<const RoadTrackData> InventoryData::GetTrackByName(const std::string& name) const {
    const TrackDescription* track = trackContent ? trackContent->FindTrack(name) : nullptr;
    return track ? track->data : nullptr;
}

}  // namespace sv
