/*
 * Builds small scenes and checks four pieces of track behaviour in them: the start-light sequence,
 * the skidmark ring and its mesh, timed effect copies, and which sections and signs the road
 * shows. The fixtures assemble objects in code, and the tests then drive them by raising an event,
 * calling the component directly or stepping frames. Timed results are read just before and just
 * after the moment they change. The lights, effect groups and tracks are created inactive, filled
 * in and only then activated, so activation finds them complete. Lamp and renderer states are
 * turned into strings with one character per box or section, so a mismatch shows where it lies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TrackTestSupport.h"
#include "core/EventManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "track/EffectsGroup.h"
#include "track/Road.h"
#include "track/RoadSemaphore.h"
#include "track/RoadSkidmarks.h"
#include "track/RoadTrack.h"

namespace sv {
namespace {

// --- Start lights ---

class StartLightsTest : public ::testing::Test, public test::SceneFixture {
protected:
    // Runs before the test body, so the event manager is already in the scene when a gantry is
    // activated and when the countdown event is raised.
    void SetUp() override { GameObject::Create("EventManager").AddComponent<EventManager>(); }

    // Returns an active gantry with the given number of boxes, each with three lamp objects of its
    // own. Zero boxes is a valid request and leaves the list empty.
    RoadSemaphore& Gantry(int boxes) {
        GameObject& gantry = GameObject::Create("Gantry", nullptr, false);
        RoadSemaphore& semaphore = gantry.AddComponent<RoadSemaphore>();
        for (int i = 0; i < boxes; ++i) {
            GameObject& box = GameObject::Create("Box", &gantry.transform());
            auto& lights = box.AddComponent<RoadSemaphoreBox>();
            lights.lightRed = GameObject::Create("Red", &box.transform()).transform();
            lights.lightYellow = GameObject::Create("Yellow", &box.transform()).transform();
            lights.lightGreen = GameObject::Create("Green", &box.transform()).transform();
            semaphore.boxes.emplace_back(lights);
        }
        // Activation comes last, after the loop has filled the box list and each box's lamps.
        gantry.SetActive(true);
        return semaphore;
    }

    /// "R", "Y", "G" or "-" for each box.
    static std::string Lamps(const RoadSemaphore& semaphore) {
        std::string lit;
        for (const Ref<RoadSemaphoreBox>& box : semaphore.boxes) {
            bool r = box->lightRed->gameObject().ActiveSelf();
            bool y = box->lightYellow->gameObject().ActiveSelf();
            bool g = box->lightGreen->gameObject().ActiveSelf();
            // A letter means that lamp alone is lit. Two or more lit lamps in a box give "?",
            // which no test expects, so a yellow that comes on while red stays lit fails.
            lit += r && !y && !g ? "R" : y && !r && !g ? "Y" : g && !r && !y ? "G" : !r && !y && !g ? "-" : "?";
        }
        return lit;
    }

    // Steps whole frames, taking one frame as one default fixed step. Adding 0.5 before the cast
    // rounds to the nearest count, since a quotient landing just under a whole number would
    // otherwise lose a frame.
    void RunSeconds(float seconds) {
        int frames = static_cast<int>(seconds / Engine::kDefaultFixedStep + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
};

TEST_F(StartLightsTest, RedAfterThreeSecondsYellowAfterFourGreenAfterFiveAndStaysGreen) {
    RoadSemaphore& gantry = Gantry(2);
    Frame();
    // Nothing in Gantry switches the lamps off, so this also checks that they are dark before any
    // countdown.
    EXPECT_EQ(Lamps(gantry), "--");
    EventManager::Raise(&EventManager::onGameRaceCountdownStarted);
    // The checks fall at 2.9, 3.1, 4.1, 5.1 and 8.1 seconds after the event. The tenth of a second
    // to either side keeps them off the exact frame of a change.
    RunSeconds(2.9f);
    EXPECT_EQ(Lamps(gantry), "--");
    RunSeconds(0.2f);
    EXPECT_EQ(Lamps(gantry), "RR");
    RunSeconds(1.0f);
    EXPECT_EQ(Lamps(gantry), "YY");
    RunSeconds(1.0f);
    EXPECT_EQ(Lamps(gantry), "GG");
    RunSeconds(3.0f);
    EXPECT_EQ(Lamps(gantry), "GG");
}

TEST_F(StartLightsTest, ADisabledGantryIsNotListeningAndPauseHoldsTheSequence) {
    RoadSemaphore& off = Gantry(1);
    RoadSemaphore& on = Gantry(1);
    Gantry(0);  // no boxes: runs without effect
    // Disabled before the event is raised, so this gantry must miss the countdown altogether and
    // still be dark at the end.
    off.SetEnabled(false);
    Frame();
    EventManager::Raise(&EventManager::onGameRaceCountdownStarted);
    RunSeconds(1.0f);
    // One second has counted so far. If the five paused seconds counted too, the total would be
    // six and the lamp would already be green at the next check.
    Time::SetTimeScale(0.0f);
    RunSeconds(5.0f);
    EXPECT_EQ(Lamps(on), "-");
    Time::SetTimeScale(1.0f);
    // Scaled time is now 1.0 + 2.1 = 3.1 seconds, just past red. The three seconds after that make
    // 6.1, past green.
    RunSeconds(2.1f);
    EXPECT_EQ(Lamps(on), "R");
    RunSeconds(3.0f);
    EXPECT_EQ(Lamps(on), "G");
    EXPECT_EQ(Lamps(off), "-");
}

// --- Skidmarks ---

class SkidmarksTest : public ::testing::Test, public test::SceneFixture {
protected:
    RoadSkidmarks& Marks() {
        RoadSkidmarks& marks = GameObject::Create("Skidmarks").AddComponent<RoadSkidmarks>();
        // The macro must expand to a string literal, because it is joined to "/shaders" at compile
        // time. The path is set before Initialize so that it already applies to shaders loaded
        // there.
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        marks.Initialize();
        return marks;
    }
    const glm::vec3 up{0, 1, 0};
};

TEST_F(SkidmarksTest, IntensityIsClampedAndANegativeOneAddsNothing) {
    RoadSkidmarks& marks = Marks();
    // The last argument is the index of the trail's previous mark, and -1 starts a new trail. A
    // rejected mark also returns -1 and leaves the ring index where it was.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, up, -0.1f, 0.3f, -1), -1);
    EXPECT_EQ(marks.markIndex(), 0);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, up, 3.0f, 0.3f, -1), 0);
    // An intensity of 3.0 is cut to 1.0 and stored as 255; unclamped it would scale to 765.
    EXPECT_EQ(marks.Mark(0).Intensity, 255);
    EXPECT_FLOAT_EQ(marks.Mark(0).Pos.y, RoadSkidmarks::GROUND_OFFSET);
}

TEST_F(SkidmarksTest, TheSecondMarkDrawsOneQuadWhoseFirstEdgeComesFromItsDirection) {
    RoadSkidmarks& marks = Marks();
    int first = marks.AddSkidMark({0, 0, 0}, up, 1.0f, 0.4f, -1);
    EXPECT_FALSE(marks.meshUpdated());  // a trail's first mark draws nothing
    int second = marks.AddSkidMark({0, 0, 2}, up, 0.5f, 0.4f, first);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(marks.meshUpdated());
    // Driving along +z on flat ground, the left end lies toward -x.
    EXPECT_NEAR(marks.Mark(1).Posl.x, -0.2f, 1e-5f);
    // Mark 0 had no direction when it was laid, so its ends are set once the second mark supplies
    // one. With a width of 0.4 each end lies 0.2 from the centre.
    EXPECT_NEAR(marks.Mark(0).Posl.x, -0.2f, 1e-5f);
    EXPECT_NEAR(marks.Mark(0).Posr.x, 0.2f, 1e-5f);
    marks.UploadMesh();
    const auto& v = marks.marksMesh()->Vertices();
    // The mesh holds the whole ring, 16 slots of 4 vertices, however few marks are laid. Slot n
    // owns vertices 4n to 4n + 3, so slot 1 begins at vertex 4.
    ASSERT_EQ(v.size(), 64u);
    EXPECT_NEAR(v[4].x, -0.2f, 1e-5f);  // the quad of slot 1 starts at mark 0's left end
    EXPECT_NEAR(v[6].z, 2.0f, 1e-5f);
    // Half intensity is 127.5 out of 255 and is stored as 127, so the fraction is dropped, not
    // rounded up.
    EXPECT_NEAR(marks.marksMesh()->Colors()[6].w, 127.0f / 255.0f, 1e-5f);
}

TEST_F(SkidmarksTest, ClosePointsMergeFromSlotOneOnAndTheRingWraps) {
    RoadSkidmarks& marks = Marks();
    int a = marks.AddSkidMark({0, 0, 0}, up, 1.0f, 0.3f, -1);
    // This step and the next are both 0.1 long. Only the previous mark's slot differs, so the
    // distance cannot explain why one adds a mark and the other merges.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.1f}, up, 1.0f, 0.3f, a), 1);  // slot 0 never merges
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.2f}, up, 1.0f, 0.3f, 1), 1);  // merged into slot 1
    int last = 1;
    // Fourteen marks a full unit apart are too far from each other to merge, so they fill slots 2
    // to 15, the last of the ring.
    for (int i = 0; i < 14; ++i) last = marks.AddSkidMark({0, 0, 1.0f + i}, up, 1.0f, 0.3f, last);
    EXPECT_EQ(last, 15);
    int wrapped = marks.AddSkidMark({0, 0, 30.0f}, up, 1.0f, 0.3f, last);
    EXPECT_EQ(wrapped, 0);
    marks.UploadMesh();
    // The wrapped mark reuses slot 0, whose quad is vertices 0 to 3. Vertex 2 lies at the new
    // mark's end, hence z = 30.
    EXPECT_NEAR(marks.marksMesh()->Vertices()[2].z, 30.0f, 1e-4f);
}

// --- Effect groups ---

class EffectsGroupTest : public ::testing::Test, public test::SceneFixture {
protected:
    int Copies(const EffectsGroup& group) {
        int n = 0;
        // Counts direct children by name, adding each comparison as 0 or 1. The source object has
        // no parent, so it is never counted itself.
        for (Transform* child : group.transform().Children()) n += child->gameObject().name == "Spark";
        return n;
    }
    // Here loops counts the repeats after the first copy: 1 gives two copies in all, and 0 repeats
    // until the group is stopped. The delay is the time in seconds between copies.
    EffectsGroup& Group(int loops, float delay) {
        spark = &GameObject::Create("Spark", nullptr, false);
        GameObject& go = GameObject::Create("Effects", nullptr, false);
        EffectsGroup& group = go.AddComponent<EffectsGroup>();
        group.effects.push_back({spark->transform(), 0.0f, loops, delay});
        go.SetActive(true);
        return group;
    }
    void RunSeconds(float seconds) {
        int frames = static_cast<int>(seconds / Engine::kDefaultFixedStep + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
    GameObject* spark = nullptr;
};

TEST_F(EffectsGroupTest, OneLoopMakesACopyAtOnceAndAnotherASecondLater) {
    EffectsGroup& group = Group(1, 1.0f);
    group.Play(false);
    // No frame has run yet, so the first copy must be made inside Play itself.
    EXPECT_EQ(Copies(group), 1);
    RunSeconds(0.9f);
    EXPECT_EQ(Copies(group), 1);
    RunSeconds(0.2f);
    EXPECT_EQ(Copies(group), 2);
    RunSeconds(3.0f);
    EXPECT_EQ(Copies(group), 2);
}

TEST_F(EffectsGroupTest, EndlessLoopsStopWithTheGroupAndAForcedPlayStartsOver) {
    EffectsGroup& group = Group(0, 0.5f);
    group.Play(false);
    group.Play(false);  // already playing: nothing
    // Copies are due at 0, 0.5 and 1.0 seconds, which makes three. A second Play that restarted
    // the group or ran beside the first would leave more.
    RunSeconds(1.05f);
    EXPECT_EQ(Copies(group), 3);
    group.Stop();
    EXPECT_FALSE(group.IsPlaying());
    RunSeconds(2.0f);
    EXPECT_EQ(Copies(group), 3);
    // Stop leaves the three existing copies in place, so the forced start adds its immediate copy
    // as the fourth.
    group.Play(true);
    EXPECT_EQ(Copies(group), 4);
}

TEST_F(EffectsGroupTest, AutoPlayStopsAndDestroysAfterItsDelaysUnlessPlayedAgain) {
    spark = &GameObject::Create("Spark", nullptr, false);
    GameObject& go = GameObject::Create("Effects", nullptr, false);
    EffectsGroup& group = go.AddComponent<EffectsGroup>();
    group.autoPlay = true;
    group.stopAfterDelay = 0.5f;
    group.destroyAfterDelay = 1.0f;
    // The group destroys its own object during this test, after which the plain references dangle.
    // The Ref reads as null then, so the last check goes through it.
    Ref<GameObject> object = go;
    go.SetActive(true);
    Frame();
    EXPECT_TRUE(group.IsPlaying());
    RunSeconds(0.6f);
    EXPECT_FALSE(group.IsPlaying());
    // About 1.2 seconds have passed since activation. The object is gone by now, so the one-second
    // delay runs from the start of play; counted from the stop at 0.5 it would end at 1.5.
    RunSeconds(0.6f);
    EXPECT_EQ(object.Get(), nullptr);
}

// --- Road: culling window and signs ---

class RoadCullingTest : public ::testing::Test, public test::SceneFixture {
protected:
    /// Ten sections of five 10-long straights each; each section draws one renderer of its own.
    RoadTrack& BuildTrack(int sections, const std::function<void(RoadTrack&)>& beforeInitialize = {}) {
        std::vector<RoadSectionTrackValue> entries;
        for (int i = 0; i < sections; ++i) {
            auto data = test::MakeSection("S", i == 0 ? test::SectionType::Start : test::SectionType::Straight,
                                          std::vector<test::ChunkType>(5, test::ChunkType::Straight));
            // Only sections 3 and 4 carry a sign, which the sign test relies on.
            data->showSignal = i == 3 || i == 4;
            entries.emplace_back(data);
        }
        auto trackData = std::make_shared<RoadTrackData>();
        trackData->fixedSections = entries;
        GameObject& root = GameObject::Create("Track", nullptr, false);
        RoadTrack& track = root.AddComponent<RoadTrack>();
        track.data = trackData;
        track.InstantiateSections(true);
        // Gives each section a renderer before Initialize, so that the track has one to list for
        // it.
        for (const Ref<RoadSection>& section : track.Sections()) {
            GameObject& drawn = GameObject::Create("Drawn", &section->transform());
            drawn.AddComponent<MeshRenderer>();
            drawn.AddComponent<MeshFilter>();
        }
        // Lets a test add to the track once its sections exist but before it is activated and
        // initialised.
        if (beforeInitialize) beforeInitialize(track);
        root.SetActive(true);
        track.Initialize();
        GameObject& roadObject = GameObject::Create("Road");
        road = &roadObject.AddComponent<Road>();
        road->SetTrack(track);
        return track;
    }
    test::ScopedCatalogue catalogue;
    Road* road = nullptr;
};

// One character per section, judged by the first renderer in its entry: "#" enabled, "." disabled,
// "x" when there is none or it has been destroyed.
std::string Drawn(const RoadTrack& track) {
    std::string drawn;
    for (const auto& entry : track.SectionsRenderers()) {
        Renderer* r = entry.renderers.empty() ? nullptr : entry.renderers.front().Get();
        drawn += !r ? "x" : r->IsEnabled() ? "#" : ".";
    }
    return drawn;
}

TEST_F(RoadCullingTest, TheWindowReachesOneAndAHalfFarClipsAheadAndTwoSectionsBehind) {
    RoadTrack& track = BuildTrack(14);
    EXPECT_EQ(Drawn(track), "##############");
    road->UpdateCullingWindow(*track.Sections()[7]->GetFirstChunk(), 100.0f);
    // Sections are 50 long, so section 7 starts at 350. One and a half far clips reach 500, the
    // start of section 10, and drawing runs one section further, to 11. Two sections behind gives
    // 5.
    EXPECT_EQ(Drawn(track), ".....#######..");
    // From the same section, a nearer far clip draws less, and the first one again as much as before.
    road->UpdateCullingWindow(*track.Sections()[7]->GetFirstChunk(), 50.0f);
    // Now 75 units reach 425, inside section 8, so drawing ends with section 9.
    EXPECT_EQ(Drawn(track), ".....#####....");
    road->UpdateCullingWindow(*track.Sections()[7]->GetFirstChunk(), 100.0f);
    EXPECT_EQ(Drawn(track), ".....#######..");
    road->UpdateCullingWindow(*track.Sections()[0]->GetFirstChunk(), 100.0f);
    EXPECT_EQ(Drawn(track), "#####.........");
    // A renderer destroyed since it was collected is skipped.
    GameObject::DestroyImmediate(track.SectionsRenderers()[3].renderers.front()->gameObject());
    // Section 3 was inside the previous window, so this call has to switch it off and meets the
    // dead reference. The new window would run from 10 to 16 and is cut at 13, the last section.
    road->UpdateCullingWindow(*track.Sections()[12]->GetFirstChunk(), 100.0f);
    EXPECT_EQ(Drawn(track), "...x......####");
}

TEST_F(RoadCullingTest, IntervalShowsActivateSectionsEndExcludedAndRenderersEndIncluded) {
    RoadTrack& track = BuildTrack(7);
    track.ShowSectionsInterval(2, 3);
    std::string active;
    for (const Ref<RoadSection>& s : track.Sections()) active += s->gameObject().ActiveSelf() ? "#" : ".";
    EXPECT_EQ(active, "..###..");
    // The same arguments now cover 2 to 5 instead of 2 to 4. Section 5's object is inactive from
    // the call above, yet its renderer reads as enabled: the two states are separate.
    track.ShowSectionsIntervalRenderers(2, 3);
    EXPECT_EQ(Drawn(track), "..####.");
}

TEST_F(RoadCullingTest, MovingWindowsDrawExactlyTheRenderersOfTheSectionsInsideSharedOnesIncluded) {
    // Ground pieces shared by neighbouring sections, as terrain linked to two sections is: piece k belongs to
    // sections k and k + 1, and one piece to sections 2 and 9 far apart.
    constexpr int kSections = 12;
    std::vector<std::vector<int>> owners;
    for (int k = 0; k + 1 < kSections; ++k) owners.push_back({k, k + 1});
    owners.push_back({2, 9});
    std::vector<Renderer*> pieces;
    RoadTrack& track = BuildTrack(kSections, [&](RoadTrack& t) {
        t.terrainChunksContainer = GameObject::Create("Terrain", &t.transform()).transform();
        // One link entry per section must exist before the loop below indexes them by section
        // number.
        t.sectionsAndTerrainsLinks.resize(kSections);
        for (std::size_t k = 0; k < owners.size(); ++k) {
            GameObject& piece = GameObject::Create("Piece", t.terrainChunksContainer.Get());
            pieces.push_back(&piece.AddComponent<MeshRenderer>());
            piece.AddComponent<MeshFilter>();
            for (int section : owners[k]) {
                t.sectionsAndTerrainsLinks[static_cast<std::size_t>(section)].linkables.emplace_back(piece.transform());
            }
        }
    });
    // Works out the right answer from scratch, with both ends of the window included. For start -2
    // and length 4 the window ends at section 2: sections 0 to 2 are drawn, with pieces 0, 1 and 2
    // and the last one, which section 2 shares with 9.
    auto expected = [&](int start, int length) {
        std::string own;
        std::string shared;
        for (int i = 0; i < kSections; ++i) own += i >= start && i <= start + length ? "#" : ".";
        for (const std::vector<int>& sections : owners) {
            bool inside =
                std::any_of(sections.begin(), sections.end(), [&](int i) { return i >= start && i <= start + length; });
            shared += inside ? "#" : ".";
        }
        return own + "|" + shared;
    };
    // Each call also checks that the track's own enabled flags agree with the renderers' real
    // state, since the two could drift apart over a series of windows.
    auto drawn = [&] {
        std::string shared;
        for (Renderer* r : pieces) shared += r->IsEnabled() ? "#" : ".";
        std::string flags;
        for (const auto& entry : track.SectionsRenderers()) flags += entry.isEnabled ? "#" : ".";
        EXPECT_EQ(flags, Drawn(track));
        return Drawn(track) + "|" + shared;
    };
    // Forward a section at a time, a jump ahead, the same window twice, a jump back to the start, windows hanging
    // over either end, one that holds every section and one that lies wholly past the end.
    const std::pair<int, int> windows[] = {{-2, 4}, {-1, 4}, {0, 4},  {1, 4}, {2, 4},   {7, 3},  {7, 3}, {8, 2},
                                           {-2, 3}, {9, 5},  {10, 1}, {3, 0}, {-5, 30}, {20, 3}, {4, 5}};
    // The windows run on one track without a reset, so each starts from what the last one left and
    // their order matters. From 7 + 3 to 8 + 2 section 7 goes dark, but the piece it shares with 8
    // must stay lit.
    for (auto [start, length] : windows) {
        track.ShowSectionsIntervalRenderers(start, length);
        EXPECT_EQ(drawn(), expected(start, length)) << "window " << start << " + " << length;
    }
}

// Takes the place of a real sign in CheckRoadSignals and records the order in which sections are
// shown. The -1 means that none has been shown yet.
struct FakeSign {
    int shown = -1;
    int hides = 0;
    std::vector<int> showCalls;
    int lastSectionShown() const { return shown; }
    // Only counts the call; the last section shown is kept.
    void HideSignal() { ++hides; }
    void ShowSignal(RoadSection& section) {
        showCalls.push_back(section.order);
        shown = section.order;
    }
};

TEST_F(RoadCullingTest, SignsShowTheNearerSectionFirstAndTheNextAfterEnteringIt) {
    RoadTrack& track = BuildTrack(10);
    FakeSign sign;
    // The car near the end of section 2: section 3's start lies within 100 units, and section 4's too.
    RoadChunk* chunk = track.Sections()[2]->GetLastChunk();
    road->CheckRoadSignals(*chunk, chunk->GetWorldPointAtPercentage(0.5f), sign);
    // Section 2 ends at 150 and the car is at 145, so section 3 starts 5 units ahead and section 4
    // starts 55 ahead. Only the nearer may be shown.
    EXPECT_EQ(sign.showCalls, std::vector<int>({3}));
    // Still before section 3: the shown sign stays, nothing new.
    road->CheckRoadSignals(*chunk, chunk->GetWorldPointAtPercentage(0.9f), sign);
    EXPECT_EQ(sign.showCalls, std::vector<int>({3}));
    RoadChunk* inThree = track.Sections()[3]->GetFirstChunk();
    // At 155 the car is inside section 3, and section 4 starts 45 units ahead, so its turn has
    // come.
    road->CheckRoadSignals(*inThree, inThree->GetWorldPointAtPercentage(0.5f), sign);
    EXPECT_EQ(sign.showCalls, std::vector<int>({3, 4}));
    // Far from any signed section nothing is shown.
    FakeSign early;
    RoadChunk* start = track.Sections()[0]->GetFirstChunk();
    // From the very start, section 3 is 150 units away, beyond the 100-unit reach, so the sign is
    // told to hide once and never to show.
    road->CheckRoadSignals(*start, start->GetWorldPointAtPercentage(0.0f), early);
    EXPECT_TRUE(early.showCalls.empty());
    EXPECT_EQ(early.hides, 1);
}

}  // namespace
}  // namespace sv
