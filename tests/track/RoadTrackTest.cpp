/*
 * Checks a RoadTrack built from short lists of sections: how it measures race progress, lays
 * chunks end to end around the start line, shows and hides sections with their linked scenery, and
 * sets the scene's point light count from the weather. The tests describe sections with Entry and
 * pass them to Build, which fills the track data, makes the section objects, initialises the track
 * and returns it. Expected distances rest on the test catalogue, where a Straight is 10 units
 * long.
 */
#include <gtest/gtest.h>

#include "TrackTestSupport.h"
#include "engine/math/Quaternions.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"
#include "track/WeatherData.h"
#include "visuals/lights/CarLightSystem.h"

namespace sv {
namespace {

using test::ChunkType;
using test::MakeSection;
using test::SectionType;

class RoadTrackTest : public ::testing::Test, public test::SceneFixture {
protected:
    RoadSectionTrackValue Entry(std::string name, SectionType type, std::vector<ChunkType> chunks) {
        return RoadSectionTrackValue(MakeSection(std::move(name), type, std::move(chunks)));
    }

    // The order of the calls matters: the data must be in place before the sections are made from
    // it, and Initialize comes last because it hides the sections that exist by then. So a test
    // starts with its sections hidden. The track belongs to its GameObject; the caller gets only a
    // reference.
    RoadTrack& Build(std::vector<RoadSectionTrackValue> sections, std::shared_ptr<WeatherData> weather = nullptr) {
        auto data = std::make_shared<RoadTrackData>();
        data->name = "TestTrack";
        data->fixedSections = std::move(sections);
        data->weather = std::move(weather);
        GameObject& root = GameObject::Create("Track");
        RoadTrack& track = root.AddComponent<RoadTrack>();
        track.data = data;
        track.InstantiateSections(true);
        track.Initialize();
        return track;
    }

    test::ScopedCatalogue catalogue;
};

const std::vector<ChunkType> kStraight10{ChunkType::Straight};
// The number in the name is the length in units: six chunks of 10 make 60. Parentheses pick the
// constructor that takes a count and a value.
const std::vector<ChunkType> kStraight60(6, ChunkType::Straight);
const std::vector<ChunkType> kStraight30(3, ChunkType::Straight);

TEST_F(RoadTrackTest, RaceDistanceAndProgressCountEachChunkAsAnEqualShare) {
    RoadTrack& track =
        Build({Entry("RunUp", SectionType::Straight, kStraight10), Entry("Start", SectionType::Start, kStraight60),
               Entry("Curve", SectionType::Curve, {ChunkType::StraightWide, ChunkType::StraightWide}),
               Entry("Finish", SectionType::Finish, kStraight30), Entry("After", SectionType::Straight, kStraight10)});
    EXPECT_FLOAT_EQ(track.TrackDistance(), 100.0f);
    // Section 2 starts 60 units after the start line and is 40 long; a quarter into its second of
    // two chunks is (1 + 0.25) / 2 of it, or 25 units, so (60 + 25) / 100.
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(2, 1, 0.25f), 0.85f);
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(1, 0, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(3, 0, 0.0f), 1.0f);
    // The run-up starts at -10, so 0.9 of its single chunk is -1 unit, or -0.01 of the race.
    // Progress is not clamped there, whereas section numbers outside the list give exactly 0.
    EXPECT_LT(track.GetTrackPercentage(0, 0, 0.9f), 0.0f);
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(5, 0, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(-1, 0, 0.5f), 0.0f);
}

TEST_F(RoadTrackTest, ProgressUsesTheTemplatesChunkCountNotTheChunkLengths) {
    // The curve section has chunks of 10 and 40 units. Going by length, a quarter of the second
    // would be 10 + 10 = 20 units in, or 80 / 110; by equal shares it is 31.25 units in, or 91.25
    // / 110, which is what counts.
    RoadTrack& track = Build({Entry("Start", SectionType::Start, kStraight60),
                              Entry("Curve", SectionType::Curve, {ChunkType::Straight, ChunkType::CurveShort45Right}),
                              Entry("Finish", SectionType::Finish, kStraight30)});
    // 60 + 50 = 110; 25 % of the second of two chunks is (0.25 + 1) / 2 of the section's 50.
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(1, 1, 0.25f), (60.0f + 50.0f * 1.25f / 2.0f) / 110.0f);
    // The track cannot know this local type, so the one-argument form must work with whatever has
    // these three members.
    struct Location {
        int section;
        int chunk;
        float percentage;
    };
    EXPECT_FLOAT_EQ(track.GetTrackPercentage(Location{1, 0, 0.0f}), 60.0f / 110.0f);
}

TEST_F(RoadTrackTest, EmptyTrackAndFinishBeforeStartGiveZero) {
    RoadTrack& empty = Build({});
    EXPECT_FLOAT_EQ(empty.GetTrackPercentage(0, 0, 0.5f), 0.0f);
    RoadTrack& backwards =
        Build({Entry("Finish", SectionType::Finish, kStraight30), Entry("Start", SectionType::Start, kStraight60)});
    // With the finish ahead of the start there is no race distance, and the progress must come out
    // as 0 instead of a division by it.
    EXPECT_FLOAT_EQ(backwards.TrackDistance(), 0.0f);
    EXPECT_FLOAT_EQ(backwards.GetTrackPercentage(1, 0, 0.5f), 0.0f);
}

TEST_F(RoadTrackTest, SectionsChainEndToEndWithTheStartLineAtTheOriginFacingForward) {
    // The run-up bends 45 degrees, so the track cannot simply be laid out from the origin: the
    // first section has to be placed so that the start section lands there facing forward.
    RoadTrack& track = Build({Entry("RunUp", SectionType::Straight, {ChunkType::CurveLong45Left, ChunkType::Straight}),
                              Entry("Start", SectionType::Start, kStraight60),
                              Entry("Curve", SectionType::Curve, {ChunkType::CurveShort45Right, ChunkType::Straight}),
                              Entry("Finish", SectionType::Finish, kStraight30)});
    const auto& sections = track.Sections();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[2]->gameObject().name, "Section 2");
    EXPECT_FLOAT_EQ(sections[0]->distanceFromStartLine, -90.0f);
    EXPECT_FLOAT_EQ(sections[1]->distanceFromStartLine, 0.0f);
    EXPECT_FLOAT_EQ(sections[2]->distanceFromStartLine, 60.0f);
    EXPECT_FLOAT_EQ(sections[3]->distanceFromStartLine, 110.0f);

    RoadChunk* start = sections[1]->GetFirstChunk();
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(glm::length(start->GetStartWorldPosition()), 0.0f, 1e-3f);
    EXPECT_NEAR(start->GetForwardAngleAtWorldPoint({}), 0.0f, 1e-3f);

    // Every chunk starts where the one before ends, with the same heading, across sections too.
    RoadChunk* chunk = sections[0]->GetFirstChunk();
    int count = 1;
    // At a section's last chunk GetNextChunk goes on to the first chunk of the following section,
    // and at the end of the track it gives null, so one loop walks all 13 chunks.
    for (RoadChunk* next = chunk->section->GetNextChunk(*chunk); next; next = next->section->GetNextChunk(*next)) {
        EXPECT_NEAR(glm::length(next->GetStartWorldPosition() - chunk->GetEndWorldPosition()), 0.0f, 1e-3f);
        EXPECT_NEAR(roadmath::AngleSigned(next->GetForwardAngleAtWorldPoint(next->GetStartWorldPosition()) -
                                          chunk->GetEndForwardAngle()),
                    0.0f, 1e-3f);
        chunk = next;
        ++count;
    }
    EXPECT_EQ(count, 2 + 6 + 2 + 3);
    EXPECT_EQ(sections[3]->GetLastChunk(), chunk);
    EXPECT_EQ(sections[1]->GetNextChunk(*chunk), nullptr);  // not one of its chunks
    EXPECT_EQ(sections[0]->previousSection.Get(), nullptr);
    EXPECT_EQ(sections[1]->previousSection.Get(), sections[0].Get());
}

TEST_F(RoadTrackTest, ShowingAnIntervalActivatesItsSectionsAndTheirLinkedScenery) {
    std::vector<RoadSectionTrackValue> entries;
    entries.push_back(Entry("Start", SectionType::Start, kStraight10));
    for (int i = 0; i < 5; ++i) entries.push_back(Entry("S", SectionType::Straight, kStraight10));
    RoadTrack& track = Build(entries);
    GameObject& terrain = GameObject::Create("Terrain", &track.transform());
    GameObject& others = GameObject::Create("Others", &track.transform());
    // Build ran Initialize before these containers were set, so their children are left to
    // ShowSectionsInterval to hide or show.
    track.terrainChunksContainer = terrain.transform();
    track.otherLinkablesContainer = others.transform();
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 6; ++i) {
        pieces.push_back(&GameObject::Create("Piece", &terrain.transform()));
        track.sectionsAndTerrainsLinks.push_back({i, {pieces.back()->transform()}});
    }
    GameObject& unlinked = GameObject::Create("Unlinked", &others.transform());
    GameObject& tree = GameObject::Create("Tree", &others.transform());
    // One entry a section, found by position: entry 3 ties the tree to section 3, which lies
    // inside the shown interval.
    track.sectionsAndOthersLinks.resize(6);
    track.sectionsAndOthersLinks[3].linkables.push_back(tree.transform());

    // The second argument is no inclusive end: 2 and 3 must show sections 2, 3 and 4.
    track.ShowSectionsInterval(2, 3);
    for (int i = 0; i < 6; ++i) {
        bool shown = i >= 2 && i <= 4;
        EXPECT_EQ(track.Sections()[static_cast<std::size_t>(i)]->gameObject().ActiveSelf(), shown) << i;
        EXPECT_EQ(pieces[static_cast<std::size_t>(i)]->ActiveSelf(), shown) << i;
    }
    EXPECT_TRUE(tree.ActiveSelf());
    EXPECT_FALSE(unlinked.ActiveSelf());
    track.ShowAllSections();
    EXPECT_TRUE(track.Sections()[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(track.Sections()[5]->gameObject().ActiveSelf());
}

TEST_F(RoadTrackTest, InitializeHidesEverythingOnce) {
    RoadTrack& track = Build({Entry("Start", SectionType::Start, kStraight10)});
    // Build has initialised the track once and hidden its section; had the second call hidden it
    // again, the section would be inactive at the end.
    track.ShowAllSections();
    track.Initialize();  // second call: nothing
    EXPECT_TRUE(track.Sections()[0]->gameObject().ActiveSelf());
}

TEST_F(RoadTrackTest, TheRaceSceneSaysWhetherAPointLightCanShineInItByTheTracksWeather) {
    // Only the local car's headlights are real lights, and they come on only where the weather turns headlamps on:
    // the scene the weather goes to keeps that for the race's whole length.
    using CarLight = WeatherData::CarLight;
    struct Case {
        const char* race;
        bool hasWeather;
        CarLight carLight;
        bool raindrops;
        int pointLights;
    };
    constexpr int kHeadLights = CarLightSystem::kHeadLightPointLights;
    const Case cases[] = {{"by day, no weather", false, CarLight::None, false, 0},
                          {"by day", true, CarLight::None, false, 0},
                          {"at dusk, lamps glowing", true, CarLight::PositionLights, false, 0},
                          {"at night", true, CarLight::HeadLights, false, kHeadLights},
                          {"in the rain", true, CarLight::HeadLights, true, kHeadLights}};
    Scene& scene = *engine.Scenes().GetActiveScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        // Stays null in the first case, which the track must treat like weather without headlamps:
        // no point lights.
        std::shared_ptr<WeatherData> weather;
        if (c.hasWeather) {
            weather = std::make_shared<WeatherData>();
            weather->carLight = c.carLight;
            weather->enableRaindropsPostPro = c.raindrops;
        }
        scene.renderSettings.pointLights = c.pointLights == 0 ? 2 : 0;  // the opposite, to see it set
        RoadTrack& track = Build({Entry("Start", SectionType::Start, kStraight10)}, weather);
        EXPECT_EQ(scene.renderSettings.pointLights, c.pointLights);
        GameObject::DestroyImmediate(track.gameObject());
    }
}

}  // namespace
}  // namespace sv
