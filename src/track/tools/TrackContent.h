#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "track/RoadSurfaceData.h"
#include "track/TrackCatalogue.h"
#include "track/TrackData.h"
#include "track/WeatherData.h"
#include "track/tools/RoadGeometry.h"

namespace sv {

/// What stands on or beside the road of a section template, placed in road coordinates of one of its pieces.
struct PropPlacement {
    enum class Kind {
        Cone,
        Sandbag,
        Barrier,     ///< A big obstacle that hands the hit to the car's collision response.
        Crate,       ///< Breaks into pieces.
        MoneyCrate,  ///< Breaks and pays.
        Barrel,      ///< Knocked away.
        Ramp,
        Coin,
        FloorCoin,
        Money,
        BoostCrate,
        FloorBoost,
        Wrench,
        Puddle,
        PassingGate,  ///< A near-miss gate beside the road.
        SurfacePatch,
        StartGantry,
        FinishLine,
    };

    Kind kind = Kind::Cone;
    int chunk = 0;         ///< Piece of the section, 0 first.
    float along = 0.5f;    ///< Share of the piece, 0 at its start.
    float across = 0.5f;   ///< Lane fraction, 0 at the left edge.
    int count = 1;         ///< A row of `count` copies...
    float spacing = 6.0f;  ///< ...this many units apart along the road.
    float length = 10.0f;  ///< Units along the road (patches, puddles, gates).
    float width = 8.0f;    ///< Units across the road (patches, puddles, barriers).
    bool spin = false;     ///< Puddles: entering fast can spin the car.
    RoadSurfaceData::SurfaceType surface = RoadSurfaceData::SurfaceType::Sand;  ///< Patches.

    static std::optional<Kind> ParseKind(std::string_view name);
};

/// How a section template is dressed: its warning sign, its props and the ground of its road.
struct SectionDressing {
    std::string
        signal;  ///< Sign shown ahead of the section ("CurveLeft", "CurveRight", "Warning", "Jump"); empty: none.
    std::vector<PropPlacement> props;
    std::optional<RoadSurfaceData::SurfaceType> surface;  ///< The road's ground here; else the track's.
};

enum class SkylineKind { Hills, Mountains, Mesas, Towers };
enum class TreeKind { Broadleaf, Conifer, Palm, Cactus, None };

/// The look of one environment: sky, light, ground, roadside and scenery.
struct EnvironmentStyle {
    std::string name;
    glm::vec4 skyTop{0.25f, 0.48f, 0.85f, 1.0f};
    glm::vec4 skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 skyGround{0.35f, 0.33f, 0.3f, 1.0f};
    glm::vec4 fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 250.0f;  ///< Units from the camera.
    float fogEnd = 1400.0f;
    glm::vec4 ambient{0.45f, 0.48f, 0.55f, 1.0f};
    glm::vec4 sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    float sunIntensity = 1.0f;
    glm::vec3 sunEuler{50.0f, -30.0f, 0.0f};  ///< Degrees.
    glm::vec4 groundColor{0.36f, 0.6f, 0.25f, 1.0f};
    glm::vec4 groundAltColor{0.45f, 0.68f, 0.3f, 1.0f};
    glm::vec4 asphaltColor{0.28f, 0.29f, 0.31f, 1.0f};
    glm::vec4 lineColor{0.95f, 0.95f, 0.92f, 1.0f};
    glm::vec4 centreLineColor{0.98f, 0.82f, 0.2f, 1.0f};
    RoadStyle road;
    TreeKind trees = TreeKind::Broadleaf;
    std::vector<glm::vec4> treeColors{{0.2f, 0.5f, 0.2f, 1.0f}};
    glm::vec4 trunkColor{0.4f, 0.28f, 0.18f, 1.0f};
    float treeDensity = 1.0f;  ///< Trees per 10 units of road, on each side.
    glm::vec4 rockColor{0.55f, 0.52f, 0.5f, 1.0f};
    float rockDensity = 0.2f;
    std::vector<glm::vec4> buildingColors;  ///< Empty: no buildings.
    float buildingDensity = 0.0f;
    SkylineKind skyline = SkylineKind::Hills;
    glm::vec4 skylineColor{0.45f, 0.6f, 0.55f, 1.0f};
    glm::vec4 skylineFarColor{0.62f, 0.72f, 0.78f, 1.0f};
    std::vector<glm::vec4> crowdColors{{0.9f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.4f, 0.9f, 1.0f}, {0.95f, 0.8f, 0.2f, 1.0f}};
    std::vector<glm::vec4> bannerColors{{0.1f, 0.75f, 0.64f, 1.0f}, {0.95f, 0.3f, 0.5f, 1.0f}};
    bool lamps = false;  ///< Street lamps along the road.
    bool night = false;
};

/// One track file: its record, the environment it is dressed in and its grounds.
struct TrackDescription {
    std::shared_ptr<RoadTrackData> data;
    std::string environment;
    RoadSurfaceData::SurfaceType roadSurface = RoadSurfaceData::SurfaceType::Asphalt;
    RoadSurfaceData::SurfaceType terrainSurface = RoadSurfaceData::SurfaceType::Grass;
    std::shared_ptr<const WeatherData> weather;  ///< Also the record's; nullptr: the environment's own light.
    bool wetRoad = false;                        ///< Rain: the road shines.
};

/// Everything the track folder holds: pieces, section templates and their dressing, surfaces, environments and
/// tracks. Every value is checked as it is read; a fault names its file and what is wrong.
class TrackContent {
public:
    std::shared_ptr<TrackCatalogue> catalogue = std::make_shared<TrackCatalogue>();
    std::map<std::string, SectionDressing> dressings;  ///< By section template name.
    std::vector<std::shared_ptr<RoadSurfaceData>> surfaces;
    std::map<std::string, EnvironmentStyle> environments;
    std::map<std::string, std::shared_ptr<WeatherData>> weathers;  ///< By name.
    std::vector<TrackDescription> tracks;

    /// The text of one file of the track folder, or nothing when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::string& file)>;

    /// Reads "catalogue.json", "surfaces.json", "environments.json", "weathers.json" and every track listed in
    /// "tracks.json".
    /// Logs each fault and returns nullptr when any was found.
    static std::shared_ptr<TrackContent> Load(const FileReader& read);
    /// From a folder of track files (the sources).
    static std::shared_ptr<TrackContent> LoadFolder(const std::filesystem::path& folder);
    /// From the baked bundle, whose files lie under "tracks/".
    static std::shared_ptr<TrackContent> LoadBundle(const std::filesystem::path& bundlePath);

    /// The shipped content of the "tracks" bundle, loaded on first use (nullptr when it has faults).
    static std::shared_ptr<const TrackContent> Shipped();

    const TrackDescription* FindTrack(std::string_view name) const;
    const SectionDressing* FindDressing(std::string_view sectionName) const;
    const EnvironmentStyle* FindEnvironment(std::string_view name) const;
    std::shared_ptr<const RoadSurfaceData> FindSurface(RoadSurfaceData::SurfaceType type) const;

    // Parsing of single documents, for tests. Each appends its faults to `faults`.
    void ReadCatalogue(const nlohmann::json& root, std::vector<std::string>& faults);
    void ReadSurfaces(const nlohmann::json& root, std::vector<std::string>& faults);
    void ReadEnvironments(const nlohmann::json& root, std::vector<std::string>& faults);
    void ReadWeathers(const nlohmann::json& root, std::vector<std::string>& faults);
    std::optional<TrackDescription> ReadTrack(const nlohmann::json& root, std::vector<std::string>& faults) const;
};

}  // namespace sv
