/*
 * Checks the HUD's widgets one at a time, first those that work without a race and then those that
 * follow a car on a built track. Objects are assembled in code, usually switched off, given their
 * references and only then activated, after which the tests step frames and read the visible
 * result. Expected values come from simulated time, from the lengths of the default track or from
 * a widget's static helper functions. Timings therefore depend on the frame step, and changing it
 * means recounting the frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RaceHudTestSupport.h"
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "race/Trick.h"
#include "race/car/CarDamage.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/Countdown.h"
#include "racehud/hud/HUDBar.h"
#include "racehud/hud/HUDBoost.h"
#include "racehud/hud/HUDDamage.h"
#include "racehud/hud/HUDPosition.h"
#include "racehud/hud/HUDRaceProgression.h"
#include "racehud/hud/HUDRoadSignal.h"
#include "racehud/hud/HUDStartTachometer.h"
#include "racehud/hud/HUDTricksSide.h"
#include "racehud/hud/HUDTutorial.h"
#include "racehud/hud/PlayerInfoBillboard.h"
#include "racehud/hud/PlayerInfoRacePosition.h"
#include "racehud/results/LeaderboardResume.h"
#include "track/RoadSection.h"
#include "track/TrackData.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {
namespace {

using test::CameraFixture;

// Widgets without a race.

class HudPartsTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so objects made in one test do not
    // reach the next.
    Engine engine;
    // A frame lasts 0.02 seconds by default, so 50 frames make one second. The frame counts in the
    // tests below are chosen on that basis.
    void Frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(seconds);
    }
};

TEST_F(HudPartsTest, ABarMapsItsShareAndBlendsItsColourStops) {
    GameObject& go = GameObject::Create("Bar");
    HUDBar& bar = go.AddComponent<HUDBar>();
    Image& fill = GameObject::Create("Fill", &go.transform()).AddComponent<Image>();
    bar.filledBars = fill;
    bar.fillStart = 0.1f;
    bar.fillEnd = 0.9f;
    bar.barsFirstColor = {0, 0, 0, 1};
    bar.barsSecondColor = {1, 0, 0, 1};
    bar.barsThirdColor = {0, 1, 0, 1};
    bar.barsFourthColor = {0, 0, 1, 1};
    struct Case {
        float share, cut;
    };
    // Between the ends a share is mapped into the range from fillStart to fillEnd: 0.25 gives 0.1
    // + 0.25 * 0.8 = 0.3. The ends are exceptions, as 0 gives 0 and not 0.1, and 1 gives 1 and not
    // 0.9. A share below 0 counts as 0.
    for (Case c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{-2.0f, 0.0f}, Case{0.25f, 0.3f}}) {
        bar.SetPercentage(c.share);
        EXPECT_FLOAT_EQ(bar.GetMappedPercentage(), c.cut) << c.share;
        EXPECT_FLOAT_EQ(fill.fillAmount, c.cut) << "the fill shows the cut";
    }
    // The second colour is reached at 0.3 and the third at 0.7. From there to 1 the bar blends
    // into the fourth, so 0.85 lies halfway and has half its blue.
    bar.SetPercentage(0.3f);
    EXPECT_EQ(bar.CurrentFillColor(), bar.barsSecondColor);
    bar.SetPercentage(0.7f);
    EXPECT_EQ(bar.CurrentFillColor(), bar.barsThirdColor);
    bar.SetPercentage(0.85f);
    EXPECT_NEAR(bar.CurrentFillColor().z, 0.5f, 1e-4f);
}

TEST_F(HudPartsTest, RacePositionsReadWithTheirOrdinalSuffixes) {
    struct Case {
        int position;
        const char* suffix;
    };
    for (Case c : {Case{1, "st"}, Case{2, "nd"}, Case{3, "rd"}, Case{4, "th"}, Case{11, "th"}, Case{21, "th"}}) {
        EXPECT_EQ(HUDPosition::GetSuffixWithPosition(c.position), c.suffix) << c.position;
    }
    // Number and suffix each get a size tag of their own, and the space between them belongs to
    // the suffix.
    EXPECT_EQ(PlayerInfoRacePosition::FormatPosition(5, 120, 120), "<size=120>5</size><size=120> th</size>");
}

TEST_F(HudPartsTest, TheEdgeMarkerSitsOnTheInsetRectangleTowardTheCar) {
    const glm::vec2 screen{1920, 1080};
    // The screen's centre is (960, 540), so this car lies straight to the right and the marker
    // keeps its height. The inset is 162 pixels on both axes: 1920 - 162 = 1758 here and 1080 -
    // 162 = 918 for the top edge below.
    glm::vec3 right = HUDOutOfCameraMarker::EdgePoint({1900, 540, 10}, screen);
    EXPECT_NEAR(right.x, 1758.0f, 1e-3f);
    EXPECT_NEAR(right.y, 540.0f, 1e-3f);
    glm::vec3 up = HUDOutOfCameraMarker::EdgePoint({1000, 1070, 10}, screen);
    EXPECT_NEAR(up.y, 918.0f, 1e-3f) << "clamped to the top edge";
    EXPECT_GT(up.x, 960.0f);
    // A negative z puts the car behind the camera, where the projected point is mirrored. The
    // upper right input therefore has to end up at the lower left.
    glm::vec3 behind = HUDOutOfCameraMarker::EdgePoint({1800, 1000, -3}, screen);
    EXPECT_LT(behind.x, 960.0f) << "a car behind the camera shows on the opposite side";
    EXPECT_LT(behind.y, 540.0f);
    // The alpha climbs from 0 at distance 1 to 1 at distance 10 and falls back to 0 at 30. Both
    // middle values check the slopes: (5.5 - 1) / 9 = 0.5 and (30 - 20) / 20 = 0.5.
    for (auto [d, a] : {std::pair{10.0f, 1.0f}, {1.0f, 0.0f}, {5.5f, 0.5f}, {30.0f, 0.0f}, {20.0f, 0.5f}}) {
        EXPECT_NEAR(HUDOutOfCameraMarker::TargetAlpha(d), a, 1e-5f) << d;
    }
}

TEST_F(HudPartsTest, SideRowsCountInTheirTricksUnits) {
    UnitSystem metric;
    metric.SetPreset(UnitSystem::Preset::EU);
    Trick speed(Trick::TrickType::MaxSpeed, 250, 0, false);
    // The expected number goes through the same conversion as the row and is floored, so a
    // fraction of a unit is dropped and not rounded up.
    float metres = UnitSystem::GetDistance(250.0f, metric.distanceUnit);
    // The last argument is the row's font size; the unit is written at half of it, hence 20 for
    // 40.
    EXPECT_EQ(HUDTrickSideRow::TrickText(speed, "Top speed", &metric, 40.0f),
              "Top speed " + std::to_string(static_cast<int>(std::floor(metres))) + "<size=20>" +
                  metric.GetDistanceText() + "</size>");
    EXPECT_EQ(HUDTrickSideRow::TrickText(Trick(Trick::TrickType::NearMiss, 3, 0, false), "Near miss", &metric, 40),
              "Near miss x3");
    EXPECT_EQ(HUDTrickSideRow::TrickText(Trick(Trick::TrickType::NearMiss, 0, 30, true), "Near miss", &metric, 40),
              "Near miss")
        << "a near miss at a gate or a cone counts nothing";
    // This kind of trick has no quantity to show, so the title stands alone.
    EXPECT_EQ(HUDTrickSideRow::TrickText(Trick(Trick::TrickType::BoostClear, 0, 0, false), "Clean boost", &metric, 40),
              "Clean boost");
}

// The dial is the smallest of the scales that still holds the top speed of the engine. Each limit
// belongs to its own scale, so 7000 stays on 7000 while 8001 already needs 9000.
TEST_F(HudPartsTest, TheStartDialFollowsTheEnginesTopRpm) {
    EXPECT_FLOAT_EQ(HUDStartTachometer::DialFor(6500), 7000);
    EXPECT_FLOAT_EQ(HUDStartTachometer::DialFor(7000), 7000);
    EXPECT_FLOAT_EQ(HUDStartTachometer::DialFor(8000), 8000) << "above 7000, not above 8000";
    EXPECT_FLOAT_EQ(HUDStartTachometer::DialFor(8001), 9000);
}

TEST_F(HudPartsTest, AFlashOfNoDurationDoesNothingAndInOutClearsAgain) {
    GameObject& go = GameObject::Create("Flash", nullptr, false);
    HUDFlash& flash = go.AddComponent<HUDFlash>();
    flash.image = go.AddComponent<Image>();
    flash.fade = go.AddComponent<CanvasGroup>();
    // With a duration of zero the object is not even switched on, so no flash can be left standing
    // on screen.
    flash.FlashIn(0.0f, {1, 0, 0, 1}, false);
    EXPECT_FALSE(go.ActiveSelf());
    flash.FlashInOut(1.0f, {1, 0, 0, 1}, false);
    // 25 frames are 0.5 seconds, the end of the rising half. The 30 that follow reach 1.1 seconds,
    // just past the end of the whole flash.
    Frames(25);
    EXPECT_NEAR(flash.Strength(), 1.0f, 0.05f) << "red after the first half";
    Frames(30);
    EXPECT_FALSE(go.ActiveSelf()) << "clear and hidden after the second";
    flash.FlashInOut(1.0f, {1, 0, 0, 1}, false);
    Frames(5);
    // Interrupts the second flash after 0.1 seconds, while it is still rising. The 40 frames after
    // it are 0.8 seconds, enough for this 0.2 second flash and for a fade-out of half a second,
    // had one still been waiting.
    flash.FlashIn(0.2f, {0, 0, 0, 1}, false);
    Frames(40);
    EXPECT_TRUE(go.ActiveSelf()) << "a later flash-in no longer chains the fade-out";
    EXPECT_FLOAT_EQ(flash.Strength(), 1.0f);
}

// Follows the widget's state machine through one full round for light damage and then into heavy
// damage, where it does not leave again. The expected states depend on 0.2 second slides, a bar
// that moves by 1.0 per second and a rest of 0.5 seconds.
TEST_F(HudPartsTest, DamageSlidesInFillsRestsAndLeavesOrStaysAndBlinks) {
    GameObject& go = GameObject::Create("Damage", nullptr, false);
    go.AddComponent<CanvasGroup>();
    HUDDamage& d = go.AddComponent<HUDDamage>();
    // Builds the slide for one direction. It does not start by itself when the object is
    // activated, so the widget decides when it runs, and its end is reported back through
    // CanvasAnimationDidFinished.
    auto fade = [&](bool in) {
        CanvasAnimation& a = go.AddComponent<CanvasAnimation>();
        a.isActiveOnEnable = false;
        a.isActive = false;
        a.AffectCanvasGroup = true;
        a.TimeAniAlpha = 0.2f;
        a.initial_Alpha = in ? 0.0f : 1.0f;
        a.target_Alpha = in ? 1.0f : 0.0f;
        a.OnFinished.Subscribe(&d, &HUDDamage::CanvasAnimationDidFinished);
        return Ref<CanvasAnimation>(&a);
    };
    d.inAnimation = fade(true);
    d.outAnimation = fade(false);
    d.iconBackground = go.AddComponent<Image>();
    d.startColor = {1, 1, 1, 1};
    d.endColor = {1, 0, 0, 1};
    go.SetActive(true);
    Frames(5);
    // Reads the state afresh on each call, because the machine changes it between the checks.
    auto state = [&] { return d.stateMachine()->state()->type(); };
    EXPECT_EQ(state(), HUDDamageStateType::Invisible) << "an intact car";

    // A hit of a quarter.
    d.target = 0.25f;  // No race here: the damage is set by hand.
    Frames(1);
    EXPECT_EQ(state(), HUDDamageStateType::InTransition);
    EXPECT_FLOAT_EQ(d.percentage(), 0.0f) << "the bar waits for the slide";
    Frames(15);
    EXPECT_EQ(state(), HUDDamageStateType::Visible);
    Frames(15);
    EXPECT_NEAR(d.percentage(), 0.25f, 1e-4f) << "a quarter of the range in a quarter of a second";
    // Counted from the hit, the slide ends near 0.2 seconds and the bar settles near 0.45, so the
    // rest is over near 0.95. These frames bring the clock to 1.06 seconds, inside the slide out,
    // which takes until about 1.15.
    Frames(22);
    EXPECT_EQ(state(), HUDDamageStateType::OutTransition) << "half a second after the bar settled";
    Frames(15);
    EXPECT_EQ(state(), HUDDamageStateType::Invisible);

    // Heavy damage stays on screen and blinks.
    d.target = 0.8f;
    // Two seconds are more than slide, fill and rest need together, at most 0.2 + 0.8 + 0.5 = 1.5.
    // Light damage would have left the screen by now.
    Frames(100);
    EXPECT_EQ(state(), HUDDamageStateType::Visible);
    EXPECT_NEAR(d.percentage(), 0.8f, 1e-4f);
    // Two samples 0.12 seconds apart are enough to see the colour move between startColor and
    // endColor.
    glm::vec4 seen[2];
    seen[0] = d.iconBackground->color;
    Frames(6);
    seen[1] = d.iconBackground->color;
    EXPECT_NE(seen[0], seen[1]) << "the icon blinks";
}

// Widgets in a race.

class HudRaceTest : public ::testing::Test, public CameraFixture {
protected:
    // The track has to exist before a test starts its race, so the constructor builds it.
    HudRaceTest() { BuildDefaultTrack(); }
    // Rounds to the nearest frame, so a quotient that falls just short of a whole number does not
    // cost a frame.
    void Seconds(float s) { Frame(static_cast<int>(std::lround(s / kFrame))); }
};

TEST_F(HudRaceTest, TheCountdownTicksFourTimesAndStartsTheRace) {
    StartRaceWithCamera(1);
    GameObject& go = GameObject::Create("Countdown", nullptr, false);
    Countdown& countdown = go.AddComponent<Countdown>();
    countdown.label = GameObject::Create("Label", &go.transform()).AddComponent<Label>();
    // One effect per step, "get ready!" to "GO", each switched on with its step.
    Ref<GameObject>* slots[] = {&countdown.effectsGR, &countdown.effects01, &countdown.effects02, &countdown.effects03,
                                &countdown.effectsGO};
    std::vector<GameObject*> effects;
    for (Ref<GameObject>* slot : slots) {
        effects.push_back(&GameObject::Create("Effect", &go.transform(), false));
        *slot = *effects.back();
    }
    go.SetActive(true);
    Frame();
    game->StartGame();
    std::vector<float> ticks;
    // Minus one marks an effect that has not been seen yet, so the loop keeps only the first
    // moment at which each is active.
    std::vector<float> effectsOn(effects.size(), -1.0f);
    float raceAt = -1.0f;
    float t = 0.0f;
    EventManager& hub = *EventManager::Current();
    // Both handlers capture t by reference and so note the loop's time at the moment the event
    // arrives.
    EventManager::Subscribe(&EventManager::onGameRaceCountdownChanged, hub, [&] { ticks.push_back(t); });
    EventManager::Subscribe(&EventManager::onGameRace, hub, [&] { raceAt = t; });
    // Raised right before the loop, so t = 0 is the start of the countdown and all expected times
    // count from here.
    EventManager::Raise(&EventManager::onGameRaceCountdownStarted);
    // Runs well past the start of the race at about 6.6 seconds, leaving the widget time to fade
    // out and switch itself off.
    for (; t < 8.5f; t += static_cast<float>(kFrame)) {
        Frame();
        for (std::size_t i = 0; i < effects.size(); ++i) {
            if (effectsOn[i] < 0.0f && effects[i]->ActiveSelf()) effectsOn[i] = t;
        }
    }
    ASSERT_EQ(ticks.size(), 4u);
    // The ticks come at 3.5, 4.5, 5.5 and 6.5 seconds. The first effect, at 1.5, has no tick,
    // which is why there are five effects but four ticks.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ticks[static_cast<std::size_t>(i)], 3.5f + i, 0.05f) << i;
    EXPECT_NEAR(raceAt, 6.6f, 0.05f);
    const float stepAt[] = {1.5f, 3.5f, 4.5f, 5.5f, 6.5f};
    for (std::size_t i = 0; i < effects.size(); ++i) EXPECT_NEAR(effectsOn[i], stepAt[i], 0.05f) << "effect " << i;
    EXPECT_TRUE(game->IsGameOnRace());
    EXPECT_FALSE(go.ActiveSelf()) << "it fades and switches itself off";
}

TEST_F(HudRaceTest, TheStartDialShowsTheScaleOfTheCarsEngineAndLetsTheOthersGo) {
    StartRaceWithCamera(1);
    GameObject& go = GameObject::Create("StartTachometer", nullptr, false);
    HUDStartTachometer& tacho = go.AddComponent<HUDStartTachometer>();
    Image& numbers = GameObject::Create("Scale", &go.transform()).AddComponent<Image>();
    tacho.imageNumbers = numbers;
    std::shared_ptr<Sprite>* slots[] = {&tacho.spriteNumbers7000, &tacho.spriteNumbers8000, &tacho.spriteNumbers9000};
    // Weak pointers leave each sprite as the owner of its texture. That way the test can see a
    // texture being released once the widget drops the sprite.
    std::vector<std::weak_ptr<Texture2D>> scales;
    for (std::shared_ptr<Sprite>* slot : slots) {
        *slot = Sprite::Whole(std::make_shared<Texture2D>(4, 4));
        scales.push_back((*slot)->texture);
    }
    go.SetActive(true);
    Frame();
    const float dial = HUDStartTachometer::DialFor(Local().engine->skillMaxRPM());
    // The index follows the order of the slots: 0 for 7000, 1 for 8000 and 2 for 9000.
    const std::size_t shown = dial == 9000.0f ? 2 : dial == 8000.0f ? 1 : 0;
    ASSERT_TRUE(numbers.sprite);
    EXPECT_EQ(numbers.sprite->texture, scales[shown].lock());
    for (std::size_t i = 0; i < scales.size(); ++i) {
        if (i == shown) continue;
        // The two scales that are not in use must have been freed, not just hidden.
        EXPECT_TRUE(scales[i].expired()) << "the scale for the dial's " << 7000 + 1000 * i << " rpm";
    }
}

TEST_F(HudRaceTest, TheProgressStripHasAMarkerPerCarAndThePercentageStartsAtZero) {
    StartRaceWithCamera(3);
    GameObject& strip = GameObject::CreateWith<RectTransform>("Strip", nullptr, false);
    GameObject& marker = GameObject::CreateWith<RectTransform>("Marker", &strip.transform());
    Slider& slider = marker.AddComponent<Slider>();
    GameObject& handle = GameObject::CreateWith<RectTransform>("Handle", &marker.transform());
    handle.AddComponent<Image>();
    slider.handleRect = dynamic_cast<RectTransform*>(&handle.transform());
    slider.minValue = -0.1f;
    HUDRaceProgression& progression = strip.AddComponent<HUDRaceProgression>();
    progression.slider = slider;
    progression.ghostCarColor = {1, 0, 1, 1};
    HUDPercentage& percentage = strip.AddComponent<HUDPercentage>();
    strip.SetActive(true);
    Frame();
    // Three opponents and the local car make four markers. The local one is the template itself
    // and the others are added to the same strip.
    ASSERT_EQ(progression.sliders().size(), 4u);
    EXPECT_EQ(progression.sliders()[0].Get(), &slider) << "the local car's marker is the template";
    EXPECT_EQ(strip.transform().ChildCount(), 4);
    EXPECT_EQ(marker.transform().GetSiblingIndex(), 3) << "the opponents' markers lie beneath";
    EXPECT_FLOAT_EQ(handle.transform().LocalScale().x, HUDRaceProgression::kLocalHandleScale);
    // The start straight up to the finish (not counted): 400 + 80 + 150 + 80 + 300 units.
    EXPECT_EQ(percentage.totalTrackLength(), 1010);
    // On the grid the car stands on the run-up, before the start section: only its share of its own chunk counts.
    RoadChunk* chunk = Local().lastRoadChunkVisited();
    ASSERT_NE(chunk, nullptr);
    ASSERT_LT(chunk->section->order, 1);
    // The way inside the chunk is first rounded to whole units; the percentage taken from it is
    // then rounded down.
    float inChunk = std::round(chunk->GetPercentageAtWorldPoint(Local().transform().Position()) * chunk->Length());
    EXPECT_EQ(percentage.Percentage(), static_cast<int>(std::floor(inChunk * 100.0f / 1010.0f)));
}

TEST_F(HudRaceTest, ThePercentageFollowsTheCarAheadAndBackAcrossSections) {
    StartRaceWithCamera(0);
    GameObject& go = GameObject::Create("Percentage", nullptr, false);
    HUDPercentage& percentage = go.AddComponent<HUDPercentage>();
    go.SetActive(true);
    Frame();
    ASSERT_EQ(percentage.totalTrackLength(), 1010);
    // Sections 1 to 5 count: 400, 80, 150, 80 and 300 units; the car stands in the middle of a chunk.
    struct Case {
        int section;
        int chunk;
        int percent;
    };
    // The cases jump forward and back on purpose, so a sum carried over from an earlier position
    // would show. Percentages are rounded down: 555 of 1010 is 54.95 and reads 54, and 605 is 59.9
    // and reads 59.
    const Case cases[] = {
        {3, 1, 54},  // 400 + 80 + 50 + 25 of 1010
        {5, 4, 92},  // 400 + 80 + 150 + 80 + 200 + 25
        {1, 0, 2},   // back to the start: 25
        {3, 2, 59},  // 400 + 80 + 100 + 25
        {2, 0, 43},  // the curve: 400 + 40
    };
    for (const Case& c : cases) {
        RoadChunk* chunk = track->Sections()[static_cast<std::size_t>(c.section)]->GetAllChunks()[std::size_t(c.chunk)];
        Local().transform().SetPosition(chunk->GetWorldPointAtPercentage(0.5f));
        // The car was moved by hand and no frame runs, so its chunk has to be refreshed before the
        // percentage is read. The check after it makes sure the car was found in the intended
        // chunk.
        Local().UpdateRoadChunkInfo();
        ASSERT_EQ(Local().lastRoadChunkVisited(), chunk);
        EXPECT_EQ(percentage.Percentage(), c.percent) << "section " << c.section << ", chunk " << c.chunk;
    }
}

TEST_F(HudRaceTest, TheRoadSignShowsATemplatesCopyAndKeepsItsLastSection) {
    StartRaceWithCamera(0);
    GameObject& go = GameObject::Create("RoadSignal", nullptr, false);
    HUDRoadSignal& signal = go.AddComponent<HUDRoadSignal>();
    signal.container = GameObject::Create("Container", &go.transform()).transform();
    go.SetActive(true);
    Frame();
    RoadSection& withSign = *track->Sections()[2];
    RoadSection& without = *track->Sections()[3];
    GameObject& sign = GameObject::Create("CurveSign", nullptr, false);
    // The section points to shared data, so the sign is put on a copy. Other holders of the
    // original stay without one.
    auto data = std::make_shared<RoadSectionData>(*withSign.value.data);
    data->signal = sign;
    withSign.value.data = data;
    signal.ShowSignal(withSign);
    EXPECT_TRUE(signal.IsShowingSignal());
    EXPECT_EQ(signal.lastSectionShown(), withSign.order);
    signal.ShowSignal(without);
    // A frame passes before the check, leaving time for the old copy to be removed.
    Frame();
    EXPECT_FALSE(signal.IsShowingSignal()) << "a section without a sign clears the last one";
    // The section without a sign does not overwrite the number, and neither does HideSignal()
    // below: it names the last section whose sign was really shown.
    EXPECT_EQ(signal.lastSectionShown(), withSign.order);
    signal.ShowSignal(withSign);
    signal.HideSignal();
    Frame();
    EXPECT_FALSE(signal.IsShowingSignal());
    EXPECT_EQ(signal.lastSectionShown(), withSign.order);
}

// Here ShowSignal() is not called by the test. The section's data and the distance make the sign
// due, and the driving car has to bring it up.
TEST_F(HudRaceTest, TheRoadShowsTheNextSignedSectionsSignAsTheCarDrives) {
    StartRaceWithCamera(0);
    // The car starts on the run-up; the next section carries a sign.
    RoadSection& next = *track->Sections()[1];
    auto data = std::make_shared<RoadSectionData>(*next.value.data);
    data->signal = GameObject::Create("Sign", nullptr, false);
    // The data gets both the sign object and this flag before the race runs, so they are in place
    // when the car reaches the road.
    data->showSignal = true;
    next.value.data = data;
    game->road->showSignalsAtDistance = 10000;  // Any distance: the sign is due as soon as the car is on the road.
    GameObject& go = GameObject::Create("RoadSignal", nullptr, false);
    HUDRoadSignal& signal = go.AddComponent<HUDRoadSignal>();
    signal.container = GameObject::Create("Container", &go.transform()).transform();
    go.SetActive(true);
    RunToGreen();
    Frame(5);
    ASSERT_NE(Local().lastRoadChunkVisited(), nullptr);
    EXPECT_TRUE(signal.IsShowingSignal());
    EXPECT_EQ(signal.lastSectionShown(), next.order);
}

TEST_F(HudRaceTest, ABillboardShowsOnlyOverCarsAheadAndShrinksWithDistance) {
    StartRaceWithCamera(1);
    GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& go = GameObject::CreateWith<RectTransform>("Billboard", &canvas.transform(), false);
    PlayerInfoBillboard& board = go.AddComponent<PlayerInfoBillboard>();
    board.rootCanvasGroup = go.AddComponent<CanvasGroup>();
    board.nameAndCountryCanvasGroup = GameObject::Create("Name", &go.transform()).AddComponent<CanvasGroup>();
    board.root = GameObject::Create("Root", &go.transform()).transform();
    go.SetActive(true);
    Frame();
    board.SetCar(&CarOf(2));
    // This test does not run up to the green light, so the system is started by hand; the checks
    // below rely on the cars' race positions.
    game->raceCurrentStatus().StartOvertakingSystem();
    // The opponent 50 units ahead, in front of the camera.
    rig->stateMachine()->SetState(CameraStateType::Race);
    Frame();
    // Sets the opponent at a distance along z from where the player is now. Two frames let the
    // race positions and the billboard follow.
    auto place = [&](float ahead) {
        CarOf(2).Move(Local().transform().Position() + glm::vec3(0, 0, ahead));
        Frame(2);
    };
    place(50.0f);
    // Leaves time for the fade and the scaling to settle before exact values are compared.
    Seconds(0.5f);
    // A smaller race position means further ahead.
    ASSERT_LT(CarOf(2).GetRacePosition(), Local().GetRacePosition());
    EXPECT_NEAR(go.transform().LocalScale().x, 0.75f, 1e-3f);
    EXPECT_NEAR(board.nameAndCountryCanvasGroup->alpha, 0.5f, 1e-3f);
    // The billboard is no more opaque than the car it belongs to, so a ghost that is half visible
    // has a half visible billboard.
    EXPECT_NEAR(board.rootCanvasGroup->alpha, std::min(1.0f, CarOf(2).ghostOpacity), 1e-3f);
    EXPECT_TRUE(board.root->gameObject().ActiveSelf() || CarOf(2).ghostOpacity == 0.0f);
    // Only three frames run before the check, unlike the half second above, so a gradual fade-out
    // would fail here.
    place(-30.0f);
    Frame();
    ASSERT_GT(CarOf(2).GetRacePosition(), Local().GetRacePosition());
    EXPECT_FLOAT_EQ(board.rootCanvasGroup->alpha, 0.0f) << "behind the player it goes at once";
    EXPECT_FALSE(board.root->gameObject().ActiveSelf());
}

TEST_F(HudRaceTest, BillboardsOfAPackAheadStackAboveTheNearerOneAndFadeOutFarAway) {
    StartRaceWithCamera(2);
    GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    auto make = [&](int player) -> PlayerInfoBillboard& {
        GameObject& go = GameObject::CreateWith<RectTransform>("Billboard", &canvas.transform(), false);
        auto& rect = static_cast<RectTransform&>(go.transform());
        // Size and pivot matter for the check below: with the pivot at the bottom centre, the
        // position is the lower edge and the height is 90 before scaling.
        rect.SetSizeDelta({300.0f, 90.0f});
        rect.SetPivot({0.5f, 0.0f});
        PlayerInfoBillboard& board = go.AddComponent<PlayerInfoBillboard>();
        board.rootCanvasGroup = go.AddComponent<CanvasGroup>();
        board.root = GameObject::Create("Root", &go.transform()).transform();
        go.SetActive(true);
        Frame();
        board.SetCar(&CarOf(player));
        return board;
    };
    PlayerInfoBillboard& nearer = make(2);
    PlayerInfoBillboard& farther = make(3);
    game->raceCurrentStatus().StartOvertakingSystem();
    rig->stateMachine()->SetState(CameraStateType::Race);
    Frame();
    // Two cars one behind the other in the same lane: their billboards would cover each other.
    auto place = [&](float nearAhead, float farAhead) {
        // The player's position is read once, so both opponents are placed from the same point and
        // the gap between them is exact.
        glm::vec3 local = Local().transform().Position();
        CarOf(2).Move(local + glm::vec3(0, 0, nearAhead));
        CarOf(3).Move(local + glm::vec3(0, 0, farAhead));
    };
    place(30.0f, 33.0f);
    Seconds(0.5f);
    ASSERT_LT(CarOf(3).GetRacePosition(), Local().GetRacePosition());
    ASSERT_LT(CarOf(2).GetRacePosition(), Local().GetRacePosition());
    auto bottom = [](PlayerInfoBillboard& b) { return b.transform().Position().y; };
    // The upper edge is the lower edge plus the scaled height, since billboards shrink with
    // distance.
    float nearTop = bottom(nearer) + 90.0f * nearer.transform().LocalScale().y;
    EXPECT_GE(bottom(farther), nearTop) << "the farther car's billboard sits above the nearer one";
    EXPECT_GT(farther.rootCanvasGroup->alpha, 0.0f);

    // Far ahead the billboard fades out, and the nearer one no longer pushes it.
    place(30.0f, PlayerInfoBillboard::kHideDistance + 10.0f);
    // Gives the fade a full second to reach zero, because a car that is ahead but too far fades
    // out instead of vanishing at once.
    Seconds(1.0f);
    ASSERT_LT(CarOf(3).GetRacePosition(), Local().GetRacePosition());
    EXPECT_FLOAT_EQ(farther.rootCanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(farther.root->gameObject().ActiveSelf());
    EXPECT_GT(nearer.rootCanvasGroup->alpha, 0.0f) << "a near one stays";
}

TEST_F(HudRaceTest, TheTutorialFillsTheTankWithProgressAndGuardsItsSteerPrompt) {
    StartRaceWithCamera(0, true);
    GameObject& go = GameObject::Create("Tutorial", nullptr, false);
    HUDTutorial& tutorial = go.AddComponent<HUDTutorial>();
    tutorial.tutorialSteerRoot = GameObject::Create("Steer", &go.transform(), false).transform();
    tutorial.messageRoot = GameObject::Create("Message", &go.transform(), false).transform();
    go.SetActive(true);
    Frame();
    // While the tutorial runs, the player has neither nitro nor brake at the start.
    EXPECT_FALSE(Local().canNitro);
    EXPECT_FALSE(Local().canBrake);
    // Half the race run: the tank is filled to 0.53 / 0.74 of its capacity.
    RaceLocation half = Local().raceLocation();
    float target = 0.5f;
    bool placed = false;
    // Searches the track in steps of one hundredth of a chunk for the first place at or past half
    // of the race. Once it is found, the innermost condition stops further changes, though the
    // outer loops run to their end.
    for (const Ref<RoadSection>& s : track->Sections()) {
        for (RoadChunk* c : s->GetAllChunks()) {
            for (float p = 0.0f; p <= 1.0f && !placed; p += 0.01f) {
                if (track->GetTrackPercentage(s->order, c->order, p) >= target) {
                    half.section = s->order;
                    half.chunk = c->order;
                    half.percentage = p;
                    placed = true;
                }
            }
        }
    }
    ASSERT_TRUE(placed);
    // The place found can lie slightly beyond one half, so the expected value uses the real
    // progress.
    float progress = track->GetTrackPercentage(half);
    Local().SetRaceLocation(half);
    // Empties the tank first, so what is measured afterwards was put there by the tutorial.
    Local().engine->SetBoostPercentage(0.0f);
    // Called directly instead of running a frame, so the car neither drives on nor uses up boost
    // before the check.
    tutorial.Update();
    CarEngine& carEngine = *Local().engine;
    // At half the track this is 0.53 / 0.74, about 0.72. The tank counts as full from a progress
    // of 0.71 on, where the cap of 1 takes over.
    float expected = std::min(1.0f, (progress + 0.03f) / 0.74f);
    EXPECT_NEAR(carEngine.boostRemainingInSeconds() / carEngine.skillBoostCapacityInSeconds(), expected, 1e-3f);
    EXPECT_TRUE(tutorial.tutorialSteerShown()) << "past 10 % of the track";
    EXPECT_TRUE(tutorial.tutorialSteerRoot->gameObject().ActiveSelf());
    // The same tap is made twice: too early it must leave the prompt open, and after the waiting
    // time it closes it.
    hud->touchSwallow->OnPointerUp();
    EXPECT_TRUE(tutorial.tutorialSteerRoot->gameObject().ActiveSelf()) << "a tap within 2 s of real time";
    Frame(110);  // Over 2 s of real time, though the game crawls in its slow motion.
    hud->touchSwallow->OnPointerUp();
    EXPECT_FALSE(tutorial.tutorialSteerRoot->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace sv
