/*
 * Checks the shipped track content, from the files up to whole tracks in a scene. The first tests
 * compare the sources with the baked bundle, look up the surface records and feed the reader
 * faulty JSON. The parameterised tests build a track through TrackBuilder and then inspect the
 * scene without drawing it: the course of the road, its colliders, the batches that draw it, and
 * what starts hidden. Of the two batching helpers, one finds the batch shared by a parent's
 * children and the other checks a list of such batches. The last test walks the tutorial's
 * description without building it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "TestSupport.h"
#include "TrackTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"
#include "track/AudiencePool.h"
#include "track/Obstacle.h"
#include "track/Pickups.h"
#include "track/RoadChunk.h"
#include "track/RoadColliders.h"
#include "track/RoadLayers.h"
#include "track/RoadSection.h"
#include "track/RoadSurface.h"
#include "track/RoadTrack.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"

namespace sv {
namespace {

/// The one static batch that draws every child of `parent`; nullptr, with a failure, where a child draws apart.
std::shared_ptr<StaticBatch> BatchOfChildren(Transform& parent, const std::string& where) {
    // A parent without children gives null with no failure recorded, so callers assert the result.
    // Children in differing batches are reported but do not stop the loop; the first child's batch
    // is what comes back.
    std::shared_ptr<StaticBatch> batch;
    for (Transform* t : parent.Children()) {
        const MeshRenderer* piece = t->gameObject().GetComponent<MeshRenderer>();
        if (!piece || !piece->Batch()) {
            ADD_FAILURE() << where << ": " << t->gameObject().name << " is drawn apart from the batch";
            return nullptr;
        }
        if (!batch) batch = piece->Batch();
        EXPECT_EQ(piece->Batch(), batch) << where << ": " << t->gameObject().name;
    }
    return batch;
}

/// The batches of `perSection` (each section's own, in the order of the sections, null where it has none) once
/// each, in that order, failing where one holds sections that do not follow one another or holds several and needs
/// 32-bit indices at a level.
std::vector<std::shared_ptr<StaticBatch>> BatchesOfConsecutiveSections(
    const std::vector<std::shared_ptr<StaticBatch>>& perSection, const std::string& what) {
    std::vector<std::shared_ptr<StaticBatch>> batches;
    std::map<const StaticBatch*, int> sections;
    std::shared_ptr<StaticBatch> last;
    for (std::size_t i = 0; i < perSection.size(); ++i) {
        const std::shared_ptr<StaticBatch>& batch = perSection[i];
        // A section with nothing to draw does not end a run, as last stays as it was: A, A, null,
        // A, B gives A and B without a failure, while A, B, A fails at the second A.
        if (!batch) continue;
        ++sections[batch.get()];
        if (batch == last) continue;
        EXPECT_EQ(std::find(batches.begin(), batches.end(), batch), batches.end())
            << what << ": section " << i << " draws from a batch of sections before another's";
        batches.push_back(batch);
        last = batch;
    }
    for (const std::shared_ptr<StaticBatch>& batch : batches) {
        // A batch of one section may be as large as that section needs. One that joins several
        // must keep every level within the reach of 16-bit indices.
        if (sections[batch.get()] < 2) continue;
        for (int k = 0; k < batch->LevelCount(); ++k) {
            EXPECT_LE(batch->LevelMesh(k)->VertexCount(), int(Mesh::kShortIndexLimit)) << what << ": level " << k;
        }
    }
    return batches;
}

// Loaded on the first call and shared by the later ones in this process; the content is const, so
// no test can change it for another. A failed load stays null, so callers assert before use.
std::shared_ptr<const TrackContent> Sources() {
    static std::shared_ptr<const TrackContent> content = TrackContent::LoadFolder(SORVANTA_SOURCE_DIR "/assets/tracks");
    return content;
}

TEST(TrackContentFiles, TheSourcesAndTheBakedBundleHoldTheSameTracks) {
    auto sources = Sources();
    ASSERT_TRUE(sources);
    auto baked = TrackContent::LoadBundle(SORVANTA_ASSET_DIR "/bundles/tracks.bundle");
    ASSERT_TRUE(baked);
    ASSERT_EQ(sources->tracks.size(), 16u);
    ASSERT_EQ(baked->tracks.size(), sources->tracks.size());
    for (std::size_t i = 0; i < sources->tracks.size(); ++i) {
        EXPECT_EQ(baked->tracks[i].data->name, sources->tracks[i].data->name);
    }
    EXPECT_TRUE(sources->FindTrack("TrackTutorial"));
}

TEST(TrackContentFiles, EverySurfaceHasARecordWithItsDriftBand) {
    auto content = Sources();
    ASSERT_TRUE(content);
    using T = RoadSurfaceData::SurfaceType;
    struct Band {
        T type;
        float minUnits, maxUnits, angle;
    };
    // The band is 6 units wide on each of these surfaces. It moves down from asphalt (30 to 36) to
    // snow (20 to 26), while the greatest skid angle grows from 40 to 50.
    for (Band b : {Band{T::Asphalt, 30, 36, 40}, Band{T::AsphaltWet, 26, 32, 45}, Band{T::Gravel, 22, 28, 48},
                   Band{T::Sand, 22, 28, 48}, Band{T::DryGrass, 22, 28, 48}, Band{T::Grass, 22, 28, 48},
                   Band{T::Snow, 20, 26, 50}}) {
        auto s = content->FindSurface(b.type);
        ASSERT_TRUE(s) << RoadSurfaceData::TypeName(b.type);
        EXPECT_FLOAT_EQ(s->minSkidUnits, b.minUnits);
        EXPECT_FLOAT_EQ(s->maxSkidUnits, b.maxUnits);
        EXPECT_FLOAT_EQ(s->maxSkidYawAngle, b.angle);
    }
}

TEST(TrackContentFiles, FaultsNameWhereTheyAreAndRejectTheContent) {
    TrackContent content;
    std::vector<std::string> faults;
    // Reading goes on past a fault, so one catalogue can show five: a second Straight, a section
    // mixing pieces of unlike length, an unknown section type, an unknown piece, and a prop whose
    // along is 2. Equal lengths within a section matter because RoadTrack counts each chunk as an
    // equal share of it.
    content.ReadCatalogue(nlohmann::json::parse(R"({
        "chunks": [{"type": "Straight", "length": 50, "width": 28, "angle": 0},
                   {"type": "CurveMid45Right", "length": 80, "width": 28, "angle": 45},
                   {"type": "Straight", "length": 40, "width": 28, "angle": 0}],
        "sections": [{"name": "Mixed", "type": "Curve", "chunks": ["CurveMid45Right", "Straight"]},
                     {"name": "Odd", "type": "Bend", "chunks": ["Nope"],
                      "props": [{"kind": "Cone", "along": 2}]}]
    })"),
                          faults);
    auto has = [&](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(text) != f.npos; });
    };
    EXPECT_TRUE(has("a second record of type Straight"));
    EXPECT_TRUE(has("section \"Mixed\": its pieces differ in length"));
    EXPECT_TRUE(has("unknown value \"Bend\""));
    EXPECT_TRUE(has("unknown piece \"Nope\""));
    EXPECT_TRUE(has("\"along\" is 2"));

    std::vector<std::string> trackFaults;
    auto track = content.ReadTrack(nlohmann::json::parse(R"({"name": "T", "environment": "Moon",
                                                            "sections": ["Mixed", "Missing"]})"),
                                   trackFaults);
    EXPECT_FALSE(track.has_value());
    // The faulty section Mixed is still known by name, so it adds no third fault here. The order
    // follows the reading: environment first, then sections.
    ASSERT_EQ(trackFaults.size(), 2u);
    EXPECT_NE(trackFaults[0].find("unknown environment \"Moon\""), std::string::npos);
    EXPECT_NE(trackFaults[1].find("unknown section \"Missing\""), std::string::npos);

    // Must be in place before the load, since it gathers the lines logged while it lives. The
    // reader passed in finds no file at all, and that must end in a null content and a logged
    // error.
    test::ExpectLoggedErrors errors;
    EXPECT_EQ(TrackContent::Load([](const std::string&) { return std::optional<std::string>(); }), nullptr);
    EXPECT_FALSE(errors.lines.empty());
}

/// Every shipped track, built into a scene without drawing.
class ShippedTrackTest : public ::testing::TestWithParam<const char*>, public test::SceneFixture {
protected:
    // The catalogue has to be current before the builder makes sections from it. Activation is
    // held while the track is put together and released in one go, then a frame runs before
    // Initialize hides the sections. A failed assertion here skips the test body, so the tests may
    // use the track without a null check.
    void SetUp() override {
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        content = Sources();
        ASSERT_TRUE(content);
        TrackCatalogue::SetCurrent(content->catalogue);
        description = content->FindTrack(GetParam());
        ASSERT_NE(description, nullptr);
        builder = std::make_unique<TrackBuilder>(*content, *description);
        engine.HoldActivation();
        track = &builder->Build();
        engine.ReleaseActivation();
        Frame();
        track->Initialize();
    }
    // Runs even when SetUp failed, so the catalogue set there never stays current for the next
    // test.
    void TearDown() override { TrackCatalogue::SetCurrent(nullptr); }

    /// Units of straight from the start of `first` on, until a curve or the end.
    float StraightFrom(std::size_t first) const {
        // Adds up across section borders and stops at the first curve, in the middle of a section
        // too, so a section that begins with a curve gives 0.
        float sum = 0.0f;
        for (std::size_t i = first; i < track->Sections().size(); ++i) {
            for (RoadChunk* c : track->Sections()[i]->GetAllChunks()) {
                if (!c->IsStraight()) return sum;
                sum += c->Length();
            }
        }
        return sum;
    }

    std::shared_ptr<const TrackContent> content;
    const TrackDescription* description = nullptr;
    std::unique_ptr<TrackBuilder> builder;
    RoadTrack* track = nullptr;
};

TEST_P(ShippedTrackTest, TheRoadRunsPointToPointFromTheOriginAndNeverNearsItself) {
    const auto& sections = track->Sections();
    EXPECT_GE(track->TrackDistance(), 2000.0f);
    EXPECT_LE(track->TrackDistance(), 3500.0f);
    // An index that runs to the end of the list means the section was not found. A missing start
    // is caught by the first assertion, since finish can be no greater than the size, and a
    // missing finish by the second.
    std::size_t start = 0, finish = 0;
    while (start < sections.size() && !sections[start]->value.data->IsStartSection()) ++start;
    while (finish < sections.size() && !sections[finish]->value.data->IsFinishSection()) ++finish;
    ASSERT_LT(start, finish);
    ASSERT_LT(finish, sections.size());
    RoadChunk* startChunk = sections[start]->GetFirstChunk();
    EXPECT_NEAR(glm::length(startChunk->GetStartWorldPosition()), 0.0f, 1e-3f);
    EXPECT_NEAR(startChunk->GetForwardAngleAtWorldPoint({}), 0.0f, 1e-3f);
    EXPECT_GE(StraightFrom(start), 160.0f);
    float runUp = 0.0f;
    for (std::size_t i = 0; i < start; ++i) runUp += sections[i]->length();
    EXPECT_GE(runUp, 40.0f);
    // The finish section's own length counts towards the 300 units.
    float afterFinish = 0.0f;
    for (std::size_t i = finish; i < sections.size(); ++i) afterFinish += sections[i]->length();
    EXPECT_GE(afterFinish, 300.0f);

    // Centre-line points more than 300 units apart along the road lie at least 200 apart, and all within 5000.
    std::vector<std::pair<glm::vec3, float>> line;
    float along = 0.0f;
    for (const Ref<RoadSection>& s : sections) {
        for (RoadChunk* c : s->GetAllChunks()) {
            // Ten points a chunk, without its end, which is the next chunk's first point: a chunk
            // of 80 units gives points at 0, 8, and so on up to 72.
            for (int k = 0; k < 10; ++k)
                line.push_back({c->GetWorldPointAtPercentage(k / 10.0f), along + c->Length() * k / 10.0f});
            along += c->Length();
            glm::vec3 end = c->GetEndWorldPosition();
            EXPECT_LT(std::max(std::abs(end.x), std::abs(end.z)), 5000.0f);
            EXPECT_NEAR(end.y, 0.0f, 1e-3f);
        }
    }
    float nearest = 1e9f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        for (std::size_t j = i + 1; j < line.size(); ++j) {
            // Points closer along the road than this are near one another by nature, so counting
            // them would fail on a plain straight. Each pair is looked at once, as j starts after
            // i.
            if (line[j].second - line[i].second > 300.0f)
                nearest = std::min(nearest, glm::length(line[j].first - line[i].first));
        }
    }
    EXPECT_GT(nearest, 200.0f);
}

TEST_P(ShippedTrackTest, BendsAreDrivableAndFollowedByEnoughStraight) {
    const auto& sections = track->Sections();
    // Zero means no bend yet, so the first bend is free of the rule on the straight before it.
    int lastBendSide = 0;
    float straightSinceBend = 1e9f;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        std::vector<RoadChunk*> chunks = sections[i]->GetAllChunks();
        const RoadSectionData& data = *sections[i]->value.data;
        if (!data.IsStraight()) {
            EXPECT_FALSE(chunks.front()->IsStraight()) << "a curve section starts with its curve";
        }
        for (RoadChunk* c : chunks) {
            EXPECT_TRUE(c->Width() == 28.0f || c->Width() == 36.0f);
            if (c->IsStraight()) {
                straightSinceBend += c->Length();
                continue;
            }
            EXPECT_EQ(std::abs(c->Angle()), 45);
            EXPECT_GE(c->Length(), 65.0f);
            EXPECT_LE(c->Length(), 100.0f);
            int side = c->Angle() > 0 ? 1 : -1;
            // Only a change of side needs the 100 units. Two right-hand curves may follow at once,
            // while right, 50 units of straight and then left fails.
            if (lastBendSide != 0 && side != lastBendSide) {
                EXPECT_GE(straightSinceBend, 100.0f) << "section " << i;
            }
            lastBendSide = side;
            straightSinceBend = 0.0f;
        }
        // The last check in this block takes 15 and 50 units off the straight and compares the
        // rest with 192, so the straight from the start of a jump section has to run for at least
        // 257 units.
        if (data.type == RoadSectionData::SectionType::Jump) {
            EXPECT_TRUE(data.spawnInNextSectionOnCrash);
            // 1.6 times a boosted top speed of 120 units per second, from the ramp on.
            EXPECT_GE(StraightFrom(i) - 0.3f * 50.0f - 50.0f, 1.6f * 120.0f);
        }
        EXPECT_EQ(data.showSignal, bool(data.signal));
    }
}

TEST_P(ShippedTrackTest, EveryPieceHasItsRoadVergeAndBothRails) {
    for (const Ref<RoadSection>& s : track->Sections()) {
        for (RoadChunk* c : s->GetAllChunks()) {
            int primary = 0, left = 0, right = 0;
            const RoadTerrainCollider* verge = nullptr;
            for (Transform* t : c->transform().Children()) {
                if (auto* surface = t->gameObject().GetComponent<RoadSurface>()) {
                    EXPECT_EQ(t->gameObject().Layer(), layers::kRoadSurface);
                    primary += !surface->isSecondarySurface;
                }
                if (auto* v = t->gameObject().GetComponent<RoadTerrainCollider>()) verge = v;
            }
            // Under a patch the base is the secondary surface: one primary under any point.
            EXPECT_EQ(primary, 1);
            ASSERT_NE(verge, nullptr);
            EXPECT_FLOAT_EQ(verge->width, c->Width() + 60.0f);
            Transform* rails = c->GetGroupByName("Rails", true);
            ASSERT_NE(rails, nullptr);
            // The side is read from x in the chunk's own space, so the heading of the road does
            // not matter. A side may have several walls, but not none.
            for (Transform* wall : rails->Children()) {
                auto* box = wall->gameObject().GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(wall->gameObject().GetComponent<RoadColliderGuardrail>());
                EXPECT_GE(box->Size().x, 4.0f);
                EXPECT_GE(box->Size().y, 10.0f);
                (c->transform().InverseTransformPoint(wall->Position()).x < 0 ? left : right) += 1;
            }
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
        }
    }
}

TEST_P(ShippedTrackTest, SectionEdgesDrawPieceByPieceFromBatchesOfSectionsWithLighterAndLighterBuildsWithinBounds) {
    int pieces = 0;
    int withTwoLevels = 0;
    std::vector<std::shared_ptr<StaticBatch>> perSection;
    for (const Ref<RoadSection>& s : track->Sections()) {
        Transform* edges = s->transform().Find("Edges");
        ASSERT_NE(edges, nullptr);
        // Members for the parts of each piece of road, all in one batch with the edges of the sections around,
        // whose far levels are lighter each than the one before and stay within its bounds.
        const std::string where = "section " + std::to_string(perSection.size());
        perSection.push_back(BatchOfChildren(*edges, where));
        ASSERT_TRUE(perSection.back()) << where;
        pieces += static_cast<int>(edges->Children().size());
        EXPECT_GT(edges->Children().size(), s->GetAllChunks().size()) << where;
    }
    int entries = 0;
    const std::vector<std::shared_ptr<StaticBatch>> batches = BatchesOfConsecutiveSections(perSection, "edges");
    for (std::size_t b = 0; b < batches.size(); ++b) {
        StaticBatch& batch = *batches[b];
        const std::string where = "batch " + std::to_string(b);
        entries += static_cast<int>(batch.Entries().size());
        for (int e = 0; e < static_cast<int>(batch.Entries().size()); ++e) {
            // Holds the range count of the last build seen, beginning with the full one at level
            // 0. Counts of 600, 200 and 80 with distances of 100 and 250 for the two far builds
            // pass; an equal count or distance fails.
            std::uint32_t lighter = batch.EntryRange(e, 0).count;
            float beyond = 0.0f;
            int levels = 0;
            for (int k = 1; k < batch.LevelCount(); ++k) {
                // A far distance of zero or less means the piece has no build at this level, so
                // the level is passed over and the next is compared with the last one that exists.
                if (batch.EntryFarDistance(e, k) <= 0.0f) continue;
                ++levels;
                EXPECT_LT(batch.EntryRange(e, k).count, lighter) << where << " level " << k;
                EXPECT_GT(batch.EntryFarDistance(e, k), beyond) << where << " level " << k;
                lighter = batch.EntryRange(e, k).count;
                beyond = batch.EntryFarDistance(e, k);
            }
            // Every piece reads lighter from far off, whatever its rail.
            EXPECT_GE(levels, 1) << where;
            if (levels == 2) ++withTwoLevels;
        }
        const Bounds& near = batch.CombinedMesh().GetBounds();
        for (int k = 1; k < batch.LevelCount(); ++k) {
            const Bounds& far = batch.LevelMesh(k)->GetBounds();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(far.Min()[axis], near.Min()[axis] - 1e-3f) << where << " level " << k;
                EXPECT_LE(far.Max()[axis], near.Max()[axis] + 1e-3f) << where << " level " << k;
            }
        }
    }
    // The batches are listed once each, so a piece in two of them, or in none, would upset the
    // sum.
    EXPECT_EQ(entries, pieces) << "each piece once, in one batch";
    // A run of sections in view draws its edges in a call or two a level, not a section at a time.
    EXPECT_LT(batches.size() * 2, perSection.size());
    // Beams and tyre stacks always have a stand-in from afar before the distant build; a concrete wall's four
    // faces only on its curves.
    if (builder->Environment().road.railKind != RailKind::ConcreteWall) {
        EXPECT_EQ(withTwoLevels, pieces);
    } else {
        EXPECT_GT(withTwoLevels, 0);
    }
}

TEST_P(ShippedTrackTest, SectionSceneryDrawsEachSideOfEachPieceFromBatchesOfSectionsLighterFromAfar) {
    int split = 0;
    int lighter = 0;
    const auto& sections = track->Sections();
    std::vector<std::shared_ptr<StaticBatch>> perSection(sections.size());
    // The links are found by section number, and their list may be shorter than the list of
    // sections; those past its end, or without scenery, keep a null batch.
    for (std::size_t i = 0; i < sections.size() && i < track->sectionsAndOthersLinks.size(); ++i) {
        for (const Ref<Transform>& link : track->sectionsAndOthersLinks[i].linkables) {
            Transform* scenery = link.Get();
            // The same list links other objects too, such as grandstands, so scenery is told by
            // its name.
            if (!scenery || !scenery->gameObject().name.starts_with("Scenery ")) continue;
            // At most one piece a side of each chunk, all members of one batch.
            ASSERT_FALSE(scenery->Children().empty()) << "section " << i;
            EXPECT_LE(scenery->Children().size(), 2 * sections[i]->GetAllChunks().size()) << "section " << i;
            perSection[i] = BatchOfChildren(*scenery, "section " + std::to_string(i));
            ASSERT_TRUE(perSection[i]) << "section " << i;
            // Each piece is culled by its own bounds, which for some of them leave out part of the section's.
            if (scenery->Children().size() > 1) {
                ++split;
                std::vector<Bounds> own;
                for (Transform* t : scenery->Children()) {
                    own.push_back(t->gameObject().GetComponent<MeshRenderer>()->WorldBounds());
                }
                Bounds whole = own.front();
                for (const Bounds& piece : own) whole.Encapsulate(piece);
                // Only the ground area counts, x times z: one piece covering less than nine tenths
                // of the section's is enough.
                const auto area = [](const Bounds& b) { return b.Size().x * b.Size().z; };
                EXPECT_TRUE(std::any_of(own.begin(), own.end(),
                                        [&](const Bounds& piece) { return area(piece) < 0.9f * area(whole); }))
                    << "section " << i;
            }
        }
    }
    const std::vector<std::shared_ptr<StaticBatch>> batches = BatchesOfConsecutiveSections(perSection, "scenery");
    const auto withScenery = std::count_if(perSection.begin(), perSection.end(), [](const auto& b) { return !!b; });
    EXPECT_LT(static_cast<long>(batches.size()), withScenery);
    // A piece with a lighter build draws it beyond its own distance, whatever the rest of the batch's; one with
    // lamps a lighter one still further off.
    int lighterStill = 0;
    for (const std::shared_ptr<StaticBatch>& batch : batches) {
        for (int e = 0; e < static_cast<int>(batch->Entries().size()); ++e) {
            // The level count is checked first, because a batch without far builds has no level 1
            // to ask about.
            if (batch->LevelCount() < 2 || batch->EntryFarDistance(e, 1) <= 0.0f) continue;
            EXPECT_LT(batch->EntryRange(e, 1).count, batch->EntryRange(e, 0).count);
            ++lighter;
            if (batch->LevelCount() < 3 || batch->EntryFarDistance(e, 2) <= 0.0f) continue;
            EXPECT_GT(batch->EntryFarDistance(e, 2), batch->EntryFarDistance(e, 1));
            EXPECT_LT(batch->EntryRange(e, 2).count, batch->EntryRange(e, 1).count);
            ++lighterStill;
        }
    }
    // Without a section in several pieces the check on their areas would never have run.
    EXPECT_GT(split, 0);
    // Buildings and lamps read lighter from afar; trees and rocks alone do not. Only lamps read lighter still.
    if (builder->Environment().lamps || !builder->Environment().buildingColors.empty()) {
        EXPECT_GT(lighter, 0);
    }
    // Holds both ways: with lamps at least one piece needs a second far build, without them none
    // may have one.
    EXPECT_EQ(lighterStill > 0, builder->Environment().lamps);
}

TEST_P(ShippedTrackTest, GrandstandsDrawInBlocksAlongTheirLengthFromTheSceneryBatch) {
    int stands = 0;
    for (const auto& links : track->sectionsAndOthersLinks) {
        for (const Ref<Transform>& link : links.linkables) {
            Transform* go = link.Get();
            if (!go || !go->gameObject().name.starts_with("Grandstands ")) continue;
            ++stands;
            const std::string where = go->gameObject().name;
            // Two stands, each in blocks along its length and its steps and roof, all drawn by the scenery's batch.
            ASSERT_GE(go->Children().size(), 6u) << where;
            ASSERT_TRUE(BatchOfChildren(*go, where)) << where;
            std::vector<Bounds> blocks;
            int lighter = 0;
            for (Transform* t : go->Children()) {
                blocks.push_back(t->gameObject().GetComponent<MeshRenderer>()->WorldBounds());
                const MeshRenderer& block = *t->gameObject().GetComponent<MeshRenderer>();
                const int entry = block.BatchEntries().front();
                if (block.Batch()->LevelCount() > 1 && block.Batch()->EntryFarDistance(entry, 1) > 0.0f) ++lighter;
            }
            Bounds whole = blocks.front();
            for (const Bounds& b : blocks) whole.Encapsulate(b);
            // Most blocks hold a short stretch of a stand, so that those behind the camera are culled.
            const float span = std::max(whole.Size().x, whole.Size().z);
            const auto shortOnes = std::count_if(blocks.begin(), blocks.end(), [&](const Bounds& b) {
                return std::max(b.Size().x, b.Size().z) < 0.5f * span;
            });
            // Two blocks may be as long as half of the whole span or longer; with the fewest
            // allowed, six, the other four must be shorter.
            EXPECT_GE(shortOnes, static_cast<long>(blocks.size()) - 2) << where;
            // The crowd's blocks read lighter from afar.
            EXPECT_GT(lighter, 0) << where;
        }
    }
    // Fails a track without grandstands, for which the loop above would check nothing.
    EXPECT_GE(stands, 1);
}

TEST_P(ShippedTrackTest, TheSkylineDrawsInSectorsOfItsRingFromOneBatch) {
    Transform* skyline = track->transform().Find("Skyline");
    ASSERT_NE(skyline, nullptr);
    ASSERT_GE(skyline->Children().size(), 8u);
    ASSERT_TRUE(BatchOfChildren(*skyline, "skyline"));
    Bounds ring = skyline->Children().front()->gameObject().GetComponent<MeshRenderer>()->WorldBounds();
    for (Transform* t : skyline->Children())
        ring.Encapsulate(t->gameObject().GetComponent<MeshRenderer>()->WorldBounds());
    // A view from the track takes in a few sectors: each covers a small part of the ring's ground.
    for (Transform* t : skyline->Children()) {
        // An arc's box is larger than the arc itself, so with eight sectors one box can take more
        // than an eighth of the ring's; the limit is a quarter.
        const Bounds sector = t->gameObject().GetComponent<MeshRenderer>()->WorldBounds();
        EXPECT_LT(sector.Size().x * sector.Size().z, 0.25f * ring.Size().x * ring.Size().z) << t->gameObject().name;
    }
}

TEST_P(ShippedTrackTest, ObstaclesKeepToTheirLanesOnStraightsAndOutOfFirstPieces) {
    for (const Ref<RoadSection>& s : track->Sections()) {
        const RoadSectionData& data = *s->value.data;
        // True takes in inactive objects, which is needed as Initialize has hidden every section.
        for (RoadColliderObstacle* obstacle : s->gameObject().GetComponentsInChildren<RoadColliderObstacle>(true)) {
            EXPECT_EQ(data.type, RoadSectionData::SectionType::Obstacle);
            EXPECT_TRUE(data.spawnInNextSectionOnCrash);
            glm::vec3 p = obstacle->transform().Position();
            RoadChunk* first = s->GetFirstChunk();
            RoadChunk* piece = nullptr;
            for (RoadChunk* c : s->GetAllChunks()) {
                // The chunk is found by the distance along its own z axis. At a joint two chunks
                // match and the later one is kept.
                glm::vec3 local = c->transform().InverseTransformPoint(p);
                if (local.z >= 0.0f && local.z <= c->Length()) piece = c;
            }
            ASSERT_NE(piece, nullptr);
            EXPECT_NE(piece, first);
            EXPECT_TRUE(piece->IsStraight());
            auto* box = obstacle->GetComponent<BoxCollider>();
            // Half of the box as a share of the road's width: 7 units on a road of 28 gives 0.125.
            // Centred at 0.2 across, such an obstacle takes 0.075 to 0.325 and passes.
            float half = box->Size().x * 0.5f / piece->Width();
            float lane = piece->GetPerpendicularPercentageAtWorldPoint(p);
            bool left = lane < 0.5f;
            // Left obstacles must end by 0.4 and right ones begin no earlier than 0.6, so a fifth
            // of the road, 5.6 of 28 units, stays open in the middle. The 0.01 leaves a little
            // room at the road's edges.
            EXPECT_GE(lane - half, left ? -0.01f : 0.6f);
            EXPECT_LE(lane + half, left ? 0.4f : 1.01f);
        }
    }
}

TEST_P(ShippedTrackTest, TheFinishSpansTheRoadWithItsCamerasAndEverythingStartsHidden) {
    auto finishes = track->gameObject().GetComponentsInChildren<RoadColliderFinish>(true);
    ASSERT_EQ(finishes.size(), 1u);
    RoadColliderFinish& finish = *finishes.front();
    auto* box = finish.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FLOAT_EQ(box->Size().z, 20.0f);
    EXPECT_GT(box->Size().x, 28.0f);
    EXPECT_TRUE(finish.cameraTightVictoryLeft && finish.cameraTightVictoryRight);
    EXPECT_FALSE(finish.cameraRandomLeft.empty());
    EXPECT_FALSE(finish.cameraRandomRight.empty());
    EXPECT_FALSE(finish.cameraTightVictoryLeft->IsEnabled());
    // Initialising keeps everything hidden until the road shows it.
    for (const Ref<RoadSection>& s : track->Sections()) EXPECT_FALSE(s->gameObject().ActiveSelf());
    for (Transform* t : track->otherLinkablesContainer->Children()) EXPECT_FALSE(t->gameObject().ActiveSelf());
    // Renderer collection ignores the hidden sections' own flags.
    std::size_t collected = 0;
    // The sum must come out at more than two renderers a section on average, though the sections
    // are all hidden at this point.
    for (const auto& entry : track->SectionsRenderers()) collected += entry.renderers.size();
    EXPECT_GT(collected, 2 * track->Sections().size());
}

TEST_P(ShippedTrackTest, RoadsideLampsHaveAGlowThatTheWeatherSwitches) {
    auto lamps = track->gameObject().GetComponentsInChildren<RoadLamp>(true);
    // Compared as a string_view because the parameter is a char pointer, and comparing pointers
    // would compare addresses.
    const bool lit = std::string_view(GetParam()) == "TrackNeonHarbour";  // the one environment here with lamps
    // Checks both ways, lamps where they belong and none elsewhere; on the other tracks the loop
    // then has nothing to do.
    EXPECT_EQ(!lamps.empty(), lit);
    for (RoadLamp* lamp : lamps) {
        ASSERT_EQ(lamp->objetsToEnableInDarkness.size(), 2u) << "the lamps' glow and their light on the road";
        for (const Ref<Transform>& ref : lamp->objetsToEnableInDarkness) {
            Transform* glow = ref.Get();
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->Parent(), &lamp->transform());
            auto* renderer = glow->gameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_FALSE(renderer->castShadows);
        }
    }
}

TEST_P(ShippedTrackTest, TheSectionsRoadsDrawFromOneBatchEachCulledOnItsOwn) {
    // What is in view draws in a call or two, where a call for each section's road cost the driver as much as some
    // 150 triangles.
    std::vector<const MeshRenderer*> roads;
    for (const MeshRenderer* renderer : track->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->gameObject().name == "Road") roads.push_back(renderer);
    }
    // One road renderer a section. As an assertion it also keeps front() from being called on an
    // empty list when no road is found.
    ASSERT_EQ(roads.size(), track->Sections().size());
    const std::shared_ptr<StaticBatch> batch = roads.front()->Batch();
    ASSERT_TRUE(batch);
    const Bounds whole = batch->CombinedMesh().GetBounds();
    for (const MeshRenderer* road : roads) {
        EXPECT_EQ(road->Batch(), batch) << road->transform().Parent()->gameObject().name;
        EXPECT_EQ(road->BatchEntries().size(), 1u);
        // Its own bounds cull it, not the whole road's.
        const Bounds own = road->WorldBounds();
        EXPECT_LT(own.Size().x * own.Size().z, 0.9f * whole.Size().x * whole.Size().z);
    }
}

TEST_P(ShippedTrackTest, LitSurfacesWithoutAPictureDrawWithoutSamplingOne) {
    // Sampling the white default changes no pixel of a vertex-coloured surface, but costs the rasteriser a sample at
    // every pixel and a plane of texture coordinates in every triangle; a picture drawn without sampling is lost.
    const std::shared_ptr<Shader> lit = Shader::Find("Standard");
    int plain = 0;
    int pictured = 0;
    for (const MeshRenderer* renderer : track->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        for (const std::shared_ptr<Material>& material : renderer->sharedMaterials) {
            // Empty material slots and other shaders are left out: the rule is checked for the
            // Standard shader only.
            if (!material || material->GetShader() != lit) continue;
            const bool hasPicture = material->MainTexture() != nullptr;
            EXPECT_NE(material->DrawsUntextured(), hasPicture) << renderer->gameObject().name;
            ++(hasPicture ? pictured : plain);
        }
    }
    // Both kinds have to occur, or one half of the rule went unchecked.
    EXPECT_GT(plain, 0);
    EXPECT_GT(pictured, 0);
}

TEST_P(ShippedTrackTest, FloatingPickUpsOfAKindDrawFromOneMesh) {
    // Coins, money, wrenches and boost crates are alike within their kind: a mesh on the GPU for each of them held
    // the same vertices many times over.
    std::map<std::string, std::set<const Mesh*>> meshes;
    std::map<std::string, int> pickups;
    // An assertion that fails inside the lambda returns from the lambda only, so that pick-up
    // stays uncounted and the rest are still looked at.
    auto count = [&](const char* kind, const Component& pickup) {
        const MeshFilter* filter = pickup.GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh) << kind;
        EXPECT_GT(filter->sharedMesh->VertexCount(), 0) << kind;
        // The set holds addresses: two pick-ups with equal but separate meshes make two members,
        // and the check at the end fails.
        meshes[kind].insert(filter->sharedMesh.get());
        ++pickups[kind];
    };
    for (const Coin* coin : track->gameObject().GetComponentsInChildren<Coin>(true)) {
        // Coins on the floor are left out and need not share the mesh.
        if (!coin->isFloorCoin) count("coin", *coin);
    }
    for (const RoadColliderMoney* money : track->gameObject().GetComponentsInChildren<RoadColliderMoney>(true)) {
        count("money", *money);
    }
    for (const RepairWrench* wrench : track->gameObject().GetComponentsInChildren<RepairWrench>(true)) {
        count("wrench", *wrench);
    }
    for (const BoostCrate* crate : track->gameObject().GetComponentsInChildren<BoostCrate>(true)) {
        count("boost crate", *crate);
    }
    // A kind the track does not have never enters the map, so its absence is no failure.
    for (const auto& [kind, shared] : meshes) EXPECT_EQ(shared.size(), 1u) << pickups[kind] << " " << kind;
}

// Four of the 16 tracks are built. A name that the content does not know fails in SetUp on the
// null description.
INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackTest,
                         ::testing::Values("TrackTutorial", "TrackSunCoast", "TrackRedCanyon", "TrackNeonHarbour"));

TEST(TutorialTrack, FirstCurveJustAfterATenthAndALongStraightAfterThreeQuarters) {
    auto content = Sources();
    ASSERT_TRUE(content);
    const TrackDescription* tutorial = content->FindTrack("TrackTutorial");
    ASSERT_NE(tutorial, nullptr);
    // There is no fixture here to clear it, so the test does so itself, before the later assertion
    // that could return early.
    TrackCatalogue::SetCurrent(content->catalogue);
    // A value of -1 marks a place not found yet. If no curve turns up, it makes the fraction
    // negative and the lower limit fails.
    float distance = 0.0f, total = 0.0f, firstCurve = -1.0f, longStraightStart = -1.0f;
    bool started = false;
    float straightRun = 0.0f, straightStart = 0.0f;
    // Adds up lengths from the description alone. Sections before the start are skipped and the
    // walk ends ahead of the finish section, so distance 0 is the start line and the total is the
    // race distance.
    for (const RoadSectionTrackValue& v : tutorial->data->fixedSections) {
        if (v.data->IsFinishSection()) break;
        if (v.data->IsStartSection()) started = true;
        if (!started) continue;
        for (auto type : v.data->chunks) {
            auto chunk = content->catalogue->GetChunkByType(type);
            if (chunk->angle != 0) {
                if (firstCurve < 0) firstCurve = distance;
                straightRun = 0.0f;
            } else {
                // A run of zero means that a new straight begins here, either after a curve or at
                // the start line.
                if (straightRun == 0.0f) straightStart = distance;
                straightRun += static_cast<float>(chunk->length);
                // Takes the first straight that reaches 300 units and begins beyond 1150. Six
                // pieces of 50 from 1700 on set it at the sixth, with 1700 kept as the start, not
                // the place where the length was reached.
                if (straightRun >= 300.0f && longStraightStart < 0 && straightStart > 0.5f * 2300.0f) {
                    longStraightStart = straightStart;
                }
            }
            distance += static_cast<float>(chunk->length);
        }
    }
    total = distance;
    TrackCatalogue::SetCurrent(nullptr);
    // For a race of 2300 units the first curve would have to begin between 230 and 299, and the
    // long straight between 1702 and 1840.
    EXPECT_GT(firstCurve / total, 0.10f);
    EXPECT_LT(firstCurve / total, 0.13f);
    ASSERT_GT(longStraightStart, 0.0f);
    EXPECT_GT(longStraightStart / total, 0.74f);
    EXPECT_LT(longStraightStart / total, 0.8f);
}

}  // namespace
}  // namespace sv
