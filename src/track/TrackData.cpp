/*
 * Answers questions about road pieces, section templates and whole tracks, and turns their names
 * into enum values. Lengths and angles are not stored in a template: they are summed from the
 * records in TrackCatalogue::Current() on each call, so they follow whichever catalogue is
 * installed at that moment. A section value built from a template instead looks its records up
 * once, in its constructor, so the catalogue has to be installed before such values are made.
 */
#include "track/TrackData.h"

#include <algorithm>
#include <array>
#include <utility>

#include "track/TrackCatalogue.h"

namespace sv {

namespace {

using ChunkType = RoadChunkData::ChunkType;

// Matches by number, so the lists in the curve tests below must change together with the values of
// ChunkType.
bool IsOneOf(ChunkType type, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), static_cast<int>(type)) != values.end();
}

// The size is written out: one entry too many fails to compile, while one too few leaves a zeroed
// entry, which reads as Straight with an empty name and would make ParseName accept an empty
// string.
constexpr std::array<std::pair<ChunkType, std::string_view>, 21> kChunkTypeNames{{
    {ChunkType::Straight, "Straight"},
    {ChunkType::CurveShort45Left, "CurveShort45Left"},
    {ChunkType::CurveMid45Left, "CurveMid45Left"},
    {ChunkType::CurveLong45Left, "CurveLong45Left"},
    {ChunkType::CurveShort45Right, "CurveShort45Right"},
    {ChunkType::CurveMid45Right, "CurveMid45Right"},
    {ChunkType::CurveLong45Right, "CurveLong45Right"},
    {ChunkType::CrossStraight, "CrossStraight"},
    {ChunkType::CrossLeft, "CrossLeft"},
    {ChunkType::CrossRight, "CrossRight"},
    {ChunkType::StraightWide, "StraightWide"},
    {ChunkType::StraightLongWide, "StraightLongWide"},
    {ChunkType::CurveShortWide45Left, "CurveShortWide45Left"},
    {ChunkType::CurveMidWide45Left, "CurveMidWide45Left"},
    {ChunkType::CurveLongWide45Left, "CurveLongWide45Left"},
    {ChunkType::CurveShortWide45Right, "CurveShortWide45Right"},
    {ChunkType::CurveMidWide45Right, "CurveMidWide45Right"},
    {ChunkType::CurveLongWide45Right, "CurveLongWide45Right"},
    {ChunkType::CrossWideStraight, "CrossWideStraight"},
    {ChunkType::CrossWideLeft, "CrossWideLeft"},
    {ChunkType::CrossWideRight, "CrossWideRight"},
}};

using SectionType = RoadSectionData::SectionType;
constexpr std::array<std::pair<SectionType, std::string_view>, 9> kSectionTypeNames{{
    {SectionType::Straight, "Straight"},
    {SectionType::Start, "Start"},
    {SectionType::Finish, "Finish"},
    {SectionType::Obstacle, "Obstacle"},
    {SectionType::Narrowing, "Narrowing"},
    {SectionType::Jump, "Jump"},
    {SectionType::Curve, "Curve"},
    {SectionType::Twist, "Twist"},
    {SectionType::Cross, "Cross"},
}};

using ObstacleType = RoadSectionData::ObstacleType;
constexpr std::array<std::pair<ObstacleType, std::string_view>, 6> kObstacleTypeNames{{
    {ObstacleType::None, "None"},
    {ObstacleType::Left, "Left"},
    {ObstacleType::Right, "Right"},
    {ObstacleType::Both, "Both"},
    {ObstacleType::FirstLeftThenRight, "FirstLeftThenRight"},
    {ObstacleType::FirstRightThenLeft, "FirstRightThenLeft"},
}};

// Exact, case-sensitive match. An unknown name gives nullopt rather than a default, because the
// value 0 is a real entry in these tables (Straight, None).
template <class E, std::size_t N>
std::optional<E> ParseName(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [value, text] : table) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace

// --- RoadChunkData ---

bool RoadChunkData::IsShortCurve(ChunkType type) {
    // In the curve numbers the last digit is the curve's size (0 short, 1 mid, 2 long) and the
    // tens give side and width: 1 left, 2 right, 5 wide left, 6 wide right. 61 is thus a wide mid
    // curve to the right.
    return IsOneOf(type, {10, 20, 50, 60});
}
bool RoadChunkData::IsMidCurve(ChunkType type) {
    return IsOneOf(type, {11, 21, 51, 61});
}
bool RoadChunkData::IsLongCurve(ChunkType type) {
    return IsOneOf(type, {12, 22, 52, 62});
}
bool RoadChunkData::IsStraight(ChunkType type) {
    return type == ChunkType::Straight || type == ChunkType::StraightWide;
}

// A type without a record counts as 0 degrees, which a caller cannot tell from a piece that does
// not turn.
int RoadChunkData::GetAngle(ChunkType type) {
    auto record = TrackCatalogue::Current().GetChunkByType(type);
    return record ? record->angle : 0;
}

// The view points at a string literal, so it stays valid; it is empty for a number outside the
// table.
std::string_view RoadChunkData::TypeName(ChunkType type) {
    for (const auto& [value, text] : kChunkTypeNames) {
        if (value == type) return text;
    }
    return {};
}

std::optional<RoadChunkData::ChunkType> RoadChunkData::ParseType(std::string_view name) {
    return ParseName(kChunkTypeNames, name);
}

// --- RoadSectionData ---

int RoadSectionData::GetLength() const {
    const TrackCatalogue& catalogue = TrackCatalogue::Current();
    int sum = 0;
    for (ChunkType type : chunks) {
        // Pieces without a record add nothing, so with an empty catalogue each section measures 0.
        if (auto record = catalogue.GetChunkByType(type)) sum += record->length;
    }
    return sum;
}

// Left turns are negative and cancel right ones: records of 45, 45 and -45 degrees give 45. A
// result of 0 therefore does not mean that the section has no curves.
int RoadSectionData::GetAngleResult() const {
    int sum = 0;
    for (ChunkType type : chunks) sum += RoadChunkData::GetAngle(type);
    return sum;
}

// True for a section without pieces, since all_of accepts an empty range; the Contains tests below
// give false for it.
bool RoadSectionData::IsStraight() const {
    return std::all_of(chunks.begin(), chunks.end(), [](ChunkType t) { return RoadChunkData::IsStraight(t); });
}

bool RoadSectionData::ContainsShortCurve() const {
    return std::any_of(chunks.begin(), chunks.end(), [](ChunkType t) { return RoadChunkData::IsShortCurve(t); });
}
bool RoadSectionData::ContainsMidCurve() const {
    return std::any_of(chunks.begin(), chunks.end(), [](ChunkType t) { return RoadChunkData::IsMidCurve(t); });
}
bool RoadSectionData::ContainsLongCurve() const {
    return std::any_of(chunks.begin(), chunks.end(), [](ChunkType t) { return RoadChunkData::IsLongCurve(t); });
}

std::optional<RoadSectionData::SectionType> RoadSectionData::ParseSectionType(std::string_view name) {
    return ParseName(kSectionTypeNames, name);
}
std::optional<RoadSectionData::ObstacleType> RoadSectionData::ParseObstacleType(std::string_view name) {
    return ParseName(kObstacleTypeNames, name);
}

// --- RoadChunkTrackValue ---

std::string RoadChunkTrackValue::Detail::ToString() const {
    return groupName + (isStaticGroup ? " (Static) - " : " (Dynamic) - ") + name;
}

// The first match wins. The pointer leads into visibleDetails, so adding or removing details can
// invalidate it.
const RoadChunkTrackValue::Detail* RoadChunkTrackValue::GetVisibleDetailByGroup(std::string_view groupName) const {
    for (const Detail& d : visibleDetails) {
        if (d.groupName == groupName) return &d;
    }
    return nullptr;
}

const RoadChunkTrackValue::Detail* RoadChunkTrackValue::GetVisibleDetailByName(std::string_view detailName) const {
    for (const Detail& d : visibleDetails) {
        if (d.name == detailName) return &d;
    }
    return nullptr;
}

// Both names must match on the same entry, so this can find a later detail of a group where
// GetVisibleDetailByGroup stops at the first.
const RoadChunkTrackValue::Detail* RoadChunkTrackValue::GetVisibleDetailByGroupAndName(
    std::string_view groupName, std::string_view detailName) const {
    for (const Detail& d : visibleDetails) {
        if (d.name == detailName && d.groupName == groupName) return &d;
    }
    return nullptr;
}

// Judges by the group's first entry alone: if that one has an empty name the answer is false,
// whatever entries of the group follow.
bool RoadChunkTrackValue::ExistsGroupAndDetailIsNotEmpty(std::string_view groupName) const {
    const Detail* d = GetVisibleDetailByGroup(groupName);
    return d && !d->name.empty();
}

// Erases only the first entry of the group; a second one stays and becomes the one that the group
// lookup finds.
void RoadChunkTrackValue::RemoveVisibleDetailByGroupName(std::string_view groupName) {
    auto it = std::find_if(visibleDetails.begin(), visibleDetails.end(),
                           [&](const Detail& d) { return d.groupName == groupName; });
    if (it != visibleDetails.end()) visibleDetails.erase(it);
}

// The details are copied, so editing them on the copy leaves the original alone; the catalogue
// record is shared by both.
std::shared_ptr<RoadChunkTrackValue> RoadChunkTrackValue::Clone() const {
    auto copy = std::make_shared<RoadChunkTrackValue>(chunk);
    copy->visibleDetails = visibleDetails;
    return copy;
}

std::string RoadChunkTrackValue::ToString() const {
    std::string text;
    for (const Detail& d : visibleDetails) text += d.ToString() + "\n";
    return text;
}

// --- RoadSectionTrackValue ---

RoadSectionTrackValue::RoadSectionTrackValue(std::shared_ptr<const RoadSectionData> templateData)
    : data(std::move(templateData)) {
    if (!data) return;
    const TrackCatalogue& catalogue = TrackCatalogue::Current();
    // A type that the catalogue lacks still gets a value, with a null chunk, so that
    // chunkValues[i] keeps describing data->chunks[i].
    for (ChunkType type : data->chunks) {
        chunkValues.push_back(std::make_shared<RoadChunkTrackValue>(catalogue.GetChunkByType(type)));
    }
}

// Copies the pointers, not what they point at: the pieces stay shared with the caller's list.
// Clone() gives a section pieces of its own.
RoadSectionTrackValue::RoadSectionTrackValue(std::shared_ptr<const RoadSectionData> templateData,
                                             const std::vector<std::shared_ptr<RoadChunkTrackValue>>& values)
    : data(std::move(templateData)), chunkValues(values) {}

RoadSectionTrackValue RoadSectionTrackValue::Clone() const {
    RoadSectionTrackValue copy;
    copy.data = data;
    // Null entries are carried over to keep the positions in step with the template's pieces.
    for (const auto& value : chunkValues) copy.chunkValues.push_back(value ? value->Clone() : nullptr);
    return copy;
}

// --- RoadTrackData ---

const std::vector<RoadSectionTrackValue>* RoadTrackData::GetSections() const {
    switch (sectionGeneration) {
        case RoadSectionGeneration::Fixed: return &fixedSections;
        case RoadSectionGeneration::RandomFinite: return &randomFiniteSections;
        case RoadSectionGeneration::RandomInfinite: return &randomInfiniteSections;
    }
    // Reached only when the stored number is none of the three enumerators; callers have to test
    // for null.
    return nullptr;
}

std::vector<RoadSectionTrackValue> RoadTrackData::GetSectionsCopy() const {
    const auto* sections = GetSections();
    return sections ? *sections : std::vector<RoadSectionTrackValue>{};
}

// Length from the start of the last Start section to the end of the list, including whatever
// follows the finish. The randomly generated kinds give 0.
float RoadTrackData::GetLength() const {
    if (sectionGeneration != RoadSectionGeneration::Fixed) return 0.0f;
    float length = 0.0f;
    for (const RoadSectionTrackValue& value : fixedSections) {
        if (!value.data) continue;
        // Drops the run-up by starting the sum again. Sections of 100, 50 (Start) and 200 units
        // give 250: the 100 is discarded, then 50 and 200 are added. Without a Start section the
        // whole list counts.
        if (value.data->IsStartSection()) length = 0.0f;
        length += static_cast<float>(value.data->GetLength());
    }
    return length;
}

}  // namespace sv
