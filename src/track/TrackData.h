#pragma once

#include <string>
#include <vector>

namespace sv {

/// The kinds of ground (`RoadSurfaceData::SurfaceType` aliases it). Saved and read as these numbers.
enum class RoadSurfaceType : int { Asphalt = 0, Gravel = 1, AsphaltWet = 2, Grass = 3, Snow = 4, DryGrass = 5, Sand = 6 };

/// One road piece type: its dimensions in game units and the degrees it turns (> 0 right, < 0 left).
struct RoadChunkData {
    enum class ChunkType : int {
        Straight = 0,
        CurveShort45Left = 10,
        CurveMid45Left = 11,
        CurveLong45Left = 12,
        CurveShort45Right = 20,
        CurveMid45Right = 21,
        CurveLong45Right = 22,
        CrossStraight = 30,
        CrossLeft = 31,
        CrossRight = 32,
        StraightWide = 40,
        StraightLongWide = 41,
        CurveShortWide45Left = 50,
        CurveMidWide45Left = 51,
        CurveLongWide45Left = 52,
        CurveShortWide45Right = 60,
        CurveMidWide45Right = 61,
        CurveLongWide45Right = 62,
        CrossWideStraight = 70,
        CrossWideLeft = 71,
        CrossWideRight = 72,
    };

    ChunkType type = ChunkType::Straight;
    int length = 0;  ///< Game units along the centre line.
    int width = 0;   ///< Game units.
    int angle = 0;   ///< Degrees turned over the piece.
};

/// A section template: the pieces it is made of, in driving order.
struct RoadSectionData {
    enum class SectionType : int {
        Straight = 0,
        Start = 10,
        Finish = 20,
        Obstacle = 30,
        Narrowing = 40,
        Jump = 50,
        Curve = 60,
        Twist = 70,
        Cross = 80,
    };
    enum class ObstacleType : int { None = 0, Left = 1, Right = 2, Both = 3, FirstLeftThenRight = 4, FirstRightThenLeft = 5 };

    std::string ident;  ///< The template's asset name.
    SectionType type = SectionType::Straight;
    ObstacleType obstacleType = ObstacleType::None;
    bool isWide = false;
    std::vector<RoadChunkData::ChunkType> chunks;
    bool spawnInNextSectionOnCrash = false;
    bool showSignal = true;
    std::string signal;  ///< Name of the warning-sign template; empty when the section has none.
    int trackGroupOrder = 0;
    int difficulty = 0;
};

/// The roadside details shown on one placed piece.
struct RoadChunkTrackValue {
    struct Detail {
        bool isStaticGroup = true;
        std::string groupName;
        std::string name;
    };

    const RoadChunkData* chunk = nullptr;  ///< The catalogue's record; null when the catalogue has none.
    std::vector<Detail> visibleDetails;
};

/// One entry of a track's section list.
struct RoadSectionTrackValue {
    const RoadSectionData* data = nullptr;
    std::vector<RoadChunkTrackValue> chunkValues;  ///< One per entry of data->chunks.
};

/// A track: its sections in driving order. Its `name` is the name of the track's scene.
struct RoadTrackData {
    enum class RoadSectionGeneration : int { Fixed = 0, RandomFinite = 1, RandomInfinite = 2 };

    std::string name;
    std::string weather;  ///< Name of the track's weather preset.
    RoadSectionGeneration sectionGeneration = RoadSectionGeneration::Fixed;
    std::vector<RoadSectionTrackValue> fixedSections;
    std::vector<RoadSectionTrackValue> randomFiniteSections;
    int randomFiniteNumSections = 10;
    std::vector<RoadSectionTrackValue> randomInfiniteSections;
    int surfacesRandomSeed = 0;
    int elementsRandomSeed = 0;
    int linkablesRandomSeed = 0;

    const std::string& GetSceneName() const { return name; }
};

}  // namespace sv
