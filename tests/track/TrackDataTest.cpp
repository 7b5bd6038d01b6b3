/*
 * Exercises the track data model from the bottom up: section templates built from piece types,
 * per-track values wrapped around those templates, detail lookups, and the choice of section list
 * on a track. Tests using the fixture resolve piece types through a catalogue that lives as long
 * as the test, and templates made by MakeSection feed the track values and the track. The last
 * test uses no fixture and checks conversions between enums and names.
 */
#include <gtest/gtest.h>

#include "TrackTestSupport.h"

namespace sv {
namespace {

using test::ChunkType;
using test::MakeSection;
using test::SectionType;

// GoogleTest builds a new fixture object for each TEST_F, so the catalogue is set up before the
// body runs and torn down after it.
class TrackDataTest : public ::testing::Test {
protected:
    test::ScopedCatalogue catalogue;
};

TEST_F(TrackDataTest, SectionTemplateSumsCatalogueLengthsAndClassifiesPieces) {
    auto empty = MakeSection("Empty", SectionType::Straight, {});
    EXPECT_EQ(empty->GetLength(), 0);
    // With no pieces there is nothing to disqualify the section, so an empty template counts as
    // straight.
    EXPECT_TRUE(empty->IsStraight());
    EXPECT_FALSE(empty->ContainsShortCurve() || empty->ContainsMidCurve() || empty->ContainsLongCurve());

    auto mixed = MakeSection("Mixed", SectionType::Curve,
                             {ChunkType::Straight, ChunkType::CurveShort45Right, ChunkType::CurveLong45Left,
                              ChunkType::CurveMid45Right /* no record */});
    // The mid curve has no catalogue record and adds 0 to the length, giving 130.
    EXPECT_EQ(mixed->GetLength(), 10 + 40 + 80);
    // The 45 right and 45 left turns cancel, and the piece without a record adds no angle.
    EXPECT_EQ(mixed->GetAngleResult(), 0);
    EXPECT_FALSE(mixed->IsStraight());
    EXPECT_TRUE(mixed->ContainsShortCurve());
    // Classification goes by piece type, so the mid curve is found even though it has no record.
    EXPECT_TRUE(mixed->ContainsMidCurve());
    EXPECT_TRUE(mixed->ContainsLongCurve());

    auto straights = MakeSection("Straights", SectionType::Straight, {ChunkType::Straight, ChunkType::StraightWide});
    EXPECT_TRUE(straights->IsStraight());
}

TEST_F(TrackDataTest, LongWideStraightIsNotAStraightTemplateThoughItsRecordHasNoAngle) {
    auto section = MakeSection("LongWide", SectionType::Straight, {ChunkType::StraightLongWide});
    // The template check and the record check disagree for this type, so one can't replace the
    // other.
    EXPECT_FALSE(section->IsStraight());
    RoadChunkData record;
    record.type = ChunkType::StraightLongWide;
    EXPECT_TRUE(record.IsStraight());
    EXPECT_FALSE(RoadChunkData::IsStraight(ChunkType::CrossStraight));
}

TEST_F(TrackDataTest, TrackValueForTemplateHoldsCatalogueRecordsAndClonesDeeply) {
    auto section = MakeSection("S", SectionType::Curve, {ChunkType::CurveShort45Right, ChunkType::CurveMid45Right});
    RoadSectionTrackValue value(section);
    ASSERT_EQ(value.chunkValues.size(), 2u);
    ASSERT_TRUE(value.chunkValues[0]->chunk);
    EXPECT_EQ(value.chunkValues[0]->chunk->length, 40);
    // A type without a record still gets its own entry, keeping indexes aligned with the template,
    // but its chunk pointer is null and must be tested before use.
    EXPECT_EQ(value.chunkValues[1]->chunk, nullptr);

    value.chunkValues[0]->visibleDetails.push_back({true, "Posts", "Lamp"});
    // Passing existing chunk values shares the same objects, whereas Clone below makes new ones
    // and keeps only the template shared.
    RoadSectionTrackValue sharing(section, value.chunkValues);
    EXPECT_EQ(sharing.chunkValues[0], value.chunkValues[0]);
    RoadSectionTrackValue clone = value.Clone();
    EXPECT_EQ(clone.data, section);
    ASSERT_NE(clone.chunkValues[0], value.chunkValues[0]);
    clone.chunkValues[0]->visibleDetails[0].name = "Changed";
    EXPECT_EQ(value.chunkValues[0]->visibleDetails[0].name, "Lamp");
}

TEST_F(TrackDataTest, VisibleDetailLookupsAreExactAndPrint) {
    RoadChunkTrackValue value;
    value.visibleDetails = {{true, "Posts", "Lamp"}, {false, "Trees", ""}, {true, "Posts", "Sign"}};
    EXPECT_EQ(value.GetVisibleDetailByGroup("Posts")->name, "Lamp");
    EXPECT_EQ(value.GetVisibleDetailByGroup("posts"), nullptr);
    // The result points into the vector itself, so erasing or adding details can invalidate it.
    EXPECT_EQ(value.GetVisibleDetailByGroupAndName("Posts", "Sign"), &value.visibleDetails[2]);
    EXPECT_TRUE(value.ExistsGroup("Trees"));
    EXPECT_FALSE(value.ExistsGroupAndDetailIsNotEmpty("Trees"));
    EXPECT_EQ(value.ToString(), "Posts (Static) - Lamp\nTrees (Dynamic) - \nPosts (Static) - Sign\n");
    // Only the first match goes: Lamp is removed, leaving Trees and then Sign at index 1.
    value.RemoveVisibleDetailByGroupName("Posts");
    ASSERT_EQ(value.visibleDetails.size(), 2u);
    EXPECT_EQ(value.visibleDetails[1].name, "Sign");
}

TEST_F(TrackDataTest, TrackLengthCountsFromStartThroughFinishWhileRaceListSelectionFollowsGeneration) {
    // Templates of lengths 10, 50, 40, 30, 20 from Straight pieces of 10.
    auto of = [](std::string name, SectionType type, int pieces) {
        return RoadSectionTrackValue(
            MakeSection(std::move(name), type, std::vector<ChunkType>(pieces, ChunkType::Straight)));
    };
    RoadTrackData track;
    track.fixedSections = {of("A", SectionType::Straight, 1), of("B", SectionType::Start, 5),
                           of("C", SectionType::Curve, 4), of("D", SectionType::Finish, 3),
                           of("E", SectionType::Straight, 2)};
    EXPECT_FLOAT_EQ(track.GetLength(), 140.0f);
    EXPECT_EQ(track.GetSections(), &track.fixedSections);

    track.sectionGeneration = RoadTrackData::RoadSectionGeneration::RandomInfinite;
    EXPECT_EQ(track.GetSections(), &track.randomInfiniteSections);
    // Length follows the selected list, and the random infinite list is still empty here.
    EXPECT_FLOAT_EQ(track.GetLength(), 0.0f);
    // A generation value with no matching list yields a null pointer, which GetSectionsCopy turns
    // into an empty copy.
    track.sectionGeneration = static_cast<RoadTrackData::RoadSectionGeneration>(7);
    EXPECT_EQ(track.GetSections(), nullptr);
    EXPECT_TRUE(track.GetSectionsCopy().empty());
}

// Plain TEST keeps the fixture's catalogue out, which the final angle check relies on: a 45 degree
// curve reports 0 without its record.
TEST(TrackDataNames, ChunkAndSectionTypesRoundTripThroughTheirNames) {
    for (int value : {0, 12, 22, 41, 62, 72}) {
        auto type = static_cast<ChunkType>(value);
        EXPECT_EQ(RoadChunkData::ParseType(RoadChunkData::TypeName(type)), type);
    }
    // An unknown name gives an empty optional, not a default type.
    EXPECT_FALSE(RoadChunkData::ParseType("Bend").has_value());
    EXPECT_EQ(RoadSectionData::ParseSectionType("Finish"), SectionType::Finish);
    EXPECT_EQ(RoadSectionData::ParseObstacleType("FirstRightThenLeft"),
              RoadSectionData::ObstacleType::FirstRightThenLeft);
    EXPECT_EQ(RoadChunkData::GetAngle(ChunkType::CurveShort45Right), 0);  // no catalogue installed
}

}  // namespace
}  // namespace sv
