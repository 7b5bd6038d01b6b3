// Recording a driven race and racing its ghost.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "../RaceTestSupport.h"
#include "engine/math/Maths.h"
#include "race/RaceMath.h"
#include "race/drivers/ControlHandlerScreen.h"
#include "race/ghosts/ControlHandlerGhost.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"
#include "race/ghosts/RaceRecorder.h"

namespace sv {
namespace {

using test::RaceFixture;
using Flag = RaceRecord::Flag;

// That makes a frame 0.02 s, the step behind the frame counts and the tolerances below.
constexpr int kMaxRaceFrames = 5000;  ///< 100 s of race: far more than the default track needs.

/// Takes the records the recorder hands over, for the length of a test.
class HandOverCatcher {
public:
    // The hook keeps a pointer to this object, so a catcher must stay where it was made and live
    // as long as a recorder may hand something over.
    HandOverCatcher() {
        RaceRecorder::SetHandOver([this](std::shared_ptr<RaceRecord> r) { records.push_back(std::move(r)); });
    }
    // The hook is static and would outlive the test, calling into a destroyed catcher from the
    // next recorder.
    ~HandOverCatcher() { RaceRecorder::SetHandOver(nullptr); }
    std::vector<std::shared_ptr<RaceRecord>> records;
};

// The tests call this after StartRace and before RunToGreen, so the flag is set before the race
// begins.
RaceRecorder& AddRecorder(bool enable) {
    RaceRecorder& recorder = GameObject::Create("RaceRecorder").AddComponent<RaceRecorder>();
    recorder.enableRecording = enable;
    return recorder;
}

ControlHandlerScreen& Touch(Car& car) {
    auto* touch = dynamic_cast<ControlHandlerScreen*>(car.controlHandler());
    EXPECT_NE(touch, nullptr);
    return *touch;
}

/// Drives like a player: holds the half of the screen that turns the car back towards the road's heading and
/// centre line, and lets go when it is close. Returns the side now held: -1 left, 0 none, 1 right.
int SteerAlongTheRoad(Car& car, ControlHandlerScreen& touch, int held) {
    constexpr float kDegreesPerLateralShare = 40.0f;  ///< Heading correction per share of the width off centre.
    constexpr float kDeadBandDegrees = 4.0f;
    // Stays 0 when the car has not visited a road chunk yet, which lets go of the screen.
    int want = 0;
    if (RoadChunk* chunk = car.lastRoadChunkVisited()) {
        glm::vec3 p = car.transform().Position();
        float lateral = chunk->GetPerpendicularPercentageAtWorldPoint(p);
        // Heading error and offset from the centre are added up in degrees. A car in line with the
        // road at 0.75 of its width gets (0.5 - 0.75) * 40 = -10 and steers left; at 0.45 it gets
        // 2, inside the dead band, and steers neither way.
        float error = DeltaAngle(race::Heading(car.yaw->Forward()), chunk->GetForwardAngleAtWorldPoint(p)) +
                      (0.5f - lateral) * kDegreesPerLateralShare;
        if (error > kDeadBandDegrees) want = 1;
        if (error < -kDeadBandDegrees) want = -1;
    }
    // Without a change there is no touch event, so a finger that is down stays down across frames.
    if (want == held) return held;
    PointerEventData finger;
    finger.pointerId = 1;
    // The same finger serves both sides, so it is lifted before it is put down on the other half.
    touch.OnPointerUp(finger);
    if (want != 0) {
        finger.position = {want < 0 ? 10.0f : 3000.0f, 100.0f};
        touch.OnPointerDown(finger);
    }
    return want;
}

float Progress(RaceFixture& race, Car& car) {
    return race.track->GetTrackPercentage(car.raceLocation());
}

/// One race of the local player alone on the default track, steered through its bends; the line is crossed when
/// the car reaches it. Keeps the car's position at every race time.
struct RecordedRace {
    std::shared_ptr<RaceRecord> record;
    // Keyed by the exact clock value. The replay looks its own clock up here, which finds matches
    // because both races advance in the same steps.
    std::map<float, glm::vec3> positions;
    std::map<float, glm::quat> rotations;
    float finishTime = 0.0f;
};

RecordedRace DriveAndRecord() {
    RecordedRace out;
    // Declared before the race, hence destroyed after it: the recorder is gone before its hook is
    // cleared.
    HandOverCatcher handOver;
    RaceFixture race;
    race.BuildDefaultTrack();
    GameManager& g = race.StartRace(0);
    RaceRecorder& recorder = AddRecorder(true);
    race.RunToGreen();
    ControlHandlerScreen& touch = Touch(race.Local());
    int frame = 0;
    int held = 0;
    for (; frame < kMaxRaceFrames && Progress(race, race.Local()) < 1.0f; ++frame) {
        held = SteerAlongTheRoad(race.Local(), touch, held);
        race.Frame();
        // Taken after the frame, so the pose belongs to the time the clock shows now.
        out.positions[g.elapsedPlayedTime] = race.Local().transform().Position();
        out.rotations[g.elapsedPlayedTime] = race.Local().yaw->Rotation();
    }
    EXPECT_LT(frame, kMaxRaceFrames) << "the car reaches the line";
    // The test makes the crossing itself once progress reaches 1, and the finish time is read
    // before another frame can move the clock.
    race.Local().CrossFinishLine();
    out.finishTime = g.elapsedPlayedTime;
    // The recorder goes on sampling after the line, so the record arrives later; 500 frames are 10
    // s, well over the two seconds it needs.
    for (int i = 0; i < 500 && handOver.records.empty(); ++i) race.Frame();
    EXPECT_EQ(recorder.state(), RaceRecorder::RecorderState::Finished);
    // Two more seconds of frames would reveal a second hand-over.
    race.Frame(100);
    EXPECT_EQ(handOver.records.size(), 1u) << "handed over once";
    if (!handOver.records.empty()) out.record = handOver.records.front();
    return out;
}

class GhostReplayTest : public ::testing::Test {
protected:
    // Built before each test's body, and so before any RaceFixture in it, and destroyed after
    // them.
    test::RaceCatalogue catalogue;
};

TEST_F(GhostReplayTest, ADrivenRaceIsRecordedWrittenReadAndRacedByItsGhost) {
    RecordedRace driven = DriveAndRecord();
    ASSERT_TRUE(driven.record);
    const RaceRecord& record = *driven.record;

    // Ten samples a second from the race event to two seconds after the line.
    EXPECT_EQ(record.raceStateResult, RaceRecord::RaceStateResult::CrossedLine);
    EXPECT_EQ(record.raceTime, driven.finishTime);
    ASSERT_GT(record.ticks.size(), 50u);
    EXPECT_EQ(record.ticks.front().timestamp, 0.0f) << "the first sample at the race event itself";
    for (std::size_t i = 1; i < record.ticks.size(); ++i) {
        // A sample can be taken only on a frame, so the step of 0.1 s may be off by one frame of
        // 0.02 s either way.
        EXPECT_NEAR(record.ticks[i].timestamp - record.ticks[i - 1].timestamp, 0.1f, 0.021f) << i;
    }
    EXPECT_NEAR(record.ticks.back().timestamp, driven.finishTime + RaceRecorder::kSecondsAfterRaceEnd, 0.11f);
    // For a finish at 30 s this expects about 320 samples, give or take two.
    EXPECT_NEAR(static_cast<float>(record.ticks.size()), (driven.finishTime + 2.0f) * 10.0f, 2.0f);
    int crossings = 0;
    std::size_t crossingTick = 0;
    for (std::size_t i = 0; i < record.ticks.size(); ++i) {
        if (record.ticks[i].IsFlagEnabled(Flag::Id::CrossLine)) {
            ++crossings;
            crossingTick = i;
        }
    }
    EXPECT_EQ(crossings, 1);
    EXPECT_LE(record.ticks[crossingTick].timestamp, driven.finishTime);
    EXPECT_GT(record.ticks[crossingTick].timestamp, driven.finishTime - 0.11f) << "the last sample before the line";
    // Steering through the bends: each side's flags switch on and off in turn.
    for (Flag::Id side : {Flag::Id::SteerLeft, Flag::Id::SteerRight}) {
        bool on = false;
        int changes = 0;
        for (const RaceRecord::Tick& t : record.ticks) {
            if (!t.flags) continue;
            for (const Flag& f : *t.flags) {
                if (f.id != side) continue;
                // A flag is stored only where it changes, so the entries of one side must
                // alternate, beginning with on. A repeated state would mean a change recorded
                // twice.
                EXPECT_NE(f.enabled, on) << "at " << t.timestamp;
                on = f.enabled;
                ++changes;
            }
        }
        EXPECT_GE(changes, 2) << static_cast<int>(side);
    }
    // Written and read back whole.
    std::string error;
    std::shared_ptr<RaceRecord> read = RaceRecordLoader::FromBytes(RaceRecordLoader::ToBytes(record), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == record);

    // The ghost of it races the player's next race.
    RaceFixture race;
    race.BuildDefaultTrack();
    // The ghost must be set on the opponent before StartRace.
    race.opponent.hasValidGhost = true;
    race.opponent.ghostRecord = read;
    GameManager& g = race.StartRace(1);
    std::vector<float> ghostFinishes;
    EventManager::Subscribe(&EventManager::onCarCrossedFinishLine, *EventManager::Current(), [&](Car* car) {
        if (car && car->GetPlayerNumber() == 2) ghostFinishes.push_back(GameManager::Current()->elapsedPlayedTime);
    });
    race.RunToGreen();
    Car& ghost = race.CarOf(2);
    ASSERT_NE(dynamic_cast<ControlHandlerGhost*>(ghost.controlHandler()), nullptr);
    EXPECT_TRUE(race.In(ghost, CarStateType::GhostRace));
    // Splits the frames in two groups with separate limits: at a sample the pose must match
    // closely, between samples it is interpolated.
    std::set<float> sampleTimes;
    for (const RaceRecord::Tick& t : record.ticks) sampleTimes.insert(t.timestamp);
    float worstAtSamples = 0.0f;
    float worstBetween = 0.0f;
    float worstAngle = 0.0f;
    // Three seconds after the finish lie beyond the recording, which stops at two, so the last
    // check sees the ghost after its final sample.
    for (int frame = 0; frame < kMaxRaceFrames && g.elapsedPlayedTime < driven.finishTime + 3.0f; ++frame) {
        race.Frame();
        auto at = driven.positions.find(g.elapsedPlayedTime);
        // Positions were kept only up to the line, so later frames have nothing to compare with.
        if (at == driven.positions.end()) continue;
        float error = glm::distance(ghost.transform().Position(), at->second);
        float& worst = sampleTimes.contains(at->first) ? worstAtSamples : worstBetween;
        worst = std::max(worst, error);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        float dot = std::fabs(glm::dot(glm::normalize(ghost.yaw->Rotation()), driven.rotations[at->first]));
        // The angle is twice the arc cosine of the dot product; 5 degrees correspond to a dot of
        // about 0.99905. Rounding can push the dot just above 1, where acos gives NaN, hence the
        // min.
        worstAngle = std::max(worstAngle, glm::degrees(2.0f * std::acos(std::min(dot, 1.0f))));
    }
    EXPECT_LT(worstAtSamples, 1e-3f) << "the ghost is where the car was at every sample";
    // Between samples the ghost takes the straight line: off the driven path by a fraction of the 10 units
    // covered between two samples at top speed, most where the car drifts or loses speed at the line.
    EXPECT_LT(worstBetween, 0.6f);
    EXPECT_LT(worstAngle, 5.0f) << "and it keeps the recorded heading";
    ASSERT_EQ(ghostFinishes.size(), 1u) << "the ghost finishes once";
    // The crossing acts from halfway before the last sample ahead of the line, at most 0.15 s early; the results
    // take the recorded time itself.
    EXPECT_LE(ghostFinishes[0], driven.finishTime);
    // The 0.15 s from halfway before the sample, plus one frame of 0.02 s.
    EXPECT_GT(ghostFinishes[0], driven.finishTime - 0.17f);
    const RacePlayerResult* result = nullptr;
    for (const RacePlayerResult& r : g.raceResult().playerResults) {
        if (!r.isLocalPlayer) result = &r;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->raceFinishTime, record.raceTime) << "in its recorded time";
    EXPECT_FALSE(result->isCarDamaged);
    glm::vec3 last(record.ticks.back().px, record.ticks.back().py, record.ticks.back().pz);
    EXPECT_EQ(ghost.transform().Position(), last) << "past its end the ghost holds the last pose";
}

TEST_F(GhostReplayTest, WithoutRecordingNothingIsSampledOrHandedOver) {
    HandOverCatcher handOver;
    RaceFixture race;
    race.BuildDefaultTrack();
    race.StartRace(0);
    RaceRecorder& recorder = AddRecorder(false);
    race.RunToGreen();
    // One second of racing, in which an enabled recorder would have taken about ten samples.
    race.Frame(50);
    race.Local().CrossFinishLine();
    // Four seconds, more than the two after which an enabled recorder hands its record over.
    race.Frame(200);
    EXPECT_EQ(recorder.state(), RaceRecorder::RecorderState::Disabled);
    EXPECT_TRUE(recorder.record()->ticks.empty());
    EXPECT_TRUE(handOver.records.empty());
}

TEST_F(GhostReplayTest, ARespawnIsRecordedOnTheNextSampleAndClearedOnTheOneAfter) {
    HandOverCatcher handOver;
    RaceFixture race;
    race.BuildDefaultTrack();
    race.StartRace(0);
    RaceRecorder& recorder = AddRecorder(true);
    race.RunToGreen();
    race.Frame(12);
    // The count of samples so far is also the index of the next one, where the respawn must
    // appear.
    std::size_t before = recorder.record()->ticks.size();
    // Only the event is raised; the recorder is tested on its reaction to it, not on a real
    // respawn.
    EventManager::Raise(&EventManager::onCarRespawn, &race.Local());
    race.Frame(15);
    const auto& ticks = recorder.record()->ticks;
    ASSERT_GE(ticks.size(), before + 2);
    EXPECT_TRUE(ticks[before].IsFlagEnabled(Flag::Id::Spawn));
    ASSERT_TRUE(ticks[before + 1].flags);
    EXPECT_EQ((*ticks[before + 1].flags)[0], Flag(Flag::Id::Spawn, false));
    // The car is not steered here, so no other flag can appear on the later samples.
    for (std::size_t i = before + 2; i < ticks.size(); ++i) EXPECT_FALSE(ticks[i].flags) << i;
}

// The constructor takes w first: w 0.8 and y 0.6, a unit quaternion (0.64 + 0.36 = 1) that turns
// about 74 degrees around the y axis.
const glm::quat kYaw(0.8f, 0.0f, 0.6f, 0.0f);  ///< A heading the scripted ghost keeps.

// Expects unit quaternions. A dot of 1 or -1 both mean the same rotation, hence the inner absolute
// value.
bool Near(glm::quat a, glm::quat b) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-5f;
}

/// A ghost that stands still for a second, then boosts, spins, crosses the line and respawns.
std::shared_ptr<RaceRecord> ScriptedGhost() {
    auto record = std::make_shared<RaceRecord>();
    // Twenty-one samples, 0.1 s apart, from 0 to 2 s. Along them z grows by 1 each, the gear
    // climbs from 1 to 5 and the location's percentage from 0 to 1.
    for (int i = 0; i <= 20; ++i) {
        RaceRecord::Tick t;
        t.timestamp = 0.1f * static_cast<float>(i);
        t.pz = static_cast<float>(i);
        t.qy = kYaw.y;
        t.qw = kYaw.w;
        t.speedUnits = 10.0f;
        t.gear = 1 + i / 5;
        t.raceLocation = RaceLocation(1, 0, 0.05f * static_cast<float>(i));
        record->ticks.push_back(t);
    }
    // A flag takes effect halfway from the previous sample, so the boost on sample 2 starts at
    // 0.15 s. The test's waiting times stand just past such halfway points.
    record->ticks[2].AddFlag(Flag(Flag::Id::Boost));
    record->ticks[4].AddFlag(Flag(Flag::Id::Spin));
    record->ticks[6].AddFlag(Flag(Flag::Id::CrossLine));
    record->ticks[7].AddFlag(Flag(Flag::Id::Boost, false));
    record->ticks[9].AddFlag(Flag(Flag::Id::Spin, false));
    record->ticks[12].AddFlag(Flag(Flag::Id::SteerRight));
    // Far off the line from 13 to 15 on purpose: any blending towards this sample would show in z.
    record->ticks[14].pz = 40.0f;
    record->ticks[14].AddFlag(Flag(Flag::Id::Spawn));
    // A second crossing on the very last sample, whose flags could be applied again in each frame
    // the ghost spends there.
    record->ticks[20].AddFlag(Flag(Flag::Id::CrossLine));
    record->raceTime = 0.65f;
    record->raceStateResult = RaceRecord::RaceStateResult::Damaged;
    return record;
}

TEST_F(GhostReplayTest, RecordedTogglesActOnceEachEvenAcrossALongFrame) {
    RaceFixture race;
    race.BuildDefaultTrack();
    race.opponent.hasValidGhost = true;
    race.opponent.ghostRecord = ScriptedGhost();
    GameManager& g = race.StartRace(1);
    int finishes = 0;
    EventManager::Subscribe(&EventManager::onCarCrossedFinishLine, *EventManager::Current(), [&](Car* car) {
        if (car && car->GetPlayerNumber() == 2) ++finishes;
    });
    race.RunToGreen();
    Car& ghost = race.CarOf(2);
    ControlHandler& driver = *ghost.controlHandler();
    const RacerProfile& entry = g.race.racers[1].profile;
    EXPECT_EQ(entry.ghostRaceTime, 0.65f) << "the outcome is known from the start";
    EXPECT_TRUE(entry.ghostDamaged);
    // The location of the last sample, 0.05 * 20.
    EXPECT_FLOAT_EQ(entry.ghostLastLocation.percentage, 1.0f);

    while (g.elapsedPlayedTime < 0.16f) race.Frame();
    EXPECT_TRUE(driver.IsNitro()) << "from halfway to the boosted sample";
    EXPECT_TRUE(Near(ghost.yaw->Rotation(), kYaw));
    while (g.elapsedPlayedTime < 0.36f) race.Frame();
    EXPECT_EQ(ghost.yaw->LocalRotation(), glm::quat(1, 0, 0, 0)) << "a spin turns the spin transform instead";
    EXPECT_TRUE(Near(ghost.spin->Rotation(), kYaw));
    // Runs from about 0.36 s to past 0.65 s, over the halfway points of sample 6 with the crossing
    // and sample 7 with the end of the boost. Both must act, although no frame falls between them.
    race.engine.Frame(0.3);  // Past the finish sample in one frame.
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(driver.IsNitro());
    while (g.elapsedPlayedTime < 1.16f) race.Frame();
    EXPECT_TRUE(driver.IsSteerRight());
    // Sample 11's value, 0.05 * 11: the location is not blended towards sample 12, although that
    // sample's steering flag is already on.
    EXPECT_FLOAT_EQ(ghost.raceLocation().percentage, 0.55f);
    while (g.elapsedPlayedTime < 1.32f) race.Frame();
    // Just after sample 13, blending from z 13 to 40 would give about 18; the respawn flag on
    // sample 14 puts the ghost at 40 at once.
    EXPECT_EQ(ghost.transform().Position().z, 40.0f) << "a respawn is a jump";
    // Three seconds, well past the last sample at 2 s, so that its crossing has many frames in
    // which it might repeat.
    race.Frame(150);
    EXPECT_EQ(finishes, 2) << "the last sample's finish acts once, not in every frame after it";
    EXPECT_EQ(ghost.transform().Position().z, 20.0f);
}

TEST_F(GhostReplayTest, AGhostWithoutARecordingStaysWhereItsStatesPutIt) {
    RaceFixture race;
    race.BuildDefaultTrack();
    race.opponent.hasValidGhost = true;
    // Only a file name is given and no record, so the ghost has nothing to replay.
    race.opponent.ghostFileName = "NoSuchGhost.bytes";
    race.StartRace(1);
    race.RunToGreen();
    Car& ghost = race.CarOf(2);
    // Taken after the green light, once the states have placed the car.
    glm::vec3 start = ghost.transform().Position();
    race.Frame(50);
    EXPECT_TRUE(race.In(ghost, CarStateType::GhostRace));
    EXPECT_EQ(ghost.transform().Position(), start);
}

TEST_F(GhostReplayTest, InTheTutorialABoostingPlayerSlowsTheGhostsClockWithinHalfASecond) {
    RaceFixture race;
    race.BuildDefaultTrack();
    race.opponent.hasValidGhost = true;
    race.opponent.ghostRecord = ScriptedGhost();
    GameManager& g = race.StartRace(1, true);
    race.RunToGreen();
    while (race.Local().engine->GetEnabledBoost() != CarEngine::BoostType::None) race.Frame();
    // The cast to a reference throws if the opponent is not driven by a ghost handler, which fails
    // the test here.
    auto& ghostDriver = dynamic_cast<ControlHandlerGhost&>(*race.CarOf(2).controlHandler());
    // The rate before the boost, so that the drop checked at the end can be put down to it.
    EXPECT_GT(ghostDriver.tutorialSpeedMult(), 0.8f);
    race.Local().engine->EnableBoost(CarEngine::BoostType::Floor);
    float boostStart = g.elapsedPlayedTime;
    while (g.elapsedPlayedTime < boostStart + 0.5f) race.Frame();
    // Exact equality: within the half second the rate must have arrived at its lower limit, not
    // just come near it.
    EXPECT_EQ(ghostDriver.tutorialSpeedMult(), ControlHandlerGhost::kTutorialSlowRate);
}

}  // namespace
}  // namespace sv
