#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace sv {

class GameObject;
class WeatherData;

/// The dimensions of one kind of road piece. One record per chunk type lives in the track catalogue.
class RoadChunkData {
public:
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
    int length = 0;  ///< Length of the centre line, units.
    int width = 0;   ///< Road width, units.
    int angle = 0;   ///< Degrees turned over the piece: 0 straight, > 0 right, < 0 left.

    bool IsLeftCurve() const { return angle < 0; }
    bool IsRightCurve() const { return angle > 0; }
    bool IsStraight() const { return angle == 0; }
    bool IsShortCurve() const { return IsShortCurve(type); }
    bool IsMidCurve() const { return IsMidCurve(type); }
    bool IsLongCurve() const { return IsLongCurve(type); }

    static bool IsShortCurve(ChunkType type);
    static bool IsMidCurve(ChunkType type);
    static bool IsLongCurve(ChunkType type);
    /// Only the plain straights; the long wide straight and the crossings answer false.
    static bool IsStraight(ChunkType type);
    /// The catalogue record's angle; 0 when the catalogue has no record of that type.
    static int GetAngle(ChunkType type);

    /// The type's name as written in track files ("CurveMid45Right"); empty for an unknown value.
    static std::string_view TypeName(ChunkType type);
    static std::optional<ChunkType> ParseType(std::string_view name);
};

/// A section template: the pieces it is made of, in driving order, and how the race treats it.
class RoadSectionData {
public:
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
    /// The side of the road that the section's obstacles occupy; the AI drivers steer by it.
    enum class ObstacleType : int {
        None = 0,
        Left = 1,
        Right = 2,
        Both = 3,
        FirstLeftThenRight = 4,
        FirstRightThenLeft = 5,
    };

    std::string name;  ///< The template's asset name.
    SectionType type = SectionType::Straight;
    ObstacleType obstacleType = ObstacleType::None;
    bool isWide = false;
    std::vector<RoadChunkData::ChunkType> chunks;
    bool spawnInNextSectionOnCrash = false;
    bool showSignal = true;
    Ref<GameObject> signal;  ///< The warning sign template the HUD shows ahead of the section.
    int trackGroupOrder = 0;
    int difficulty = 0;

    /// Sum of the catalogue's chunk lengths; a type without a record adds 0.
    int GetLength() const;
    int GetAngleResult() const;
    /// Every piece is Straight or StraightWide; an empty list counts as straight.
    bool IsStraight() const;
    bool ContainsShortCurve() const;
    bool ContainsMidCurve() const;
    bool ContainsLongCurve() const;
    bool IsStartSection() const { return type == SectionType::Start; }
    bool IsFinishSection() const { return type == SectionType::Finish; }

    static std::optional<SectionType> ParseSectionType(std::string_view name);
    static std::optional<ObstacleType> ParseObstacleType(std::string_view name);
};

/// Which roadside details of one placed piece are shown.
class RoadChunkTrackValue {
public:
    struct Detail {
        bool isStaticGroup = true;
        std::string groupName;
        std::string name;

        void CopyProperties(const Detail& src) { *this = src; }
        std::string ToString() const;
    };

    RoadChunkTrackValue() = default;
    explicit RoadChunkTrackValue(std::shared_ptr<const RoadChunkData> chunkRecord) : chunk(std::move(chunkRecord)) {}

    std::shared_ptr<const RoadChunkData> chunk;
    std::vector<Detail> visibleDetails;

    /// Exact, case-sensitive look-ups; nullptr when none matches. Pointers are valid until the list changes.
    const Detail* GetVisibleDetailByGroup(std::string_view groupName) const;
    const Detail* GetVisibleDetailByName(std::string_view name) const;
    const Detail* GetVisibleDetailByGroupAndName(std::string_view groupName, std::string_view name) const;
    bool ExistsGroup(std::string_view groupName) const { return GetVisibleDetailByGroup(groupName) != nullptr; }
    bool ExistsGroupAndDetailIsNotEmpty(std::string_view groupName) const;
    void RemoveVisibleDetailByGroupName(std::string_view groupName);

    std::shared_ptr<RoadChunkTrackValue> Clone() const;
    std::string ToString() const;
};

/// One entry of a track's section list: the template and, per piece, its shown details. The chunk values are
/// shared with the placed chunks that show them.
class RoadSectionTrackValue {
public:
    RoadSectionTrackValue() = default;
    /// One fresh chunk value per piece of the template, holding the catalogue's record (null when none).
    explicit RoadSectionTrackValue(std::shared_ptr<const RoadSectionData> templateData);
    /// Holds the given chunk-value objects themselves, in a list of its own.
    RoadSectionTrackValue(std::shared_ptr<const RoadSectionData> templateData,
                          const std::vector<std::shared_ptr<RoadChunkTrackValue>>& values);

    std::shared_ptr<const RoadSectionData> data;
    std::vector<std::shared_ptr<RoadChunkTrackValue>> chunkValues;

    /// Same template, and a deep copy of every chunk value.
    RoadSectionTrackValue Clone() const;
};

/// The design record of one track. Its name is the name of the track's scene.
class RoadTrackData {
public:
    enum class RoadSectionGeneration : int { Fixed = 0, RandomFinite = 1, RandomInfinite = 2 };

    std::string name;  ///< The asset name: the track scene's name and the key of its best lap.
    std::shared_ptr<const WeatherData> weather;
    RoadSectionGeneration sectionGeneration = RoadSectionGeneration::Fixed;
    std::vector<RoadSectionTrackValue> fixedSections;
    std::vector<RoadSectionTrackValue> randomFiniteSections;
    int randomFiniteNumSections = 10;
    std::vector<RoadSectionTrackValue> randomInfiniteSections;
    int surfacesRandomSeed = 0;
    int elementsRandomSeed = 0;
    int linkablesRandomSeed = 0;

    /// The list that `sectionGeneration` selects; nullptr for a value outside the three.
    const std::vector<RoadSectionTrackValue>* GetSections() const;
    std::vector<RoadSectionTrackValue> GetSectionsCopy() const;
    const std::string& GetSceneName() const { return name; }
    /// Length of the fixed list from its last Start section on, Finish sections included; 0 for other lists.
    float GetLength() const;
};

}  // namespace sv
