/*
 * Turns the progress record into its save text and fills a record from a parsed one, with a
 * writing half and a reading half that mirror each other key by key. The writer builds an ordered
 * JSON tree, whose keys stay in insertion order, and dumps it. The reader looks keys up by name,
 * so their order does not matter to it, and assigns a field when the value found has a fitting
 * type. A saved field needs the same key and type in both halves, or its value is lost on a round
 * trip. Idents are not compared with the catalogue here.
 */
#include "data/progress/PlayerStatsJson.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/progress/PlayerStats.h"

namespace sv {
namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// A float as the shortest decimal that reads back to the same 32-bit value; non-finite numbers have no JSON
// form and are written as 0.
double FloatForJson(float f) {
    // The library would write NaN or infinity as null, which the float reader skips; a 0 reads
    // back as a number.
    if (!std::isfinite(f)) return 0.0;
    char buffer[32];
    // Widening straight to double would expose the float's rounding: 0.1f would be dumped as
    // 0.10000000149011612. Here it becomes the text 0.1, then the double nearest to 0.1, which is
    // dumped as 0.1 and narrows back to 0.1f on reading. The shortest form of a float is far below
    // 32 characters, so there is room for the terminator.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), f);
    *result.ptr = '\0';
    // to_chars does not terminate its output, so strtod depends on the zero set just before.
    return std::strtod(buffer, nullptr);
}

// Enums are saved as their numbers, so renumbering or reordering the enumerators changes what an
// existing save means.
template <class E>
int EnumValue(E e) {
    return static_cast<int>(e);
}

// ---- Writing ----

ojson Write(const CurrencyValue& v) {
    // A brace list whose elements are all pairs starting with a string becomes a JSON object; one
    // element of another shape would turn the whole list into an array.
    return ojson{{"currencyType", EnumValue(v.currencyType)}, {"quantity", v.quantity}};
}

// Writes the payload of each prize kind whatever `type` says, so the set of keys is the same for
// all prizes. The payloads that do not belong to the type go out with the values they happen to
// hold.
ojson Write(const PrizeValue& p) {
    ojson o;
    o["type"] = EnumValue(p.type);
    o["currencyValue"] = Write(p.currencyValue);
    o["blueprint"] = ojson{{"ident", p.blueprint.ident},
                           {"carIdent", p.blueprint.carIdent},
                           {"quantity", p.blueprint.quantity},
                           {"quantityCompensation", p.blueprint.quantityCompensation}};
    o["skin"] =
        ojson{{"ident", p.skin.ident}, {"carIdent", p.skin.carIdent}, {"rarityType", EnumValue(p.skin.rarityType)}};
    o["carWheel"] = ojson{{"ident", p.carWheel.ident},
                          {"carIdent", p.carWheel.carIdent},
                          {"rarityType", EnumValue(p.carWheel.rarityType)}};
    o["chest"] = ojson{{"ident", p.chest.ident}, {"carIdent", p.chest.carIdent}};
    o["carIdent"] = p.carIdent;
    o["cupPoints"] = ojson{{"currentPoints", p.cupPoints.currentPoints}, {"targetPoints", p.cupPoints.targetPoints}};
    o["leaguePoints"] =
        ojson{{"currentPoints", p.leaguePoints.currentPoints}, {"targetPoints", p.leaguePoints.targetPoints}};
    return o;
}

// Parts are held through pointers and null ones are left out, so a saved array can be shorter than
// the list in memory.
ojson Write(const CarStats& c) {
    ojson o;
    o["carIdent"] = c.carIdent;
    o["state"] = EnumValue(c.state);
    o["selectedSkinIdent"] = c.selectedSkinIdent;
    o["selectedWheelsIdent"] = c.selectedWheelsIdent;
    o["selectedTuningPartConfig"] = c.selectedTuningPartConfig;
    o["purchasedSkinIdents"] = c.purchasedSkinIdents;
    o["purchasedWheelIdents"] = c.purchasedWheelIdents;
    // Starting from an explicit array makes an empty list come out as []. A default JSON value
    // would be null, which the reader does not take for a list, so an emptied list could not
    // replace an older one.
    ojson core = ojson::array();
    for (const auto& p : c.corePartStats) {
        if (p) core.push_back(ojson{{"carCorePartIdent", p->carCorePartIdent}, {"level", p->level}});
    }
    o["corePartStats"] = core;
    ojson tuning = ojson::array();
    for (const auto& p : c.tuningPartStats) {
        if (p) {
            tuning.push_back(ojson{{"carTuningPartIdent", p->carTuningPartIdent},
                                   {"level", p->level},
                                   {"_collectedBlueprints", p->collectedBlueprints()}});
        }
    }
    o["tuningPartStats"] = tuning;
    ojson configs = ojson::array();
    // Each configuration is wrapped in an object with the key `idents`, because ReadList passes an
    // element to its callback only if it is an object.
    for (const auto& config : c.tuningPartConfigs) configs.push_back(ojson{{"idents", config.idents}});
    o["tuningPartConfigs"] = configs;
    return o;
}

// Calls `write` on the items in order and gives an array even for an empty list. Nothing is
// filtered, so lists with pointers that may be null have their own loops.
template <class T, class F>
ojson WriteList(const std::vector<T>& list, F write) {
    ojson a = ojson::array();
    for (const T& item : list) a.push_back(write(item));
    return a;
}

// ---- Reading ----

void ReadValue(const json& o, const char* key, int& field) {
    // A missing key leaves the field alone, so a text without it keeps the value that the record
    // already has.
    auto it = o.find(key);
    if (it == o.end()) return;
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so both
    // forms are handled. A number written as 5.0 is a float to the library and is not accepted.
    if (it->is_number_integer()) {
        // The unsigned value is capped at LLONG_MAX before the cast, as a larger one would not fit
        // the signed type.
        long long v =
            it->is_number_unsigned()
                ? static_cast<long long>(std::min<unsigned long long>(it->get<unsigned long long>(), LLONG_MAX))
                : it->get<long long>();
        // An integer outside the range of int goes to the nearest limit instead of being skipped:
        // 3000000000 becomes 2147483647.
        field = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    }
}

// Serves the 64-bit ticks of the date triggers. Signed values are taken as they are and unsigned
// ones are capped at LLONG_MAX, so a huge number stays positive.
void ReadValue(const json& o, const char* key, std::int64_t& field) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return;
    field = it->is_number_unsigned()
                ? static_cast<std::int64_t>(std::min<unsigned long long>(it->get<unsigned long long>(), LLONG_MAX))
                : it->get<std::int64_t>();
}

// Accepts whole numbers as well as fractions: 1 and 1.0 both give 1.0f.
void ReadValue(const json& o, const char* key, float& field) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return;
    double v = it->get<double>();
    // The bound lies just under the largest float, about 3.4028e38, so the narrowing cannot
    // overflow. Larger values leave the field unchanged; unlike integers they are not clamped.
    if (std::isfinite(v) && std::fabs(v) <= 3.4e38) field = static_cast<float>(v);
}

// Needs a JSON true or false; 0 and 1 are numbers and leave the field as it was.
void ReadValue(const json& o, const char* key, bool& field) {
    auto it = o.find(key);
    if (it != o.end() && it->is_boolean()) field = it->get<bool>();
}

void ReadValue(const json& o, const char* key, std::string& field) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string()) field = it->get<std::string>();
}

// Replaces the whole list when the key holds an array, so an empty array clears it. Any other
// value keeps the old list.
void ReadValue(const json& o, const char* key, std::vector<std::string>& field) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return;
    field.clear();
    // An element that is not a string becomes an empty one, so the others keep their positions: an
    // array of text, number, text gives three entries.
    for (const json& e : *it) field.push_back(e.is_string() ? e.get<std::string>() : std::string());
}

// Reads the number that EnumValue wrote. The constraint limits the template to enums, and the
// inner call with an int goes to the integer overload.
template <class E>
requires std::is_enum_v<E>
void ReadValue(const json& o, const char* key, E& field) {
    // Starting from the current value means that a missing or unfit key casts that same value
    // back. The number is not compared with the enumerators, so a switch over a loaded enum must
    // cope with a value that matches no case.
    int v = static_cast<int>(field);
    ReadValue(o, key, v);
    field = static_cast<E>(v);
}

// Gives null both for a missing key and for a value of another type, so callers need one test. The
// pointer leads into the parsed tree and holds only while that tree lives unchanged.
const json* JsonObject(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_object() ? &*it : nullptr;
}

// Reads an array of objects, replacing the list if the key holds an array and leaving it alone
// otherwise. `read` gets a freshly made item, so keys missing from an element yield defaults and
// nothing carries over from the old list.
template <class T, class F>
void ReadList(const json& o, const char* key, std::vector<T>& list, F read) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return;
    list.clear();
    for (const json& e : *it) {
        T item{};
        // An element that is not an object still adds an item in its initial state, so three
        // elements give three items. For shared pointers that state is null, which is why those
        // callers remove nulls afterwards.
        if (e.is_object()) read(e, item);
        list.push_back(std::move(item));
    }
}

void Read(const json& o, CurrencyValue& v) {
    ReadValue(o, "currencyType", v.currencyType);
    ReadValue(o, "quantity", v.quantity);
}

// Fills whichever payloads are present, independent of `type`, in step with the writer. A missing
// object, or a missing key within one, leaves the value that `p` already has.
void Read(const json& o, PrizeValue& p) {
    ReadValue(o, "type", p.type);
    if (const json* c = JsonObject(o, "currencyValue")) Read(*c, p.currencyValue);
    if (const json* b = JsonObject(o, "blueprint")) {
        ReadValue(*b, "ident", p.blueprint.ident);
        ReadValue(*b, "carIdent", p.blueprint.carIdent);
        ReadValue(*b, "quantity", p.blueprint.quantity);
        ReadValue(*b, "quantityCompensation", p.blueprint.quantityCompensation);
    }
    if (const json* s = JsonObject(o, "skin")) {
        ReadValue(*s, "ident", p.skin.ident);
        ReadValue(*s, "carIdent", p.skin.carIdent);
        ReadValue(*s, "rarityType", p.skin.rarityType);
    }
    if (const json* w = JsonObject(o, "carWheel")) {
        ReadValue(*w, "ident", p.carWheel.ident);
        ReadValue(*w, "carIdent", p.carWheel.carIdent);
        ReadValue(*w, "rarityType", p.carWheel.rarityType);
    }
    if (const json* c = JsonObject(o, "chest")) {
        ReadValue(*c, "ident", p.chest.ident);
        ReadValue(*c, "carIdent", p.chest.carIdent);
    }
    ReadValue(o, "carIdent", p.carIdent);
    if (const json* c = JsonObject(o, "cupPoints")) {
        ReadValue(*c, "currentPoints", p.cupPoints.currentPoints);
        ReadValue(*c, "targetPoints", p.cupPoints.targetPoints);
    }
    if (const json* l = JsonObject(o, "leaguePoints")) {
        ReadValue(*l, "currentPoints", p.leaguePoints.currentPoints);
        ReadValue(*l, "targetPoints", p.leaguePoints.targetPoints);
    }
}

}  // namespace

// The order of the statements is the order of the keys, so a new field belongs at its declared
// place among them. Date triggers, fast laps and video plays are taken from the `_json_` arrays
// and not from the private maps, so those arrays must be brought up to date before the call.
std::string PlayerStatsJson::Write(const PlayerStats& s) {
    ojson o;
    o["isGameTutorialComplete"] = s.isGameTutorialComplete;
    o["currencySoft"] = s.currencySoft;
    o["currencyHard"] = s.currencyHard;
    o["currencyScrap"] = s.currencyScrap;
    o["currentCarIdent"] = s.currentCarIdent;
    o["currentPurchasedCarIdent"] = s.currentPurchasedCarIdent;
    // A null `playerInfo` is written as a default one. Once such a text has been read back, the
    // pointer is no longer null.
    PlayerInfo info = s.playerInfo ? *s.playerInfo : PlayerInfo{};
    // `photo` is a constant that the reader does not look at.
    o["playerInfo"] = ojson{{"ident", info.ident},
                            {"name", info.name},
                            {"countryCode", info.countryCode},
                            {"photo", ojson{{"instanceID", 0}}},
                            {"isLocalPlayer", info.isLocalPlayer}};
    ojson cars = ojson::array();
    for (const auto& car : s.carsStats) {
        // The qualified name is needed: inside this class a bare `Write` finds the member
        // function, which hides the helpers of the namespace. Null cars are left out.
        if (car) cars.push_back(sv::Write(*car));
    }
    o["carsStats"] = cars;
    o["currentLeaguePoints"] = s.currentLeaguePoints;
    o["targetLeaguePoints"] = s.targetLeaguePoints;
    o["cupConveyorBeltIndex"] = s.cupConveyorBeltIndex;
    o["cupDifficultyFactor"] = FloatForJson(s.cupDifficultyFactor);
    o["chestConveyorBeltIndex"] = s.chestConveyorBeltIndex;
    o["hasOpenedFirstFreeChest"] = s.hasOpenedFirstFreeChest;
    o["hasPlayedFirstCup"] = s.hasPlayedFirstCup;
    o["hasPromptedReview"] = s.hasPromptedReview;
    o["cupIDBeingPlayed"] = s.cupIDBeingPlayed;
    // Ticks go out as an integer, which keeps all 64 bits; a double would lose the low digits of
    // large values.
    o["_json_dateTriggersArray"] = WriteList(s._json_dateTriggersArray, [](const auto& t) {
        return ojson{{"key", t.key}, {"ticks", t.ticks}};
    });
    o["_json_fastLapsArray"] = WriteList(s._json_fastLapsArray, [](const auto& f) {
        return ojson{{"key", f.key}, {"time", FloatForJson(f.time)}};
    });
    o["_json_videoRewardPlacementIdPlaysArray"] =
        WriteList(s._json_videoRewardPlacementIdPlaysArray, [](const auto& v) {
            return ojson{{"key", v.key}, {"plays", v.plays}};
        });
    const auto& st = s.playerStatistics;
    o["playerStatistics"] = ojson{{"gamesPlayed", st.gamesPlayed},
                                  {"currencySoftAccum", st.currencySoftAccum},
                                  {"currencyHardAccum", st.currencyHardAccum},
                                  {"currencyScrapAccum", st.currencyScrapAccum},
                                  {"currencySoftSpent", st.currencySoftSpent},
                                  {"currencyHardSpent", st.currencyHardSpent},
                                  {"currencyScrapSpent", st.currencyScrapSpent}};
    o["installedVersions"] = s.installedVersions;
    o["purchasedCarOffers"] = s.purchasedCarOffers;
    o["leaguePrizesClaimed"] = s.leaguePrizesClaimed;
    o["totalVideos"] = s.totalVideos;
    o["pendingPrizes"] = WriteList(s.pendingPrizes, [](const PrizeValue& p) { return sv::Write(p); });
    o["pendingCarsToUnlock"] = s.pendingCarsToUnlock;
    o["chestsSlots"] = WriteList(s.chestsSlots, [](const ChestSlotStats& c) {
        return ojson{{"state", EnumValue(c.state)},
                     {"chestIdent", c.chestIdent},
                     {"unlockDuration", c.unlockDuration},
                     {"priceCache", c.priceCache},
                     {"hardcodedChestID", EnumValue(c.hardcodedChestID)}};
    });
    o["chestSlotConveyorBeltIndex"] = s.chestSlotConveyorBeltIndex;
    o["numCupsChestOpened"] = s.numCupsChestOpened;
    o["numCups"] = s.numCups;
    o["dailyMissionsManager"] = ojson{
        {"dailyMissions",
         WriteList(s.dailyMissionsManager.dailyMissions,
                   [](const DailyMission& m) {
                       const auto& v = m.dailyMissionValue;
                       // `extraInfo` is optional in memory but is written in any case, with
                       // defaults when absent. After a round trip an absent one is therefore
                       // present and holds those defaults.
                       DailyMissionValue::ExtraInfo extra = v.extraInfo.value_or(DailyMissionValue::ExtraInfo{});
                       return ojson{{"dailyMissionValue", ojson{{"type", EnumValue(v.type)},
                                                                {"target", v.target},
                                                                {"rangeMin", v.rangeMin},
                                                                {"rangeMax", v.rangeMax},
                                                                {"extraInfo", ojson{{"s", extra.s}, {"i", extra.i}}}}},
                                    {"current", m.current},
                                    {"prizeValue", sv::Write(m.prizeValue)},
                                    {"isCompleted", m.isCompleted},
                                    {"isPrizeClaimed", m.isPrizeClaimed}};
                   })},
        {"numRolls", s.dailyMissionsManager.numRolls}};
    o["dailyRewardsManager"] = ojson{{"_dailyRewardIndex", s.dailyRewardsManager._dailyRewardIndex}};
    o["notificationInfos"] = WriteList(s.notificationInfos, [](const NotificationInfo& n) {
        return ojson{{"type", EnumValue(n.type)}, {"carIdent", n.carIdent}, {"ident", n.ident}};
    });
    o["currentShopCars"] = WriteList(s.currentShopCars, [](const ShopCars& c) {
        return ojson{{"carIdent", c.carIdent}, {"skinIdent", c.skinIdent}};
    });
    o["currentShopBlueprints"] = WriteList(s.currentShopBlueprints, [](const ShopBlueprints& b) {
        return ojson{{"carIdent", b.carIdent}, {"carTuningPartIdent", b.carTuningPartIdent}, {"quantity", b.quantity}};
    });
    o["currentShopChests"] = WriteList(s.currentShopChests, [](const ShopChests& c) {
        return ojson{{"chestIdent", c.chestIdent}, {"carIdent", c.carIdent}};
    });
    // Text that is not valid UTF-8 (a name from elsewhere) is replaced rather than failing the save.
    return o.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// Lays the text over the record: what the text holds replaces the present value, and the rest
// stays. Values are checked for type and numeric range but not for meaning. The private maps are
// not touched, so they have to be rebuilt from the `_json_` arrays afterwards.
void PlayerStatsJson::Read(PlayerStats& s, const json& o) {
    ReadValue(o, "isGameTutorialComplete", s.isGameTutorialComplete);
    ReadValue(o, "currencySoft", s.currencySoft);
    ReadValue(o, "currencyHard", s.currencyHard);
    ReadValue(o, "currencyScrap", s.currencyScrap);
    ReadValue(o, "currentCarIdent", s.currentCarIdent);
    ReadValue(o, "currentPurchasedCarIdent", s.currentPurchasedCarIdent);
    if (const json* p = JsonObject(o, "playerInfo")) {
        // Works on a copy and then swaps the pointer, so holders of the old object see no
        // half-read state, and keys missing from the text keep their current values.
        auto info = std::make_shared<PlayerInfo>(s.playerInfo ? *s.playerInfo : PlayerInfo{});
        ReadValue(*p, "ident", info->ident);
        ReadValue(*p, "name", info->name);
        ReadValue(*p, "countryCode", info->countryCode);
        ReadValue(*p, "isLocalPlayer", info->isLocalPlayer);
        s.playerInfo = std::move(info);
    }
    // When the text has a car array, the cars are built anew rather than merged with the old ones.
    // Code that still holds a pointer to an earlier car does not see the loaded values and must
    // fetch the car again.
    if (auto it = o.find("carsStats"); it != o.end() && it->is_array()) {
        s.carsStats.clear();
        for (const json& e : *it) {
            auto car = std::make_shared<CarStats>();
            // An element that is not an object still yields a car with default fields, so the list
            // holds no null from here.
            if (e.is_object()) {
                ReadValue(e, "carIdent", car->carIdent);
                ReadValue(e, "state", car->state);
                ReadValue(e, "selectedSkinIdent", car->selectedSkinIdent);
                ReadValue(e, "selectedWheelsIdent", car->selectedWheelsIdent);
                ReadValue(e, "selectedTuningPartConfig", car->selectedTuningPartConfig);
                ReadValue(e, "purchasedSkinIdents", car->purchasedSkinIdents);
                ReadValue(e, "purchasedWheelIdents", car->purchasedWheelIdents);
                ReadList(e, "corePartStats", car->corePartStats,
                         [](const json& j, std::shared_ptr<CarCorePartStats>& p) {
                             // The list item starts as a null pointer, so the part must be created
                             // before its fields are read.
                             p = std::make_shared<CarCorePartStats>();
                             ReadValue(j, "carCorePartIdent", p->carCorePartIdent);
                             ReadValue(j, "level", p->level);
                         });
                // Drops the nulls left by elements that were not objects, for which the callback
                // did not run.
                std::erase_if(car->corePartStats, [](const auto& p) { return !p; });
                ReadList(e, "tuningPartStats", car->tuningPartStats,
                         [](const json& j, std::shared_ptr<CarTuningPartStats>& p) {
                             p = std::make_shared<CarTuningPartStats>();
                             ReadValue(j, "carTuningPartIdent", p->carTuningPartIdent);
                             ReadValue(j, "level", p->level);
                             ReadValue(j, "_collectedBlueprints", p->_collectedBlueprints);
                         });
                std::erase_if(car->tuningPartStats, [](const auto& p) { return !p; });
                ReadList(e, "tuningPartConfigs", car->tuningPartConfigs,
                         [](const json& j, CarTuningPartConfig& c) { ReadValue(j, "idents", c.idents); });
            }
            s.carsStats.push_back(std::move(car));
        }
    }
    ReadValue(o, "currentLeaguePoints", s.currentLeaguePoints);
    ReadValue(o, "targetLeaguePoints", s.targetLeaguePoints);
    ReadValue(o, "cupConveyorBeltIndex", s.cupConveyorBeltIndex);
    // Any finite value that fits is accepted here; RepairAgainstCatalogue brings it into the range
    // 0 to 1.
    ReadValue(o, "cupDifficultyFactor", s.cupDifficultyFactor);
    ReadValue(o, "chestConveyorBeltIndex", s.chestConveyorBeltIndex);
    ReadValue(o, "hasOpenedFirstFreeChest", s.hasOpenedFirstFreeChest);
    ReadValue(o, "hasPlayedFirstCup", s.hasPlayedFirstCup);
    ReadValue(o, "hasPromptedReview", s.hasPromptedReview);
    ReadValue(o, "cupIDBeingPlayed", s.cupIDBeingPlayed);
    ReadList(o, "_json_dateTriggersArray", s._json_dateTriggersArray, [](const json& j, PlayerStats::DateTrigger& t) {
        ReadValue(j, "key", t.key);
        ReadValue(j, "ticks", t.ticks);
    });
    ReadList(o, "_json_fastLapsArray", s._json_fastLapsArray, [](const json& j, PlayerStats::FastLap& f) {
        ReadValue(j, "key", f.key);
        ReadValue(j, "time", f.time);
    });
    ReadList(o, "_json_videoRewardPlacementIdPlaysArray", s._json_videoRewardPlacementIdPlaysArray,
             [](const json& j, PlayerStats::VideoRewardPlacementIdPlays& v) {
                 ReadValue(j, "key", v.key);
                 ReadValue(j, "plays", v.plays);
             });
    // The counters are overwritten one by one in place, so those missing from the text keep their
    // present counts.
    if (const json* st = JsonObject(o, "playerStatistics")) {
        auto& p = s.playerStatistics;
        ReadValue(*st, "gamesPlayed", p.gamesPlayed);
        ReadValue(*st, "currencySoftAccum", p.currencySoftAccum);
        ReadValue(*st, "currencyHardAccum", p.currencyHardAccum);
        ReadValue(*st, "currencyScrapAccum", p.currencyScrapAccum);
        ReadValue(*st, "currencySoftSpent", p.currencySoftSpent);
        ReadValue(*st, "currencyHardSpent", p.currencyHardSpent);
        ReadValue(*st, "currencyScrapSpent", p.currencyScrapSpent);
    }
    ReadValue(o, "installedVersions", s.installedVersions);
    ReadValue(o, "purchasedCarOffers", s.purchasedCarOffers);
    ReadValue(o, "leaguePrizesClaimed", s.leaguePrizesClaimed);
    ReadValue(o, "totalVideos", s.totalVideos);
    // As in the writer, the qualified name is needed to reach the helper past the member function
    // `Read`.
    ReadList(o, "pendingPrizes", s.pendingPrizes, [](const json& j, PrizeValue& p) { sv::Read(j, p); });
    ReadValue(o, "pendingCarsToUnlock", s.pendingCarsToUnlock);
    ReadList(o, "chestsSlots", s.chestsSlots, [](const json& j, ChestSlotStats& c) {
        ReadValue(j, "state", c.state);
        ReadValue(j, "chestIdent", c.chestIdent);
        ReadValue(j, "unlockDuration", c.unlockDuration);
        ReadValue(j, "priceCache", c.priceCache);
        ReadValue(j, "hardcodedChestID", c.hardcodedChestID);
    });
    ReadValue(o, "chestSlotConveyorBeltIndex", s.chestSlotConveyorBeltIndex);
    ReadValue(o, "numCupsChestOpened", s.numCupsChestOpened);
    ReadValue(o, "numCups", s.numCups);
    // The manager stays the same object: its mission list is replaced, while `numRolls` is
    // overwritten only if the text holds it.
    if (const json* dm = JsonObject(o, "dailyMissionsManager")) {
        ReadList(*dm, "dailyMissions", s.dailyMissionsManager.dailyMissions, [](const json& j, DailyMission& m) {
            if (const json* v = JsonObject(j, "dailyMissionValue")) {
                auto& value = m.dailyMissionValue;
                ReadValue(*v, "type", value.type);
                ReadValue(*v, "target", value.target);
                ReadValue(*v, "rangeMin", value.rangeMin);
                ReadValue(*v, "rangeMax", value.rangeMax);
                if (const json* e = JsonObject(*v, "extraInfo")) {
                    // Starts from defaults, so an empty `extraInfo` object still makes the
                    // optional present.
                    DailyMissionValue::ExtraInfo extra;
                    ReadValue(*e, "s", extra.s);
                    ReadValue(*e, "i", extra.i);
                    value.extraInfo = extra;
                }
            }
            ReadValue(j, "current", m.current);
            if (const json* p = JsonObject(j, "prizeValue")) sv::Read(*p, m.prizeValue);
            ReadValue(j, "isCompleted", m.isCompleted);
            ReadValue(j, "isPrizeClaimed", m.isPrizeClaimed);
        });
        ReadValue(*dm, "numRolls", s.dailyMissionsManager.numRolls);
    }
    if (const json* dr = JsonObject(o, "dailyRewardsManager"))
        ReadValue(*dr, "_dailyRewardIndex", s.dailyRewardsManager._dailyRewardIndex);
    ReadList(o, "notificationInfos", s.notificationInfos, [](const json& j, NotificationInfo& n) {
        ReadValue(j, "type", n.type);
        ReadValue(j, "carIdent", n.carIdent);
        ReadValue(j, "ident", n.ident);
    });
    // Shop offers are taken as they stand; RepairAgainstCatalogue later drops those whose idents
    // the catalogue does not know.
    ReadList(o, "currentShopCars", s.currentShopCars, [](const json& j, ShopCars& c) {
        ReadValue(j, "carIdent", c.carIdent);
        ReadValue(j, "skinIdent", c.skinIdent);
    });
    ReadList(o, "currentShopBlueprints", s.currentShopBlueprints, [](const json& j, ShopBlueprints& b) {
        ReadValue(j, "carIdent", b.carIdent);
        ReadValue(j, "carTuningPartIdent", b.carTuningPartIdent);
        ReadValue(j, "quantity", b.quantity);
    });
    ReadList(o, "currentShopChests", s.currentShopChests, [](const json& j, ShopChests& c) {
        ReadValue(j, "chestIdent", c.chestIdent);
        ReadValue(j, "carIdent", c.carIdent);
    });
}

}  // namespace sv
