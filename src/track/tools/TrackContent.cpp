/*
 * Turns the JSON files that describe tracks into one TrackContent, or into nothing at all. Load
 * takes a function that fetches a file's text, parses the catalogue, surfaces, environments and
 * weathers, and only then the tracks, whose section, environment and weather names are looked up
 * in what was read before. Reader fetches the values and falls back to a default wherever one is
 * absent or unusable, so reading goes on after a mistake and a single load reports as many as it
 * can. The mistakes gather in one list shared by all steps; if it holds anything at the end, Load
 * logs it and returns null. LoadFolder, LoadBundle and Shipped differ only in where the text comes
 * from.
 */
#include "track/tools/TrackContent.h"

#include <array>
#include <fstream>
#include <iterator>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {

using json = nlohmann::json;

namespace {

using Kind = PropPlacement::Kind;
// The names a prop's "kind" may have in the catalogue, matched letter for letter by ParseKind. A
// new kind needs its row here before a file can use it, and the array's size must grow with it:
// too many rows do not compile, while too few leave a blank row with an empty name.
constexpr std::array<std::pair<Kind, std::string_view>, 18> kKindNames{{
    {Kind::Cone, "Cone"},
    {Kind::Sandbag, "Sandbag"},
    {Kind::Barrier, "Barrier"},
    {Kind::Crate, "Crate"},
    {Kind::MoneyCrate, "MoneyCrate"},
    {Kind::Barrel, "Barrel"},
    {Kind::Ramp, "Ramp"},
    {Kind::Coin, "Coin"},
    {Kind::FloorCoin, "FloorCoin"},
    {Kind::Money, "Money"},
    {Kind::BoostCrate, "BoostCrate"},
    {Kind::FloorBoost, "FloorBoost"},
    {Kind::Wrench, "Wrench"},
    {Kind::Puddle, "Puddle"},
    {Kind::PassingGate, "PassingGate"},
    {Kind::SurfacePatch, "SurfacePatch"},
    {Kind::StartGantry, "StartGantry"},
    {Kind::FinishLine, "FinishLine"},
}};

// Like the other name parsers here, returns nullopt for a name it does not know, which
// Reader::Enum turns into a fault. "None" is a proper value and differs from nullopt.
std::optional<WeatherData::CarLight> ParseCarLight(std::string_view name) {
    if (name == "None") return WeatherData::CarLight::None;
    if (name == "PositionLights") return WeatherData::CarLight::PositionLights;
    if (name == "HeadLights") return WeatherData::CarLight::HeadLights;
    return std::nullopt;
}

/// Reads typed values out of one JSON object and records what is wrong, prefixed with where it was read.
class Reader {
public:
    // Keeps references to the node and to the fault list, so both must outlive the reader; the
    // nodes used here are parts of a parsed document that stays in memory while it is read. Two
    // readers may share one node under different names.
    Reader(const json& node, std::string where, std::vector<std::string>& faults)
        : _node(node), _where(std::move(where)), _faults(faults) {
        if (!_node.is_object()) Fault("is not an object");
    }

    // Can be const although it adds a fault, because the list belongs to the caller and is held by
    // reference.
    void Fault(const std::string& what) const { _faults.push_back(fmt::format("{}: {}", _where, what)); }
    // A node that is not an object counts as having no keys, so after the constructor's fault each
    // read ends in its fallback and Get never reaches at() with a key that is absent. A key whose
    // value is JSON null does count as present, and the typed reads then report it as the wrong
    // type.
    bool Has(const char* key) const { return _node.is_object() && _node.contains(key); }
    const json* Get(const char* key) const { return Has(key) ? &_node.at(key) : nullptr; }

    // Sets the pattern of the typed reads: an absent key gives the fallback silently unless it is
    // required, and a value of the wrong type is a fault even for an optional key. The type is
    // tested before get, which would throw on a mismatch.
    std::string String(const char* key, std::string fallback, bool required = false) const {
        const json* v = Get(key);
        if (!v) {
            if (required) Fault(fmt::format("\"{}\" is missing", key));
            return fallback;
        }
        if (!v->is_string()) {
            Fault(fmt::format("\"{}\" is not a text", key));
            return fallback;
        }
        return v->get<std::string>();
    }

    // Takes whole numbers as well as fractions, and both limits are allowed values. A value
    // outside them is not clamped but replaced: "along" at 1.2 with limits 0 to 1 records a fault
    // and yields the fallback 0.5.
    float Float(const char* key, float fallback, float min, float max, bool required = false) const {
        const json* v = Get(key);
        if (!v) {
            if (required) Fault(fmt::format("\"{}\" is missing", key));
            return fallback;
        }
        if (!v->is_number()) {
            Fault(fmt::format("\"{}\" is not a number", key));
            return fallback;
        }
        float f = v->get<float>();
        if (f < min || f > max) {
            Fault(fmt::format("\"{}\" is {} and lies outside {} to {}", key, f, min, max));
            return fallback;
        }
        return f;
    }

    int Int(const char* key, int fallback, int min, int max, bool required = false) const {
        const json* v = Get(key);
        if (!v) {
            if (required) Fault(fmt::format("\"{}\" is missing", key));
            return fallback;
        }
        // Tests how the number is written, not only its value: 50 passes, while 50.0 is stored as
        // a floating-point number and is refused.
        if (!v->is_number_integer()) {
            Fault(fmt::format("\"{}\" is not a whole number", key));
            return fallback;
        }
        int i = v->get<int>();
        if (i < min || i > max) {
            Fault(fmt::format("\"{}\" is {} and lies outside {} to {}", key, i, min, max));
            return fallback;
        }
        return i;
    }

    bool Bool(const char* key, bool fallback) const {
        const json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            Fault(fmt::format("\"{}\" is not true or false", key));
            return fallback;
        }
        return v->get<bool>();
    }

    glm::vec4 Color(const char* key, glm::vec4 fallback) const {
        const json* v = Get(key);
        if (!v) return fallback;
        return ColorOf(*v, key, fallback);
    }

    // Works on a value rather than a key so that Color and Colors can share it; `what` is only the
    // name used in the fault.
    glm::vec4 ColorOf(const json& v, const std::string& what, glm::vec4 fallback) const {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
            Fault(fmt::format("\"{}\" is not a colour of 3 or 4 numbers", what));
            return fallback;
        }
        // Starting from ones leaves alpha at 1 when only three numbers are given: [0.2, 0.4, 0.6]
        // becomes (0.2, 0.4, 0.6, 1). One bad number discards the whole colour for the fallback,
        // so no half-read colour gets out.
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number() || v[i].get<float>() < 0.0f || v[i].get<float>() > 1.0f) {
                Fault(fmt::format("\"{}\" holds a value outside 0 to 1", what));
                return fallback;
            }
            c[static_cast<int>(i)] = v[i].get<float>();
        }
        return c;
    }

    std::vector<glm::vec4> Colors(const char* key, std::vector<glm::vec4> fallback) const {
        const json* v = Get(key);
        if (!v) return fallback;
        // An empty list is a fault, so a list that was given never comes back empty. The result is
        // empty only where the caller's own fallback is, as with "buildingColors".
        if (!v->is_array() || v->empty()) {
            Fault(fmt::format("\"{}\" is not a list of colours", key));
            return fallback;
        }
        std::vector<glm::vec4> colors;
        // A bad entry becomes white and records its fault, so the list keeps its length and the
        // entries after it are still checked.
        for (const json& c : *v) colors.push_back(ColorOf(c, key, glm::vec4(1.0f)));
        return colors;
    }

    glm::vec3 Vec3(const char* key, glm::vec3 fallback) const {
        const json* v = Get(key);
        if (!v) return fallback;
        // The size is tested first because indexing a const JSON array past its end is undefined.
        // The numbers themselves have no limits here, as the vectors read this way are angles and
        // positions.
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
            Fault(fmt::format("\"{}\" is not 3 numbers", key));
            return fallback;
        }
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }

    // E is deduced from both the fallback and the parser, so the two must agree on the enum. A new
    // enum needs only a parser with this signature.
    template <class E>
    E Enum(const char* key, E fallback, std::optional<E> (*parse)(std::string_view), bool required = false) const {
        // Reading with an empty fallback lets one test cover an absent key and a value that is not
        // text; String has by then recorded whatever fault applies, so no second one about an
        // unknown name follows.
        std::string text = String(key, "", required);
        if (text.empty()) return fallback;
        if (auto value = parse(text)) return *value;
        Fault(fmt::format("\"{}\" names an unknown value \"{}\"", key, text));
        return fallback;
    }

    const std::string& Where() const { return _where; }

private:
    const json& _node;
    std::string _where;
    std::vector<std::string>& _faults;
};

std::optional<RailKind> ParseRailKind(std::string_view name) {
    if (name == "Guardrail") return RailKind::Guardrail;
    if (name == "ConcreteWall") return RailKind::ConcreteWall;
    if (name == "TyreWall") return RailKind::TyreWall;
    return std::nullopt;
}

std::optional<SkylineKind> ParseSkyline(std::string_view name) {
    if (name == "Hills") return SkylineKind::Hills;
    if (name == "Mountains") return SkylineKind::Mountains;
    if (name == "Mesas") return SkylineKind::Mesas;
    if (name == "Towers") return SkylineKind::Towers;
    return std::nullopt;
}

std::optional<TreeKind> ParseTrees(std::string_view name) {
    if (name == "Broadleaf") return TreeKind::Broadleaf;
    if (name == "Conifer") return TreeKind::Conifer;
    if (name == "Palm") return TreeKind::Palm;
    if (name == "Cactus") return TreeKind::Cactus;
    if (name == "None") return TreeKind::None;
    return std::nullopt;
}

// Returns nullopt with one fault when the file cannot be fetched or is not valid JSON, and the
// caller then skips that file's step. Only parsing is guarded by the catch, so the code that reads
// the document must test types before it converts.
std::optional<json> ParseJson(const TrackContent::FileReader& read, const std::string& file,
                              std::vector<std::string>& faults) {
    std::optional<std::string> text = read(file);
    if (!text) {
        faults.push_back(fmt::format("{}: cannot be read", file));
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::parse_error& e) {
        faults.push_back(fmt::format("{}: {}", file, e.what()));
        return std::nullopt;
    }
}

}  // namespace

std::optional<PropPlacement::Kind> PropPlacement::ParseKind(std::string_view name) {
    for (const auto& [kind, text] : kKindNames) {
        if (text == name) return kind;
    }
    return std::nullopt;
}

// Reads the pieces before the sections, because each section looks its pieces up in the catalogue
// being filled. Without a list of pieces it stops at once, rather than report each piece of each
// section as having no record.
void TrackContent::ReadCatalogue(const json& root, std::vector<std::string>& faults) {
    Reader top(root, "catalogue", faults);
    const json* chunkList = top.Get("chunks");
    if (!chunkList || !chunkList->is_array()) {
        top.Fault("\"chunks\" is not a list");
        return;
    }
    std::set<int> seenTypes;
    for (std::size_t i = 0; i < chunkList->size(); ++i) {
        Reader r((*chunkList)[i], fmt::format("catalogue chunk {}", i), faults);
        auto chunk = std::make_shared<RoadChunkData>();
        chunk->type = r.Enum("type", RoadChunkData::ChunkType::Straight, &RoadChunkData::ParseType, true);
        chunk->length = r.Int("length", 50, 1, 1000, true);
        chunk->width = r.Int("width", 28, 1, 200, true);
        chunk->angle = r.Int("angle", 0, -180, 180, true);
        // insert reports false in `second` when the type was already there. An unreadable type has
        // fallen back to Straight by now, so it may also be reported as a second Straight record;
        // mending the first fault clears both.
        if (!seenTypes.insert(static_cast<int>(chunk->type)).second) {
            r.Fault(fmt::format("a second record of type {}", RoadChunkData::TypeName(chunk->type)));
        }
        catalogue->chunks.push_back(chunk);
    }

    const json* sectionList = top.Get("sections");
    if (!sectionList || !sectionList->is_array()) {
        top.Fault("\"sections\" is not a list");
        return;
    }
    for (std::size_t i = 0; i < sectionList->size(); ++i) {
        const json& node = (*sectionList)[i];
        Reader r(node, fmt::format("catalogue section {}", i), faults);
        auto section = std::make_shared<RoadSectionData>();
        section->name = r.String("name", "", true);
        // A second reader over the same node, so that faults from here on name the section instead
        // of giving its index. The first is needed to read the name itself.
        Reader named(node, fmt::format("section \"{}\"", section->name), faults);
        section->type =
            named.Enum("type", RoadSectionData::SectionType::Straight, &RoadSectionData::ParseSectionType, true);
        section->obstacleType =
            named.Enum("obstacleType", RoadSectionData::ObstacleType::None, &RoadSectionData::ParseObstacleType);
        section->isWide = named.Bool("isWide", false);
        section->spawnInNextSectionOnCrash = named.Bool("spawnInNextSectionOnCrash", false);
        section->difficulty = named.Int("difficulty", 0, 0, 100);
        SectionDressing dressing;
        dressing.signal = named.String("signal", "");
        // Derived from the signal's name rather than read, so the flag and the name cannot
        // disagree.
        section->showSignal = !dressing.signal.empty();
        // Assigned only when the key is present; otherwise the dressing keeps its initial value,
        // which is how a section without a surface of its own is told apart from one that asks for
        // asphalt.
        if (named.Has("surface")) {
            dressing.surface =
                named.Enum("surface", RoadSurfaceData::SurfaceType::Asphalt, &RoadSurfaceData::ParseType);
        }

        const json* pieces = named.Get("chunks");
        if (!pieces || !pieces->is_array() || pieces->empty()) {
            named.Fault("\"chunks\" is not a list of piece types");
        } else {
            for (const json& piece : *pieces) {
                // The type is tested before get, which would throw on a number or an object. Such
                // an entry and an unknown name both end as nullopt and are reported with the
                // entry's own JSON text.
                auto type = piece.is_string() ? RoadChunkData::ParseType(piece.get<std::string>()) : std::nullopt;
                if (!type) {
                    named.Fault(fmt::format("unknown piece {}", piece.dump()));
                    continue;
                }
                if (!catalogue->GetChunkByType(*type)) {
                    named.Fault(fmt::format("piece {} has no chunk record", RoadChunkData::TypeName(*type)));
                }
                section->chunks.push_back(*type);
            }
        }
        // Progress counts every piece of a section as an equal share, so the pieces must be equally long.
        std::set<int> lengths;
        // The set keeps each length once: pieces of 50, 50 and 50 leave one entry, while 50, 50
        // and 60 leave two and are refused. Pieces without a record were reported above and are
        // passed over.
        for (auto type : section->chunks) {
            if (auto record = catalogue->GetChunkByType(type)) lengths.insert(record->length);
        }
        if (lengths.size() > 1) named.Fault("its pieces differ in length");

        if (const json* props = named.Get("props")) {
            if (!props->is_array()) named.Fault("\"props\" is not a list");
            // The array test is repeated in the condition because the fault above does not leave
            // the block, and indexing a value that is not an array by number would throw.
            for (std::size_t p = 0; props->is_array() && p < props->size(); ++p) {
                Reader pr((*props)[p], fmt::format("section \"{}\" prop {}", section->name, p), faults);
                PropPlacement prop;
                prop.kind = pr.Enum("kind", Kind::Cone, &PropPlacement::ParseKind, true);
                // The index must point at one of the section's pieces: three pieces allow 0 to 2.
                // With no pieces the max keeps the upper limit at 0 instead of letting the
                // unsigned size wrap below zero. This needs the pieces to have been read already.
                prop.chunk =
                    pr.Int("chunk", 0, 0, static_cast<int>(std::max<std::size_t>(1, section->chunks.size())) - 1);
                prop.along = pr.Float("along", 0.5f, 0.0f, 1.0f);
                prop.across = pr.Float("across", 0.5f, -0.5f, 1.5f);
                prop.count = pr.Int("count", 1, 1, 100);
                prop.spacing = pr.Float("spacing", 6.0f, 0.5f, 200.0f);
                prop.length = pr.Float("length", 10.0f, 0.5f, 500.0f);
                prop.width = pr.Float("width", 8.0f, 0.5f, 100.0f);
                prop.spin = pr.Bool("spin", false);
                prop.surface = pr.Enum("surface", RoadSurfaceData::SurfaceType::Sand, &RoadSurfaceData::ParseType);
                dressing.props.push_back(prop);
            }
        }
        // Must come before the push_back below, or the section would find itself and always count
        // as a duplicate.
        if (catalogue->GetSectionByName(section->name)) named.Fault("a second section of that name");
        catalogue->sections.push_back(section);
        // Stored for each section, even one without props or a signal, so FindDressing returns
        // null only for a name that the catalogue does not have.
        dressings[section->name] = std::move(dressing);
    }
}

void TrackContent::ReadSurfaces(const json& root, std::vector<std::string>& faults) {
    Reader top(root, "surfaces", faults);
    const json* list = top.Get("surfaces");
    if (!list || !list->is_array()) {
        top.Fault("\"surfaces\" is not a list");
        return;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Reader r((*list)[i], fmt::format("surface {}", i), faults);
        auto s = std::make_shared<RoadSurfaceData>();
        s->type = r.Enum("type", RoadSurfaceData::SurfaceType::Asphalt, &RoadSurfaceData::ParseType, true);
        s->isSpecialGrip = r.Bool("isSpecialGrip", false);
        // The record's own initial values serve as fallbacks for the skid limits, so their
        // defaults are set in RoadSurfaceData and not here.
        s->minSkidUnits = r.Float("minSkidUnits", s->minSkidUnits, 0.0f, 500.0f);
        s->maxSkidUnits = r.Float("maxSkidUnits", s->maxSkidUnits, 0.0f, 500.0f);
        s->minSkidGrip = r.Float("minSkidGrip", s->minSkidGrip, 0.0f, 1.0f);
        s->maxSkidGrip = r.Float("maxSkidGrip", s->maxSkidGrip, 0.0f, 1.0f);
        s->maxSkidYawAngle = r.Float("maxSkidYawAngle", s->maxSkidYawAngle, 0.0f, 90.0f);
        s->minSkidYawAngle = r.Float("minSkidYawAngle", s->minSkidYawAngle, 0.0f, 90.0f);
        s->moveSound = r.String("moveSound", "");
        s->skidSound = r.String("skidSound", "");
        // Left untouched when the key is absent. The zero fallback can come back only from a
        // malformed colour, which is a fault and so fails the load.
        if (r.Get("skidMarksColor")) s->skidMarksColor = r.Color("skidMarksColor", glm::vec4(0.0f));
        s->isSkidMarksOnMove = r.Bool("isSkidMarksOnMove", false);
        s->isSkidMarksIntensityAffectsWidth = r.Bool("isSkidMarksIntensityAffectsWidth", false);
        s->skidMarksMinIntensityWidthMultiplier = r.Float("skidMarksMinIntensityWidthMultiplier", 1.0f, 0.0f, 10.0f);
        s->skidMarksMaxIntensityWidthMultiplier = r.Float("skidMarksMaxIntensityWidthMultiplier", 2.0f, 0.0f, 10.0f);
        if (const json* names = r.Get("terrainMaterialsNames")) {
            if (!names->is_array()) r.Fault("\"terrainMaterialsNames\" is not a list");
            for (std::size_t n = 0; names->is_array() && n < names->size(); ++n) {
                if ((*names)[n].is_string()) {
                    s->terrainMaterialsNames.push_back((*names)[n].get<std::string>());
                } else {
                    r.Fault("\"terrainMaterialsNames\" holds something other than text");
                }
            }
        }
        // Compares the values as finally taken, after any fallback, so giving only one of the two
        // can also trip it. Equal limits pass.
        if (s->minSkidUnits > s->maxSkidUnits) r.Fault("\"minSkidUnits\" is above \"maxSkidUnits\"");
        if (!seen.insert(static_cast<int>(s->type)).second) r.Fault("a second record of that type");
        surfaces.push_back(s);
    }
    // Requires a record for each surface type, so adding a type to the enum also means adding one
    // to surfaces.json. The loop relies on the enum's values running from 0 without gaps up to
    // kSurfaceTypeCount.
    for (int t = 0; t < RoadSurfaceData::kSurfaceTypeCount; ++t) {
        if (!seen.count(t)) {
            top.Fault(fmt::format("no record for {}",
                                  RoadSurfaceData::TypeName(static_cast<RoadSurfaceData::SurfaceType>(t))));
        }
    }
}

void TrackContent::ReadEnvironments(const json& root, std::vector<std::string>& faults) {
    Reader top(root, "environments", faults);
    // No fault is added here, since the reader's constructor has already recorded that the root is
    // not an object.
    if (!root.is_object()) return;
    for (const auto& [name, node] : root.items()) {
        Reader r(node, fmt::format("environment \"{}\"", name), faults);
        EnvironmentStyle e;
        e.name = name;
        e.skyTop = r.Color("skyTop", e.skyTop);
        e.skyHorizon = r.Color("skyHorizon", e.skyHorizon);
        e.skyGround = r.Color("skyGround", e.skyGround);
        // Falls back to the horizon colour just read, so the line for "skyHorizon" must stay above
        // this one: an environment that sets only the horizon gets fog of the same colour, and the
        // land fades into the sky without a seam.
        e.fogColor = r.Color("fog", e.skyHorizon);
        e.fogStart = r.Float("fogStart", e.fogStart, 0.0f, 10000.0f);
        e.fogEnd = r.Float("fogEnd", e.fogEnd, 1.0f, 20000.0f);
        // Each limit can be in range while the pair is not: a start and an end both at 300 are
        // refused, because the fog needs some distance to thicken over.
        if (e.fogEnd <= e.fogStart) r.Fault("\"fogEnd\" is not beyond \"fogStart\"");
        e.ambient = r.Color("ambient", e.ambient);
        e.sunColor = r.Color("sunColor", e.sunColor);
        e.sunIntensity = r.Float("sunIntensity", e.sunIntensity, 0.0f, 8.0f);
        e.sunEuler = r.Vec3("sunEuler", e.sunEuler);
        e.groundColor = r.Color("ground", e.groundColor);
        e.groundAltColor = r.Color("groundAlt", e.groundAltColor);
        e.asphaltColor = r.Color("asphalt", e.asphaltColor);
        e.lineColor = r.Color("lines", e.lineColor);
        e.centreLineColor = r.Color("centreLines", e.centreLineColor);
        e.road.shoulderColor = r.Color("shoulder", e.road.shoulderColor);
        e.road.kerbColorA = r.Color("kerbA", e.road.kerbColorA);
        e.road.kerbColorB = r.Color("kerbB", e.road.kerbColorB);
        e.road.railColor = r.Color("rail", e.road.railColor);
        e.road.railAccentColor = r.Color("railAccent", e.road.railAccentColor);
        e.road.postColor = r.Color("post", e.road.postColor);
        e.road.railKind = r.Enum("railKind", RailKind::Guardrail, &ParseRailKind);
        e.trees = r.Enum("trees", TreeKind::Broadleaf, &ParseTrees);
        e.treeColors = r.Colors("treeColors", e.treeColors);
        e.trunkColor = r.Color("trunk", e.trunkColor);
        e.treeDensity = r.Float("treeDensity", e.treeDensity, 0.0f, 10.0f);
        e.rockColor = r.Color("rock", e.rockColor);
        e.rockDensity = r.Float("rockDensity", e.rockDensity, 0.0f, 10.0f);
        e.buildingColors = r.Colors("buildingColors", {});
        e.buildingDensity = r.Float("buildingDensity", 0.0f, 0.0f, 10.0f);
        e.skyline = r.Enum("skyline", SkylineKind::Hills, &ParseSkyline);
        e.skylineColor = r.Color("skylineColor", e.skylineColor);
        e.skylineFarColor = r.Color("skylineFarColor", e.skylineFarColor);
        e.crowdColors = r.Colors("crowdColors", e.crowdColors);
        e.bannerColors = r.Colors("bannerColors", e.bannerColors);
        e.lamps = r.Bool("lamps", false);
        e.night = r.Bool("night", false);
        environments[name] = e;
    }
}

void TrackContent::ReadWeathers(const json& root, std::vector<std::string>& faults) {
    // Adds its own fault, as no reader is made for the root here.
    if (!root.is_object()) {
        faults.push_back("weathers.json: is not an object of weathers by name");
        return;
    }
    for (const auto& [name, node] : root.items()) {
        Reader r(node, fmt::format("weather \"{}\"", name), faults);
        auto w = std::make_shared<WeatherData>();
        w->name = name;
        SceneRenderSettings& rs = w->renderSettings;
        rs.skyTopColor = r.Color("skyTop", rs.skyTopColor);
        rs.skyHorizonColor = r.Color("skyHorizon", rs.skyHorizonColor);
        rs.skyGroundColor = r.Color("skyGround", rs.skyGroundColor);
        // Fog is on for every weather and has no key to turn it off; a weather can only move its
        // distances and change its colour.
        rs.fog = true;
        rs.fogColor = r.Color("fog", rs.fogColor);
        rs.fogStartDistance = r.Float("fogStart", 250.0f, 0.0f, 10000.0f);
        rs.fogEndDistance = r.Float("fogEnd", 1400.0f, 1.0f, 20000.0f);
        rs.ambientLight = r.Color("ambient", rs.ambientLight);
        rs.reflectionIntensity = r.Float("reflection", 1.0f, 0.0f, 4.0f);
        w->carLight = r.Enum("carLight", WeatherData::CarLight::None, &ParseCarLight);
        w->directionalLightSettings.isActive = r.Bool("sunActive", true);
        w->directionalLightSettings.color = r.Color("sunColor", glm::vec4(1.0f));
        w->directionalLightSettings.intensity = r.Float("sunIntensity", 1.0f, 0.0f, 8.0f);
        w->directionalLightSettings.rotation = r.Vec3("sunEuler", glm::vec3(50.0f, -30.0f, 0.0f));
        w->realtimeShadowsColor = r.Color("shadowColor", w->realtimeShadowsColor);
        w->effectsWeather = r.String("effects", "");
        // An empty text means no effect. The names are compared exactly, and ReadTrack compares
        // with "Rain" again to decide whether the road is wet, so renaming an effect means
        // changing both places.
        if (!w->effectsWeather.empty() && w->effectsWeather != "Rain" && w->effectsWeather != "Snow") {
            r.Fault(fmt::format("unknown effect \"{}\"", w->effectsWeather));
        }
        w->enableRaindropsPostPro = r.Bool("raindrops", false);
        w->enableLensFlarePostPro = r.Bool("lensFlare", false);
        w->lensFlareSunPosition = r.Vec3("lensFlareSunPosition", w->lensFlareSunPosition);
        w->lensFlareSunSize = r.Float("lensFlareSunSize", w->lensFlareSunSize, 0.0f, 1.0f);
        weathers[name] = w;
    }
}

// Needs the catalogue, environments and weathers in place, since it resolves names against them.
// Returns nullopt if reading this track added a fault, but still goes through all its sections
// first so that each unknown one is reported.
std::optional<TrackDescription> TrackContent::ReadTrack(const json& root, std::vector<std::string>& faults) const {
    std::size_t faultsBefore = faults.size();
    Reader r(root, "track", faults);
    TrackDescription track;
    track.data = std::make_shared<RoadTrackData>();
    track.data->name = r.String("name", "", true);
    Reader named(root, fmt::format("track \"{}\"", track.data->name), faults);
    track.environment = named.String("environment", "", true);
    // A missing name was already reported by the read above, so the test for empty text avoids a
    // second fault about the same key.
    if (!track.environment.empty() && !environments.count(track.environment)) {
        named.Fault(fmt::format("unknown environment \"{}\"", track.environment));
    }
    track.roadSurface = named.Enum("surface", RoadSurfaceData::SurfaceType::Asphalt, &RoadSurfaceData::ParseType);
    track.terrainSurface =
        named.Enum("terrainSurface", RoadSurfaceData::SurfaceType::Grass, &RoadSurfaceData::ParseType);
    if (std::string weather = named.String("weather", ""); !weather.empty()) {
        auto it = weathers.find(weather);
        if (it == weathers.end()) {
            named.Fault(fmt::format("unknown weather \"{}\"", weather));
        } else {
            // The same weather goes into the description and into the track's data, so both must
            // be set together. The wet road follows from its effect and has no key of its own.
            track.weather = it->second;
            track.data->weather = it->second;
            track.wetRoad = it->second->effectsWeather == "Rain";
        }
    }
    track.data->surfacesRandomSeed = named.Int("surfacesRandomSeed", 0, 0, 99999);
    track.data->elementsRandomSeed = named.Int("elementsRandomSeed", 0, 0, 99999);
    track.data->linkablesRandomSeed = named.Int("linkablesRandomSeed", 0, 0, 99999);
    const json* list = named.Get("sections");
    if (!list || !list->is_array() || list->empty()) {
        named.Fault("\"sections\" is not a list of section names");
    } else {
        for (const json& entry : *list) {
            auto templateData = entry.is_string() ? catalogue->GetSectionByName(entry.get<std::string>()) : nullptr;
            if (!templateData) {
                named.Fault(fmt::format("unknown section {}", entry.dump()));
                continue;
            }
            // The track's pieces hold the records of the content's own catalogue.
            RoadSectionTrackValue value;
            value.data = templateData;
            for (auto type : templateData->chunks) {
                // Made anew for each entry in the list, so a section that a track uses twice has
                // separate piece values for each use.
                value.chunkValues.push_back(std::make_shared<RoadChunkTrackValue>(catalogue->GetChunkByType(type)));
            }
            track.data->fixedSections.push_back(std::move(value));
        }
    }
    // Compares counts instead of testing for an empty list, because the list may already hold
    // faults from other files that say nothing about this track.
    if (faults.size() != faultsBefore) return std::nullopt;
    return track;
}

// The order matters: tracks come last because they refer to the other files by name. A file that
// fails does not stop the rest, so a missing environments.json is also followed by an unknown
// environment fault for each track that names one.
std::shared_ptr<TrackContent> TrackContent::Load(const FileReader& read) {
    auto content = std::make_shared<TrackContent>();
    std::vector<std::string> faults;
    if (auto root = ParseJson(read, "catalogue.json", faults)) content->ReadCatalogue(*root, faults);
    if (auto root = ParseJson(read, "surfaces.json", faults)) content->ReadSurfaces(*root, faults);
    if (auto root = ParseJson(read, "environments.json", faults)) content->ReadEnvironments(*root, faults);
    if (auto root = ParseJson(read, "weathers.json", faults)) content->ReadWeathers(*root, faults);
    if (auto root = ParseJson(read, "tracks.json", faults)) {
        const json* list = root->is_object() && root->contains("tracks") ? &root->at("tracks") : nullptr;
        if (!list || !list->is_array()) {
            faults.push_back("tracks.json: \"tracks\" is not a list of file names");
        } else {
            for (const json& name : *list) {
                if (!name.is_string()) {
                    faults.push_back(fmt::format("tracks.json: {} is not a file name", name.dump()));
                    continue;
                }
                // The list holds names without their ending: an entry "coast" is read from
                // "coast.json".
                if (auto track = ParseJson(read, name.get<std::string>() + ".json", faults)) {
                    if (auto description = content->ReadTrack(*track, faults)) {
                        content->tracks.push_back(std::move(*description));
                    }
                }
            }
        }
    }
    // Everything is logged before the result is decided, and one fault anywhere withholds the
    // whole content, so callers never receive tracks built on fallback values.
    for (const std::string& fault : faults) Log::Error("[TrackContent] {}", fault);
    return faults.empty() ? content : nullptr;
}

std::shared_ptr<TrackContent> TrackContent::LoadFolder(const std::filesystem::path& folder) {
    // Captures the folder by reference, which holds because Load calls the function only before it
    // returns. The binary mode hands over the bytes as they are, without translating line ends.
    return Load([&](const std::string& file) -> std::optional<std::string> {
        std::ifstream in(folder / file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
}

std::shared_ptr<TrackContent> TrackContent::LoadBundle(const std::filesystem::path& bundlePath) {
    std::shared_ptr<AssetBundle> bundle = AssetBundle::Open(bundlePath);
    if (!bundle) return nullptr;
    // The files sit under "tracks/" inside the bundle, while Load asks for bare names, so the same
    // reading code serves a folder and a bundle. A bundle that does not open gives null, just as
    // faulty content does.
    return Load([&](const std::string& file) { return bundle->ReadText("tracks/" + file); });
}

std::shared_ptr<const TrackContent> TrackContent::Shipped() {
    // Loaded on the first call and shared by all later ones; the language makes this
    // initialisation happen once even if threads race to it. A failed load is kept too, so callers
    // must test for null and a later call does not try again.
    static std::shared_ptr<const TrackContent> shipped = LoadBundle(Paths::AssetFolder() / "bundles" / "tracks.bundle");
    return shipped;
}

// The pointer leads into this content's own list, so it is good only while the content lives and
// its tracks are not changed. The same holds for the dressings and environments found below; null
// means that the name is unknown.
const TrackDescription* TrackContent::FindTrack(std::string_view name) const {
    for (const TrackDescription& t : tracks) {
        if (t.data && t.data->name == name) return &t;
    }
    return nullptr;
}

const SectionDressing* TrackContent::FindDressing(std::string_view sectionName) const {
    auto it = dressings.find(std::string(sectionName));
    return it == dressings.end() ? nullptr : &it->second;
}

const EnvironmentStyle* TrackContent::FindEnvironment(std::string_view name) const {
    auto it = environments.find(std::string(name));
    return it == environments.end() ? nullptr : &it->second;
}

// Shares ownership, unlike the plain pointers above, so the surface may outlive the content. In
// content that Load returned, each type has a record, so null is left for content that was put
// together another way.
std::shared_ptr<const RoadSurfaceData> TrackContent::FindSurface(RoadSurfaceData::SurfaceType type) const {
    for (const auto& s : surfaces) {
        if (s->type == type) return s;
    }
    return nullptr;
}

}  // namespace sv
