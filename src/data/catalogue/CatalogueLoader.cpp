/*
 * Builds the in-memory game catalogue from a folder of JSON design files and stops at the first
 * rule a record breaks. LoadCatalogue runs one Loader, whose read methods take the files in a
 * fixed order and append checked records to a shared InventoryData. Later files name records of
 * earlier ones by ident, and Resolve turns such a name into a pointer or reports it, so the call
 * order matters. A CatalogueReader for each file carries the file and record name for fault
 * messages. The code after a Fail call counts on Fail not returning.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "data/catalogue/CatalogueNames.h"
#include "data/catalogue/CatalogueReader.h"
#include "data/catalogue/InventoryData.h"

namespace sv {
namespace {

using json = nlohmann::json;
using names::Table;

constexpr int kMinGears = 1;
// The fault text in ReadCars spells this range out as "1 to 7", so a change to either gear bound
// has to be made there as well.
constexpr int kMaxGears = 7;
// ReadChests repeats this number in its fault text ("1 to 8 entries"); keep the two in step.
constexpr std::size_t kMaxChestEntries = 8;
constexpr int kSecondsPerDay = 86400;
// Decimal weights such as 0.7, 0.2 and 0.1 have no exact float form, so their sum can miss 1 by a
// tiny amount. An exact comparison could refuse correct data.
constexpr float kWeightTolerance = 1e-4f;

// Records that the game's code names by ident.
constexpr const char* kTutorialCar = "CarVeltra";
constexpr const char* kTutorialSkin = "VeltraRally";
constexpr const char* kTutorialWheels = "WheelVeltraRally";
// ReadChests resolves each of these after its chest list is complete, so a renamed or removed
// chest stops the load instead of surfacing when the game asks for it.
constexpr const char* kCodeChests[] = {"ChestFree", "ChestRare", "ChestEpic", "ChestLegendary", "ChestCups"};

// Reads `{"soft": 100}`, `{"hard": 5}` or `{"scrap": 1}`.
CurrencyValue ReadCurrency(const CatalogueReader& r, const json& v, const char* field) {
    // Exactly one key is required, which also makes the begin() below valid: an empty object has
    // no first element to read. `{"soft": 100, "hard": 5}` is refused rather than cut down to one
    // of its amounts.
    if (!v.is_object() || v.size() != 1) r.Fail(field, "must be one amount such as {\"soft\": 100}");
    auto it = v.begin();
    static const Table<CurrencyType> kKeys = {
        {"soft", CurrencyType::Soft}, {"hard", CurrencyType::Hard}, {"scrap", CurrencyType::Scrap}};
    // The key is wrapped in a json string because Enum reads json values. `{"hard": 5}` gives the
    // name "hard", which maps to CurrencyType::Hard, and the call returns {Hard, 5}.
    CurrencyType type = r.Enum(json(it.key()), field, kKeys);
    // A fraction such as 2.5 is refused here; get<int>() on the next line would otherwise drop its
    // decimals without a word.
    if (!it.value().is_number_integer()) r.Fail(field, "the amount must be a whole number");
    return {type, it.value().get<int>()};
}

// Finds a record by ident with a linear search; the first match wins. The pointer returned is to
// the object the unique_ptr owns, not to a slot of the vector, so it stays valid when the vector
// grows and for as long as the inventory keeps the record. Callers may therefore store it in other
// records.
template <class T>
const T* Resolve(const CatalogueReader& r, const std::vector<std::unique_ptr<T>>& list, const std::string& ident,
                 const char* field) {
    for (const auto& item : list) {
        if (item->ident == ident) return item.get();
    }
    // There is no return after this line: a failed search never yields null, and callers use the
    // result without a check.
    r.Fail(field, "names '" + ident + "', which the catalogue does not have");
}

// Holds the state of one load. It owns none of the records: they go straight into the inventory it
// was given, which must outlive it.
class Loader {
public:
    Loader(InventoryData& inv, std::filesystem::path folder) : _inv(inv), _folder(std::move(folder)) {}

    // The order follows the references between files. Skills come before cars, whose parts name
    // them; cars before chests, whose blueprint prizes name a car and its part; chests before the
    // shop, leagues and missions, which give them away; tracks before cups, and cups before
    // leagues. Moving a step ahead of one it depends on makes Resolve fail on correct data.
    void Run() {
        ReadGame();
        ReadSkills();
        ReadEconomy();
        ReadCars();
        ReadTracks();
        ReadChests();
        ReadShop();
        ReadCups();
        ReadLeagues();
        ReadMissions();
        ReadRacers();
    }

private:
    // Points the caller's reader at the file before parsing it. The tree is returned by value and
    // lives in a local of the calling method, so what has to outlast that method must be copied
    // into the inventory.
    json Open(const std::string& file, CatalogueReader& r) {
        r = CatalogueReader(file);
        return CatalogueReader::ParseFile(_folder, file);
    }

    void ReadGame() {
        CatalogueReader r("game.json");
        json root = Open("game.json", r);
        r.SetRecord("game");
        _inv.game.version = r.Int(root, "version", 1);
        _inv.HardCoinPricePerChestSlotHourUnlock = r.Int(root, "HardCoinPricePerChestSlotHourUnlock", 0);
        // The wheels are not loaded at this point, so the name is only kept here. ReadCars checks
        // it and hands it to the inventory. Empty means that no wheel is named.
        _wheelForSnapshot = r.String(root, "wheelReadyForSnapshot", "");
    }

    void ReadSkills() {
        CatalogueReader r("skills.json");
        json root = Open("skills.json", r);
        std::size_t i = 0;
        for (const json& s : r.Array(root, "skills")) {
            // Until its type is known a record can only be named by position, such as skills[3];
            // once the type is read, the skill's name takes over in fault messages.
            r.SetRecord(fmt::format("skills[{}]", i++));
            auto skill = std::make_unique<CarSkillData>();
            skill->type = r.Enum(r.Field(s, "type"), "type", names::kSkills);
            r.SetRecord(std::string(names::NameOf(names::kSkills, skill->type)));
            skill->valueType = r.Enum(r.Field(s, "valueType"), "valueType", names::kSkillValueTypes);
            skill->keyName = r.String(s, "keyName");
            skill->order = r.Int(s, "order", 0);
            skill->uiFormatMultiplier = r.Float(s, "uiFormatMultiplier", 1.0f);
            skill->minValue = r.Int(s, "minValue");
            skill->maxValue = r.Int(s, "maxValue");
            // Equal bounds are refused too, so the range of a skill is never empty and maxValue -
            // minValue is at least 1.
            if (skill->maxValue <= skill->minValue) r.Fail("maxValue", "must be above minValue");
            // This has to run before the push_back: once added, the record would find itself and
            // every skill would count as a duplicate.
            if (_inv.GetCarSkillByType(skill->type)) r.Fail("type", "described twice");
            _inv.carSkills.push_back(std::move(skill));
        }
    }

    void ReadEconomy() {
        CatalogueReader r("economy.json");
        json root = Open("economy.json", r);
        for (const json& c : r.Array(root, "currencies")) {
            r.SetRecord("currencies");
            auto currency = std::make_unique<CurrencyData>();
            currency->type = r.Enum(r.Field(c, "type"), "type", names::kCurrencies);
            r.SetRecord(std::string(names::NameOf(names::kCurrencies, currency->type)));
            currency->keyName = r.String(c, "keyName");
            currency->sprite = r.String(c, "sprite", "");
            currency->analyticsId = r.String(c, "analyticsId", "");
            currency->hardConversion = r.Int(c, "hardConversion", 1);
            _inv.currencies.push_back(std::move(currency));
        }
        // Goes through the name table instead of the file, since a record that is absent can't be
        // noticed while reading the ones that are there. A currency added to the table therefore
        // needs a record in economy.json before the catalogue loads again.
        for (const auto& [name, type] : names::kCurrencies) {
            if (!_inv.GetCurrencyByType(type)) {
                r.SetRecord(std::string(name));
                r.Fail("currencies", "no record for this currency");
            }
        }
        for (const json& c : r.Array(root, "rarities")) {
            r.SetRecord("rarities");
            auto rarity = std::make_unique<RarityData>();
            rarity->type = r.Enum(r.Field(c, "type"), "type", names::kRarities);
            r.SetRecord(std::string(names::NameOf(names::kRarities, rarity->type)));
            rarity->keyName = r.String(c, "keyName");
            rarity->color = r.Color(c, "color", glm::vec4(1.0f));
            _inv.rarities.push_back(std::move(rarity));
        }
        // The same completeness check as for currencies: each rarity in the name table must have
        // its record, so a lookup by rarity has something to find.
        for (const auto& [name, type] : names::kRarities) {
            if (!_inv.GetRarityByType(type)) {
                r.SetRecord(std::string(name));
                r.Fail("rarities", "no record for this rarity");
            }
        }
    }

    // Appends to `out` without clearing it. A nlohmann::json object is sorted by key, so the
    // values arrive in alphabetical order of the skill names and not in the order of the file. A
    // quantity of 0 is kept here, while ReadLevels leaves zeros out.
    void ReadSkillMap(const CatalogueReader& r, const json& o, const char* field, std::vector<CarSkillValue>& out) {
        const json& map = r.Field(o, field);
        if (!map.is_object()) r.Fail(field, "must map skill names to quantities");
        for (auto it = map.begin(); it != map.end(); ++it) {
            CarSkillType type = r.Enum(json(it.key()), field, names::kSkills);
            // A name can be valid in the table and still have no record with its limits and texts.
            // Both are asked for, which is why skills.json has to be read first.
            if (!_inv.GetCarSkillByType(type)) r.Fail(field, "skill " + it.key() + " has no record in skills.json");
            if (!it.value().is_number_integer())
                r.Fail(field, "the quantity of " + it.key() + " must be a whole number");
            out.emplace_back(type, it.value().get<int>());
        }
    }

    // Per-level tables: "prices" gives the level count, every skill list has one value per level.
    template <class Level>
    std::vector<Level> ReadLevels(const CatalogueReader& r, const json& o, const char* what) {
        const json& prices = r.Array(o, "prices");
        if (prices.empty()) r.Fail(what, "a part needs at least one level");
        // One currency applies to the whole price list, and it is soft currency when the field is
        // left out. A part can't mix currencies between its levels.
        CurrencyType currency = r.Enum(o, "priceCurrency", names::kCurrencies, CurrencyType::Soft);
        // Sized once from the prices so that the skill loop below can fill the levels by index.
        // With prices [0, 100, 250] there are three levels, and a skill list [0, 2, 3] adds
        // nothing to level 0, a value of 2 to level 1 and a value of 3 to level 2.
        std::vector<Level> levels(prices.size());
        for (std::size_t i = 0; i < prices.size(); ++i) {
            // The type test comes first and short-circuits, so get<int>() is not called on a
            // string or null, where it would throw an error that names neither file nor record.
            if (!prices[i].is_number_integer() || prices[i].get<int>() < 0)
                r.Fail("prices", "must be whole numbers from 0");
            levels[i].price = CurrencyValue(currency, prices[i].get<int>());
        }
        const json& skills = r.Field(o, "skills");
        if (!skills.is_object()) r.Fail("skills", "must map skill names to one value per level");
        for (auto it = skills.begin(); it != skills.end(); ++it) {
            CarSkillType type = r.Enum(json(it.key()), "skills", names::kSkills);
            if (!_inv.GetCarSkillByType(type)) r.Fail("skills", "skill " + it.key() + " has no record in skills.json");
            // Checked before the loop, which indexes this list by price position. A shorter list
            // would be read past its end, and the extra values of a longer one would be ignored.
            if (!it.value().is_array() || it.value().size() != prices.size()) {
                r.Fail("skills", fmt::format("{} needs {} values, one per level", it.key(), prices.size()));
            }
            for (std::size_t i = 0; i < prices.size(); ++i) {
                if (!it.value()[i].is_number_integer()) r.Fail("skills", it.key() + " values must be whole numbers");
                int q = it.value()[i].get<int>();
                // A level that gives nothing for a skill gets no entry, so code that walks
                // carSkillValues must not expect each skill of the part at each level.
                if (q != 0) levels[i].carSkillValues.emplace_back(type, q);
            }
        }
        return levels;
    }

    void ReadCars() {
        CatalogueReader r("cars.json");
        json root = Open("cars.json", r);
        for (const json& b : r.Array(root, "brands")) {
            r.SetRecord("brands");
            auto brand = std::make_unique<CarBrandData>();
            brand->ident = r.String(b, "ident");
            r.SetRecord(brand->ident);
            brand->brandName = r.String(b, "brandName");
            brand->logo = r.String(b, "logo", "");
            _inv.brands.push_back(std::move(brand));
        }
        // Classes are read in two passes. This one creates them; the links wait until the whole
        // list exists, because a class can name one that stands further down the file.
        for (const json& c : r.Array(root, "classes")) {
            r.SetRecord("classes");
            auto carClass = std::make_unique<CarClassData>();
            carClass->ident = r.String(c, "ident");
            r.SetRecord(carClass->ident);
            carClass->className = r.String(c, "className");
            _inv.classes.push_back(std::move(carClass));
        }
        // `ci` pairs the JSON record with the object made from it. This holds because the first
        // pass pushed exactly one class per record, in the same order; skipping or sorting records
        // there would link the wrong classes.
        std::size_t ci = 0;
        for (const json& c : r.Array(root, "classes")) {
            CarClassData& carClass = *_inv.classes[ci++];
            r.SetRecord(carClass.ident);
            std::string previous = r.String(c, "previous", "");
            std::string next = r.String(c, "next", "");
            // An empty name leaves the pointer as it was constructed, which is how the two ends of
            // the chain are written. If class A has next B and B has previous A, each is resolved
            // against the now complete list.
            if (!previous.empty()) carClass.previousClass = Resolve(r, _inv.classes, previous, "previous");
            if (!next.empty()) carClass.nextClass = Resolve(r, _inv.classes, next, "next");
        }
        for (const json& p : r.Array(root, "coreParts")) {
            r.SetRecord("coreParts");
            auto part = std::make_unique<CarCorePartData>();
            part->ident = r.String(p, "ident");
            r.SetRecord(part->ident);
            part->keyName = r.String(p, "keyName");
            part->order = r.Int(p, "order", 0);
            part->uiPrefab = r.String(p, "uiPrefab", "");
            _inv.carCorePartDatas.push_back(std::move(part));
        }
        for (const json& p : r.Array(root, "tuningParts")) {
            r.SetRecord("tuningParts");
            auto part = std::make_unique<CarTuningPartData>();
            part->ident = r.String(p, "ident");
            r.SetRecord(part->ident);
            part->keyName = r.String(p, "keyName");
            part->rarityType = r.Enum(r.Field(p, "rarity"), "rarity", names::kRarities);
            part->order = r.Int(p, "order", 0);
            _inv.carTuningPartDatas.push_back(std::move(part));
        }
        for (const json& w : r.Array(root, "wheels")) {
            r.SetRecord("wheels");
            auto wheel = std::make_unique<CarWheelData>();
            wheel->ident = r.String(w, "ident");
            r.SetRecord(wheel->ident);
            wheel->keyName = r.String(w, "keyName");
            wheel->rarity = r.Enum(r.Field(w, "rarity"), "rarity", names::kRarities);
            // The fallback is built from the ident: WheelVeltraRally without a "snapshot" field
            // gets WheelVeltraRallySnapshot.
            wheel->snapshotAssetName = r.String(w, "snapshot", wheel->ident + "Snapshot");
            wheel->lookIdent = r.String(w, "look", "");
            _inv.wheels.push_back(std::move(wheel));
        }
        // Declared outside the car loop, so a skin ident has to be unique across the whole
        // catalogue and not just within its car.
        std::set<std::string> skinIdents;
        for (const json& c : r.Array(root, "cars")) {
            r.SetRecord("cars");
            auto car = std::make_unique<CarData>();
            car->ident = r.String(c, "ident");
            r.SetRecord(car->ident);
            // The car isn't in the list yet, so a hit can only be an earlier car with the same
            // ident.
            if (_inv.GetCarByIdent(car->ident)) r.Fail("ident", "used by two cars");
            car->brand = Resolve(r, _inv.brands, r.String(c, "brand"), "brand");
            car->modelName = r.String(c, "modelName");
            car->modelIdent = r.String(c, "model", "");
            car->carClass = Resolve(r, _inv.classes, r.String(c, "class"), "class");
            car->electricEngine = r.Bool(c, "electricEngine", false);
            car->purchasePrice = ReadCurrency(r, r.Field(c, "purchasePrice"), "purchasePrice");
            ReadSkillMap(r, c, "baseSkills", car->baseSkills);
            for (const json& p : r.Array(c, "coreParts")) {
                CarCorePartLevelPath path;
                // Stores a pointer into the inventory's part list. The part's name and order are
                // held once there, while the levels belong to this car.
                path.carCorePartData = Resolve(r, _inv.carCorePartDatas, r.String(p, "part"), "coreParts.part");
                path.levels = ReadLevels<CarCorePartLevel>(r, p, "coreParts");
                car->coreParts.push_back(std::move(path));
            }
            for (const json& p : r.Array(c, "tuningParts")) {
                CarTuningPartLevelPath path;
                path.carTuningPartData = Resolve(r, _inv.carTuningPartDatas, r.String(p, "part"), "tuningParts.part");
                path.levels = ReadLevels<CarTuningPartLevel>(r, p, "tuningParts");
                const json& blueprints = r.Array(p, "blueprints");
                // Must pass before the loop below, which writes to path.levels by the index of the
                // blueprint list. Three prices and four blueprint counts would write past the last
                // level.
                if (blueprints.size() != path.levels.size()) {
                    r.Fail("tuningParts.blueprints", fmt::format("needs {} values, one per level", path.levels.size()));
                }
                for (std::size_t i = 0; i < blueprints.size(); ++i) {
                    if (!blueprints[i].is_number_integer() || blueprints[i].get<int>() < 0) {
                        r.Fail("tuningParts.blueprints", "must be whole numbers from 0");
                    }
                    path.levels[i].requiredBlueprintQuantity = blueprints[i].get<int>();
                }
                car->tuningParts.push_back(std::move(path));
            }
            for (const json& s : r.Array(c, "skins")) {
                auto skin = std::make_unique<CarSkin>();
                skin->ident = r.String(s, "ident");
                if (!skinIdents.insert(skin->ident).second) r.Fail("skins", "skin '" + skin->ident + "' is used twice");
                skin->keyName = r.String(s, "keyName", skin->ident);
                // The size is taken before the push, so without an explicit order the first skin
                // gets 0, the second 1, and so on in file order.
                skin->order = r.Int(s, "order", static_cast<int>(car->skins.size()));
                skin->defaultWheelsIdent = r.String(s, "defaultWheels");
                skin->useDefaultWheelOnNonPurchasedPreview = r.Bool(s, "useDefaultWheelOnNonPurchasedPreview", false);
                skin->rarity = r.Enum(r.Field(s, "rarity"), "skins.rarity", names::kRarities);
                skin->containsPicture = r.Bool(s, "containsPicture", false);
                skin->isPictureAvailableForLoadingScreen = r.Bool(s, "pictureForLoadingScreen", false);
                skin->bundleConfig.bundleName = r.String(s, "bundle");
                skin->bundleConfig.isCloud = r.Bool(s, "cloud", false);
                skin->lookIdent = r.String(s, "look", "");
                car->skins.push_back(std::move(skin));
            }
            if (car->skins.empty()) r.Fail("skins", "a car needs at least one skin (opponents draw from them)");
            for (const std::string& w : r.Strings(c, "wheels"))
                car->wheels.push_back(Resolve(r, _inv.wheels, w, "wheels"));
            // The skins were read before the wheels, so their default wheels can only be checked
            // from here on.
            if (car->wheels.empty()) r.Fail("wheels", "a car needs at least one wheel set (opponents draw from them)");
            for (const auto& skin : car->skins) {
                // The lookup may give null, and that is the answer wanted here. Once this loop has
                // passed, ReadRacer can fall back on a skin's default wheels and know that the car
                // has them.
                if (!car->GetWheelDataByWheelIdent(skin->defaultWheelsIdent, nullptr, false)) {
                    r.Fail("skins.defaultWheels", "'" + skin->defaultWheelsIdent + "' of skin '" + skin->ident +
                                                      "' is not among the car's wheels");
                }
            }
            car->defaultSnapshotAssetName = r.String(c, "snapshot", car->ident + "Snapshot");
            car->skinsOnPurchase = r.Strings(c, "skinsOnPurchase");
            if (car->skinsOnPurchase.empty()) r.Fail("skinsOnPurchase", "needs at least the default skin");
            for (const std::string& s : car->skinsOnPurchase) {
                if (!car->GetSkinBySkinIdent(s, false))
                    r.Fail("skinsOnPurchase", "'" + s + "' is not a skin of the car");
            }
            // The result of GetDefaultSkin is used without a null check. The lines above clear the
            // way by requiring a non-empty skinsOnPurchase whose names are all skins of this car.
            // A local default skin means a new owner's car can be shown before any on-demand
            // bundle has arrived.
            if (car->GetDefaultSkin()->bundleConfig.isCloud)
                r.Fail("skinsOnPurchase", "the default skin must be local");
            car->wheelsOnPurchase = r.Strings(c, "wheelsOnPurchase");
            for (const std::string& w : car->wheelsOnPurchase) {
                if (!car->GetWheelDataByWheelIdent(w, nullptr, false))
                    r.Fail("wheelsOnPurchase", "'" + w + "' is not among the car's wheels");
            }
            if (car->GetBaseSkillValueQuantity(CarSkillType::MaxSpeed) <= 0)
                r.Fail("baseSkills.MaxSpeed", "must be above 0");
            // Tests both ends of the car's progress: the base value alone, then the value with the
            // parts at their last level. A car with 5 base gears whose parts bring it to 8 passes
            // the first test and fails the second.
            for (int gears : {car->GetBaseSkillValueQuantity(CarSkillType::Gears),
                              car->GetMaxSkillValueByType(CarSkillType::Gears, true, true).quantity}) {
                if (gears < kMinGears || gears > kMaxGears) {
                    r.Fail("baseSkills.Gears",
                           fmt::format("{} gears: a car has 1 to 7, with every part at its last level too", gears));
                }
            }
            // Added only after its checks have passed, so a car found in the inventory by a later
            // reader has skins, wheels and a valid gear count.
            _inv.cars.push_back(std::move(car));
        }
        if (_inv.cars.empty()) {
            r.SetRecord("cars");
            r.Fail("cars", "the catalogue needs at least one car");
        }
        // Completes what ReadGame began, now that the wheels exist. A second reader is used so
        // that a wrong name is reported against game.json, where it was written, and not against
        // cars.json.
        if (!_wheelForSnapshot.empty()) {
            CatalogueReader g("game.json");
            g.SetRecord("game");
            Resolve(g, _inv.wheels, _wheelForSnapshot, "wheelReadyForSnapshot");
            _inv.wheelReadyForSnapshot = _wheelForSnapshot;
        }
        // The record is set by hand because a missing car has no record of its own to name.
        // Resolve then either reports that or gives a pointer the next two checks can use.
        r.SetRecord(kTutorialCar);
        const CarData* tutorial = Resolve(r, _inv.cars, kTutorialCar, "cars");
        if (!tutorial->GetSkinBySkinIdent(kTutorialSkin, false))
            r.Fail("skins", std::string("needs the tutorial's skin ") + kTutorialSkin);
        if (!tutorial->GetWheelDataByWheelIdent(kTutorialWheels, nullptr, false)) {
            r.Fail("wheels", std::string("needs the tutorial's wheels ") + kTutorialWheels);
        }
    }

    void ReadTracks() {
        // The track folder lies beside the design data sources and is read by its own loader, which names its
        // faults; the installed game has it in the tracks bundle.
        std::filesystem::path tracks = _folder.parent_path() / "tracks";
        // With an error_code, is_directory answers false for a missing or unreadable path instead
        // of throwing, and the load goes on with the shipped tracks.
        std::error_code ec;
        // A folder that exists decides the matter: if it can't be loaded, the null check below
        // ends the load and the shipped tracks are not tried. The cast only fits the shared object
        // to the field's type and makes no copy, so the inventory must treat that content as
        // read-only.
        _inv.trackContent = std::filesystem::is_directory(tracks, ec)
                                ? TrackContent::LoadFolder(tracks)
                                : std::const_pointer_cast<TrackContent>(TrackContent::Shipped());
        // Thrown directly because the track files have no CatalogueReader, and so no record to
        // name.
        if (!_inv.trackContent) {
            throw CatalogueError("tracks: the track files in " + tracks.string() + " cannot be read");
        }
    }

    // Reads a weighted list such as [[0.7, 100], [0.3, 250]]. Entry is deduced from the output
    // vector, and `value` stores the second element of a pair in it, so one routine serves
    // quantities and rarities alike. The entries keep their file order.
    template <class Entry, class Value>
    void ReadWeights(const CatalogueReader& r, const json& list, const char* field, std::vector<Entry>& out,
                     Value value) {
        if (!list.is_array() || list.empty())
            r.Fail(field, "needs at least one [weight, value] pair (the roll draws from it)");
        float total = 0.0f;
        for (const json& pair : list) {
            // The size is checked before pair[0] is touched, since indexing a const json array out
            // of range is undefined. The second element is left for `value` to check, as its type
            // depends on the list.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number())
                r.Fail(field, "entries are [weight, value] pairs");
            Entry e;
            e.probability = pair[0].get<float>();
            // Only the lower bound needs a test here. With no negative weight and a sum of 1, no
            // single weight can exceed 1 by more than the tolerance. A weight of 0 is accepted.
            if (e.probability < 0.0f) r.Fail(field, "weights are from 0 to 1");
            value(e, pair[1]);
            total += e.probability;
            out.push_back(e);
        }
        // The fault gives the sum: weights 0.5, 0.3 and 0.1 add up to about 0.9, which tells the
        // editor how much is missing.
        if (std::fabs(total - 1.0f) > kWeightTolerance)
            r.Fail(field, fmt::format("the weights sum to {}, not 1", total));
    }

    PrizeValue ReadPrize(const CatalogueReader& r, const json& p, const char* field, bool currencyOrChestOnly) {
        // One key makes the kind of the prize unambiguous and guarantees that p.begin() below has
        // an element.
        if (!p.is_object() || p.size() != 1) r.Fail(field, "a prize is one key: soft, hard, chest or blueprints");
        const std::string key = p.begin().key();
        // The whole object goes to ReadCurrency, which has the same one-key form. That function
        // also knows "scrap", but this test doesn't let it through, so scrap can't be given as a
        // prize.
        if (key == "soft" || key == "hard") return PrizeValue::CreateCurrencyPrize(ReadCurrency(r, p, field));
        if (key == "chest") {
            const json& v = p.begin().value();
            if (!v.is_string()) r.Fail(field, "a chest prize names a chest");
            // Called only for its check. The prize keeps the ident, not the pointer, so the result
            // is dropped.
            Resolve(r, _inv.chests, v.get<std::string>(), field);
            return PrizeValue::CreateChestPrize(v.get<std::string>(), "");
        }
        // Placed after the currency and chest branches, so whatever gets here is some other kind.
        // Callers that pass true thereby refuse blueprints, and a kind added below this line is
        // refused for them too.
        if (currencyOrChestOnly) r.Fail(field, "only currency and chests can be given here");
        if (key == "blueprints") {
            const json& v = p.begin().value();
            std::string car = r.String(v, "car");
            std::string part = r.String(v, "part");
            const CarData* carData = Resolve(r, _inv.cars, car, field);
            const CarTuningPartLevelPath* path = carData->GetCarTuningPartLevelPathFromIdent(part);
            if (!path) r.Fail(field, "car '" + car + "' has no tuning part '" + part + "'");
            // The file doesn't state a rarity: the prize type follows from that of the tuning
            // part. If the rarity of a part changes in cars.json, its blueprint prizes change type
            // with it.
            return PrizeValue::CreateBlueprintPrize(RarityData::GetPrizeValueType(path->carTuningPartData->rarityType),
                                                    {part, car, r.Int(v, "quantity"), 0});
        }
        r.Fail(field, "unknown prize kind '" + key + "'");
    }

    void ReadChests() {
        CatalogueReader r("chests.json");
        json root = Open("chests.json", r);
        for (const json& c : r.Array(root, "chests")) {
            r.SetRecord("chests");
            auto chest = std::make_unique<ChestData>();
            chest->ident = r.String(c, "ident");
            r.SetRecord(chest->ident);
            chest->keyName = r.String(c, "keyName");
            chest->unlockDuration = r.Int(c, "unlockDuration", 0);
            // The accepted range is 0 to 86399 seconds; a full day is already refused. Zero is
            // also what a chest gets when it leaves the field out.
            if (chest->unlockDuration < 0 || chest->unlockDuration >= kSecondsPerDay) {
                r.Fail("unlockDuration", "seconds from 0 to under a day");
            }
            chest->rarityType = r.Enum(c, "rarity", names::kRarities, RarityType::Common);
            const json& entries = r.Array(c, "prizes");
            if (entries.empty() || entries.size() > kMaxChestEntries) r.Fail("prizes", "a chest holds 1 to 8 entries");
            for (const json& e : entries) {
                ChestPrizeData entry;
                entry.type = r.Enum(r.Field(e, "type"), "prizes.type", names::kPrizeTypes);
                const json& weights = r.Field(e, "weights");
                // Generic lambdas, because each probability list has its own entry type. They
                // capture the reader by reference, so their faults name the chest being read.
                auto quantity = [&](auto& item, const json& v) {
                    if (!v.is_number_integer() || v.get<int>() < 0)
                        r.Fail("prizes.weights", "quantities are whole numbers from 0");
                    item.quantity = v.get<int>();
                };
                auto rarity = [&](auto& item, const json& v) {
                    item.rarity = r.Enum(v, "prizes.weights", names::kRarities);
                };
                // The type picks the one list that gets filled; the other lists of the entry stay
                // empty. Code that rolls a prize must therefore choose the list by entry.type as
                // well.
                switch (entry.type) {
                    case PrizeType::SoftCurrency:
                        ReadWeights(r, weights, "prizes.weights", entry.softCurrencyProbabilities, quantity);
                        break;
                    case PrizeType::HardCurrency:
                        ReadWeights(r, weights, "prizes.weights", entry.hardCurrencyProbabilities, quantity);
                        break;
                    case PrizeType::CommonBlueprints:
                        ReadWeights(r, weights, "prizes.weights", entry.commonBlueprintProbabilities, quantity);
                        break;
                    case PrizeType::RareBlueprints:
                        ReadWeights(r, weights, "prizes.weights", entry.rareBlueprintProbabilities, quantity);
                        break;
                    case PrizeType::EpicBlueprints:
                        ReadWeights(r, weights, "prizes.weights", entry.epicBlueprintProbabilities, quantity);
                        break;
                    case PrizeType::LegendaryBlueprints:
                        ReadWeights(r, weights, "prizes.weights", entry.legendaryBlueprintProbabilities, quantity);
                        break;
                    case PrizeType::Skin:
                        ReadWeights(r, weights, "prizes.weights", entry.skinProbabilities, rarity);
                        break;
                    case PrizeType::CarWheel:
                        ReadWeights(r, weights, "prizes.weights", entry.carWheelProbabilities, rarity);
                        break;
                    default: r.Fail("prizes.type", "a chest gives currency, blueprints, skins or wheels");
                }
                chest->prizeDatas.push_back(std::move(entry));
            }
            _inv.chests.push_back(std::move(chest));
        }
        // Run after the loop, when the list is complete, so these chests may stand anywhere in the
        // file. The ident is set as the record because a missing chest has none.
        for (const char* ident : kCodeChests) {
            r.SetRecord(ident);
            Resolve(r, _inv.chests, ident, "chests");
        }
        for (const json& h : r.ArrayOrEmpty(root, "hardcodedChests")) {
            r.SetRecord("hardcodedChests");
            HardcodedChestData::HardcodedChest chest;
            chest.ident = r.Enum(r.Field(h, "ident"), "ident", names::kHardcodedChests);
            r.SetRecord(std::string(names::NameOf(names::kHardcodedChests, chest.ident)));
            for (const json& p : r.Array(h, "prizes")) chest.prizes.push_back(ReadPrize(r, p, "prizes", false));
            // ReadPrize accepts chests with either value of its flag, so nesting is ruled out
            // here. The false passed above is what lets blueprints in.
            for (const PrizeValue& p : chest.prizes) {
                if (p.type == PrizeType::Chest) r.Fail("prizes", "a chest cannot contain a chest");
            }
            _inv.hardcodedChests.hardcodedChests.push_back(std::move(chest));
        }
        r.SetRecord("chestConveyorBelt");
        const json& belt = r.Field(root, "chestConveyorBelt");
        for (const json& i : r.Array(belt, "chests")) {
            ChestConveyorBeltData::ChestInfo info;
            info.ident = r.String(i, "ident");
            Resolve(r, _inv.chests, info.ident, "chests");
            // Records whether the field is present, apart from its value: an explicit 0 overrides
            // the chest's own duration with 0, while a missing field also reads as 0 but doesn't
            // override anything.
            info.overrideUnlockDuration = r.Has(i, "unlockDuration");
            info.unlockDuration = r.Int(i, "unlockDuration", 0);
            info.hardcodedChestID = r.Enum(i, "hardcodedChestID", names::kHardcodedChests, HardcodedChestID::None);
            _inv.chestConveyorBelt.chestInfos.push_back(info);
        }
        if (_inv.chestConveyorBelt.chestInfos.empty()) r.Fail("chests", "the belt needs at least one chest");
        _inv.chestConveyorBelt.restartIndex = r.Int(belt, "restartIndex", 0);
        // Valid values are 0 to size - 1: a belt of 5 chests takes 0 to 4. The size is cast to int
        // so that the comparison is signed. The emptiness test comes first to give an empty belt
        // its own message, since even the default 0 would fail here.
        if (_inv.chestConveyorBelt.restartIndex < 0 ||
            _inv.chestConveyorBelt.restartIndex >= static_cast<int>(_inv.chestConveyorBelt.chestInfos.size())) {
            r.Fail("restartIndex", "must index one of the belt's chests");
        }
    }

    void ReadShop() {
        CatalogueReader r("shop.json");
        json root = Open("shop.json", r);
        for (const json& s : r.Array(root, "items")) {
            r.SetRecord("items");
            auto item = std::make_unique<ShopItemData>();
            item->ident = r.String(s, "ident");
            r.SetRecord(item->ident);
            item->type = r.Enum(r.Field(s, "type"), "type", names::kShopItemTypes);
            item->section = r.Enum(r.Field(s, "section"), "section", names::kShopSections);
            item->keyName = r.String(s, "keyName", item->ident);
            // Without a price field the item keeps the price it was constructed with, and
            // ReadCurrency is not asked to read an absent value.
            if (r.Has(s, "price")) item->price = ReadCurrency(r, r.Field(s, "price"), "price");
            item->productPrice = r.Int(s, "productPrice", 0);
            for (const json& c : r.ArrayOrEmpty(s, "currencies"))
                item->productCurrencies.push_back(ReadCurrency(r, c, "currencies"));
            for (const json& c : r.ArrayOrEmpty(s, "chests")) {
                ChestValue value{r.String(c, "chest"), r.String(c, "car", "")};
                Resolve(r, _inv.chests, value.chestIdent, "chests");
                // The car is optional for a chest; an empty ident means that none is set, so it
                // isn't looked up.
                if (!value.carIdent.empty()) Resolve(r, _inv.cars, value.carIdent, "chests.car");
                item->productChests.push_back(value);
            }
            for (const json& c : r.ArrayOrEmpty(s, "cars")) {
                CarItem car{r.String(c, "car"), r.String(c, "skin", ""), r.String(c, "wheels", "")};
                Resolve(r, _inv.cars, car.productCarIdent, "cars");
                item->productCars.push_back(car);
            }
            for (const json& b : r.ArrayOrEmpty(s, "blueprints")) {
                BlueprintItem blueprint{r.String(b, "car"), r.String(b, "part"), r.Int(b, "quantity")};
                const CarData* car = Resolve(r, _inv.cars, blueprint.productCarIdent, "blueprints.car");
                // The part is looked up on this car and not in the general part list, because a
                // blueprint is only of use for a part the car has levels for.
                if (!car->GetCarTuningPartLevelPathFromIdent(blueprint.productTuningPartIdent)) {
                    r.Fail("blueprints.part", "car has no tuning part '" + blueprint.productTuningPartIdent + "'");
                }
                item->productBlueprints.push_back(blueprint);
            }
            // Only the chest section has this demand. Items of other sections may leave out the
            // product lists, which are read as empty.
            if (item->section == ShopItemSection::Chest && item->productChests.empty()) {
                r.Fail("chests", "a chest item holds at least one chest");
            }
            _inv.shopItems.push_back(std::move(item));
        }
        for (const json& o : r.ArrayOrEmpty(root, "carOffers")) {
            r.SetRecord("carOffers");
            auto offer = std::make_unique<CarOfferData>();
            offer->ident = r.String(o, "ident");
            r.SetRecord(offer->ident);
            offer->carIdent = r.String(o, "car");
            offer->skinIdent = r.String(o, "skin");
            // The car is needed as a pointer for the checks on skin and parts below; the offer
            // itself keeps only idents.
            const CarData* car = Resolve(r, _inv.cars, offer->carIdent, "car");
            if (!car->GetSkinBySkinIdent(offer->skinIdent, false))
                r.Fail("skin", "'" + offer->skinIdent + "' is not a skin of the car");
            offer->softCurrency = r.Int(o, "soft", 0);
            offer->hardCurrency = r.Int(o, "hard", 0);
            for (const json& b : r.ArrayOrEmpty(o, "blueprints")) {
                CarOfferData::Blueprint blueprint{r.String(b, "part"), r.Int(b, "quantity")};
                if (!car->GetCarTuningPartLevelPathFromIdent(blueprint.ident)) {
                    r.Fail("blueprints.part", "car has no tuning part '" + blueprint.ident + "'");
                }
                offer->blueprints.push_back(blueprint);
            }
            // The fallback is the value the new record already holds, so a field left out keeps
            // the default set in CarOfferData. The same goes for the other colours and texts
            // below.
            offer->modelColor = r.Color(o, "modelColor", offer->modelColor);
            offer->packColor = r.Color(o, "packColor", offer->packColor);
            offer->scrollItemBackgroundColor =
                r.Color(o, "scrollItemBackgroundColor", offer->scrollItemBackgroundColor);
            offer->topText = r.String(o, "topText", offer->topText);
            offer->bottomText = r.String(o, "bottomText", offer->bottomText);
            _inv.carOffers.push_back(std::move(offer));
        }
    }

    // Builds one racer of the tutorial race from fixed data. It is called from ReadCups, long
    // after ReadCars, so the car's skins and wheels have been checked by then. The config has its
    // own CarStats, and two racers with the same car don't share a selection.
    std::shared_ptr<PlayerConfig> ReadRacer(const CatalogueReader& r, const json& p) {
        auto config = std::make_shared<PlayerConfig>();
        config->playerInfo.ident = r.String(p, "ident");
        config->playerInfo.name = r.String(p, "name", "");
        config->playerInfo.countryCode = r.String(p, "country", "");
        const CarData* car = Resolve(r, _inv.cars, r.String(p, "car"), "players.car");
        config->carStats = std::make_shared<CarStats>(*car);
        // A racer without a skin gets the car's default one, which ReadCars has already found to
        // exist and to be local. The two checks below can therefore only fail for a skin named in
        // the file.
        const CarSkin* skin = car->GetSkinBySkinIdent(r.String(p, "skin", car->GetDefaultSkinIdent()), false);
        if (!skin) r.Fail("players.skin", "not a skin of the racer's car");
        if (skin->bundleConfig.isCloud) r.Fail("players.skin", "the tutorial's cars must be local");
        config->carStats->selectedSkinIdent = skin->ident;
        // Falls back on the wheels of the chosen skin, not of the car: changing only the skin in
        // the file can change the wheels too.
        std::string wheels = r.String(p, "wheels", skin->defaultWheelsIdent);
        if (!car->GetWheelDataByWheelIdent(wheels, nullptr, false))
            r.Fail("players.wheels", "not among the car's wheels");
        config->carStats->selectedWheelsIdent = wheels;
        config->gasMultiplier = r.Float(p, "gas", 1.0f);
        return config;
    }

    void ReadCups() {
        CatalogueReader r("cups.json");
        json root = Open("cups.json", r);
        for (const json& c : r.Array(root, "cups")) {
            r.SetRecord("cups");
            auto cup = std::make_unique<CupData>();
            cup->ident = r.String(c, "ident");
            r.SetRecord(cup->ident);
            cup->keyName = r.String(c, "keyName");
            cup->subTitleKeyName = r.String(c, "subTitleKeyName", "");
            cup->description = r.String(c, "description", "");
            cup->version = r.Int(c, "version", 1);
            cup->iconAssetName = r.String(c, "icon", "");
            cup->weather = r.Enum(c, "weather", names::kWeathers, CupData::Weather::Clear);
            cup->timeday = r.Enum(c, "timeday", names::kTimedays, CupData::Timeday::Day);
            for (const json& s : r.ArrayOrEmpty(c, "surfaces"))
                cup->surfaces.push_back(r.Enum(s, "surfaces", names::kSurfaces));
            cup->uiColor = r.Color(c, "uiColor", glm::vec4(1.0f));
            for (const std::string& t : r.Strings(c, "tracks")) {
                // The cup shares ownership of the track data with the track content instead of
                // copying it, and the tracks are kept in the order the file lists them.
                std::shared_ptr<const RoadTrackData> track = _inv.GetTrackByName(t);
                if (!track) r.Fail("tracks", "names '" + t + "', which the track folder does not have");
                cup->tracks.push_back(track);
            }
            if (cup->tracks.empty() || cup->tracks.size() > 3) r.Fail("tracks", "a cup has one to three tracks");
            cup->bundleConfig.bundleName = r.String(c, "bundle", "");
            cup->bundleConfig.isCloud = r.Bool(c, "cloud", false);
            _inv.cups.push_back(std::move(cup));
        }
        r.SetRecord("tutorialCup");
        // Resolved after the loop, so the cup may stand anywhere in the list. The inventory keeps
        // a pointer to that same cup, not a copy, so the cup must stay in the list as long as the
        // pointer is used.
        _inv.tutorialCup = Resolve(r, _inv.cups, r.String(root, "tutorialCup"), "tutorialCup");
        r.SetRecord("tutorialRace");
        const json& race = r.Field(root, "tutorialRace");
        _inv.tutorialRaceConfig.isTutorial = true;
        _inv.tutorialRaceConfig.track = _inv.GetTrackByName(r.String(race, "track"));
        if (!_inv.tutorialRaceConfig.track) r.Fail("track", "names a track that the track folder does not have");
        // Racers are numbered from 1 in file order, so moving a player in the tutorial race's list
        // also changes its number.
        int number = 1;
        for (const json& p : r.Array(race, "players")) {
            _inv.tutorialRaceConfig.players.push_back(std::make_shared<RacePlayerInfo>(ReadRacer(r, p), number++));
        }
        if (_inv.tutorialRaceConfig.players.empty()) r.Fail("players", "the tutorial race needs its racers");
    }

    void ReadLeagues() {
        CatalogueReader r("leagues.json");
        json root = Open("leagues.json", r);
        for (const json& l : r.Array(root, "leagues")) {
            r.SetRecord("leagues");
            auto league = std::make_unique<LeagueData>();
            league->ident = r.String(l, "ident");
            r.SetRecord(league->ident);
            league->keyName = r.String(l, "keyName");
            league->leaguePoints = r.Int(l, "leaguePoints");
            league->minPR = r.Int(l, "minPR");
            league->maxPR = r.Int(l, "maxPR");
            // Equal bounds pass: a league may cover a single value, unlike a skill range, where
            // maxValue must be higher.
            if (league->maxPR < league->minPR) r.Fail("maxPR", "must not be below minPR");
            league->cannotDowngrade = r.Bool(l, "cannotDowngrade", false);
            league->uiPrefabAssetName = r.String(l, "uiPrefab", "");
            league->uiColor = r.Color(l, "uiColor", glm::vec4(1.0f));
            league->carsToUnlock = r.Strings(l, "carsToUnlock");
            league->carsToAutomaticPurchase = r.Strings(l, "carsToAutomaticPurchase");
            // These lists stay as idents in the league; the lookups only prove that each car
            // exists. The cups further down are different: there the resolved pointer itself is
            // stored.
            for (const std::string& c : league->carsToUnlock) Resolve(r, _inv.cars, c, "carsToUnlock");
            for (const std::string& c : league->carsToAutomaticPurchase)
                Resolve(r, _inv.cars, c, "carsToAutomaticPurchase");
            // The true limits league prizes to currency and chests; blueprints are refused even
            // when the car and part exist.
            for (const json& p : r.ArrayOrEmpty(l, "prizes")) league->prizes.push_back(ReadPrize(r, p, "prizes", true));
            for (const std::string& c : r.Strings(l, "cups")) league->cups.push_back(Resolve(r, _inv.cups, c, "cups"));
            if (league->cups.empty())
                r.Fail("cups", "a league needs at least one cup (its cup sequence draws from it)");
            _inv.leagues.push_back(std::move(league));
        }
        if (_inv.leagues.empty()) {
            r.SetRecord("leagues");
            r.Fail("leagues", "the catalogue needs at least one league");
        }
    }

    void ReadMissions() {
        CatalogueReader r("missions.json");
        json root = Open("missions.json", r);
        for (const json& m : r.Array(root, "dailyMissions")) {
            r.SetRecord("dailyMissions");
            auto mission = std::make_unique<DailyMissionData>();
            mission->type = r.Enum(r.Field(m, "type"), "type", names::kMissionTypes);
            r.SetRecord(std::string(names::NameOf(names::kMissionTypes, mission->type)));
            // Mission records are found by type, so a second one of the same type could not be
            // told from the first. The check runs before the push for the same reason as in
            // ReadSkills.
            if (_inv.GetDailyMissionDataByType(mission->type)) r.Fail("type", "two records for one mission kind");
            mission->difficulty = r.Enum(r.Field(m, "difficulty"), "difficulty", names::kDifficulties);
            mission->keyName = r.String(m, "keyName");
            mission->isRollable = r.Bool(m, "rollable", false);
            _inv.dailyMissions.push_back(std::move(mission));
        }
        // UpgradeParts and CompleteMissions are also in kConditional below. They have to exist for
        // the first roll, yet they don't count as the kind that each difficulty must offer.
        for (DailyMissionType t : {DailyMissionType::CompleteMissions, DailyMissionType::DriveRaces,
                                   DailyMissionType::SpendSoftCurrency, DailyMissionType::UpgradeParts}) {
            r.SetRecord(std::string(names::NameOf(names::kMissionTypes, t)));
            if (!_inv.GetDailyMissionDataByType(t)) r.Fail("dailyMissions", "the first roll needs this mission kind");
        }
        // Kinds whose availability depends on the player's progress; a roll needs others of every difficulty.
        static const std::set<DailyMissionType> kConditional = {
            DailyMissionType::RaceWithCar,  DailyMissionType::WinUsingTuningPart, DailyMissionType::WinUsingCarTier,
            DailyMissionType::UpgradeParts, DailyMissionType::ReachNextLeague,    DailyMissionType::CompleteMissions};
        // Each difficulty needs one mission that is rollable and not conditional. If the only
        // rollable easy mission were ReachNextLeague, the easy slot could be left with nothing to
        // draw for some players, so such a catalogue is refused.
        for (const auto& [name, difficulty] : names::kDifficulties) {
            // The binding is copied into the lambda: clang 14 cannot capture a structured binding.
            bool any = std::any_of(_inv.dailyMissions.begin(), _inv.dailyMissions.end(),
                                   [&, wanted = difficulty](const auto& m) {
                                       return m->difficulty == wanted && m->isRollable && !kConditional.count(m->type);
                                   });
            if (!any) {
                r.SetRecord(std::string(name));
                r.Fail("dailyMissions", "the roll needs a rollable, always available kind of every difficulty");
            }
        }
        std::size_t i = 0;
        for (const json& d : r.Array(root, "dailyRewards")) {
            r.SetRecord(fmt::format("dailyRewards[{}]", i++));
            auto reward = std::make_unique<DailyRewardData>();
            reward->order = r.Int(d, "order");
            // Limited to currency and chests, like the prizes of a league.
            reward->prize = ReadPrize(r, r.Field(d, "prize"), "prize", true);
            _inv.dailyRewards.push_back(std::move(reward));
        }
        // Only the start of the calendar is required. The rewards are stored in file order, and
        // the lookup doesn't depend on the record for order 0 being the first in the file.
        if (!_inv.GetDailyRewardDataWithIndex(0)) {
            r.SetRecord("dailyRewards");
            r.Fail("dailyRewards", "the calendar needs a reward of order 0");
        }
    }

    void ReadRacers() {
        CatalogueReader r("racers.json");
        json root = Open("racers.json", r);
        std::size_t i = 0;
        for (const json& p : r.Array(root, "players")) {
            r.SetRecord(fmt::format("players[{}]", i++));
            PlayerJSON racer{r.String(p, "userid"), r.String(p, "country")};
            // String accepts a field that is present but empty, so the empty name is caught
            // separately.
            if (racer.userid.empty()) r.Fail("userid", "a racer needs a name");
            _inv.randomPlayers.players.push_back(racer);
        }
        if (_inv.randomPlayers.players.empty()) {
            r.SetRecord("players");
            r.Fail("players", "bots draw their names from this list: it must not be empty");
        }
    }

    InventoryData& _inv;
    std::filesystem::path _folder;
    // Carries the name from ReadGame to ReadCars, the two steps between which the wheels become
    // known.
    std::string _wheelForSnapshot;
};

}  // namespace

// Fills the inventory it is given by appending, so it expects a fresh one: a second load into the
// same object stops at the first skill, which is then already described. A load that throws leaves
// in place the records read up to that point.
void LoadCatalogue(InventoryData& inventory, const std::filesystem::path& folder) {
    Loader(inventory, folder).Run();
}

// The inventory is owned locally until the load is complete. If an exception leaves LoadCatalogue,
// the unique_ptr destroys the half-filled object, and the caller gets a checked catalogue or none.
std::unique_ptr<InventoryData> InventoryData::LoadFromFolder(const std::filesystem::path& folder) {
    auto inventory = std::make_unique<InventoryData>();
    LoadCatalogue(*inventory, folder);
    return inventory;
}

}  // namespace sv
