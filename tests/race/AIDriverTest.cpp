/*
 * Checks how computer-driven cars decide and drive, from single formulas up to whole races. The
 * first test calls static rule functions with plain numbers and needs no track. The others share a
 * fixture: each builds a track, and those that need cars start a race, run to green and then
 * either ask the AI about the car's surroundings or step frames until the opponents arrive.
 * Nothing moves between calls to the frame stepper, which lets a test change the scene and ask
 * again at the same instant.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RaceTestSupport.h"
#include "engine/physics/Collider.h"
#include "race/RaceMath.h"
#include "race/drivers/ControlHandlerAI.h"
#include "track/RoadColliders.h"

namespace sv {
namespace {

using test::RaceFixture;
using Strength = AIBehaviour::Strength;

TEST(AIBehaviourRulesTest, SectionHandicapAndFactors) {
    // The factor drops straight from 1 to 0 between 19 and 20, so both sides of the step are
    // pinned.
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::MaxFactorBySection(19), 1.0f);
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::MaxFactorBySection(20), 0.0f);
    // 25 sections: k = 2 (2.5 rounds to even); 35 sections: k = 4.
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::SectionHandicap(1.0f, 25, 2), 0.0f);
    // One section past k, over the sections that remain after k: (3 - 2) / (25 - 2) = 1/23, times
    // 0.35, about 0.015. At k itself the handicap is still 0.
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::SectionHandicap(1.0f, 25, 3), 1.0f / 23.0f * 0.35f);
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::SectionHandicap(1.0f, 35, 4), 0.0f);
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::SectionHandicap(1.0f, 35, 5), 1.0f / 31.0f * 0.35f);
    // Section 30 of 35 is far past k, so the zero first argument alone is what brings the result
    // to nothing.
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::SectionHandicap(0.0f, 35, 30), 0.0f) << "20 games or more";
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::CatchUpFactor(80.0f), 1.25f);
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::CatchUpFactor(20.0f), 1.0f);
    EXPECT_FLOAT_EQ(AIBehaviourAdaptativeDefault::HoldBackFactor(35.0f), 0.65f);
    EXPECT_FLOAT_EQ(AIBehaviourObstacleDefault::TargetLane(0.5f, false), 0.5f);
    EXPECT_FLOAT_EQ(AIBehaviourObstacleDefault::TargetLane(0.2f, false), 0.65f);
    EXPECT_FLOAT_EQ(AIBehaviourObstacleDefault::TargetLane(0.8f, true), 0.5f);
}

// The catalogue is a member, so it is built anew for each test, after both bases, and is gone
// before they are torn down.
class AIDriverTest : public ::testing::Test, public RaceFixture {
protected:
    test::RaceCatalogue catalogue;
};

TEST_F(AIDriverTest, TheLookAheadFindsTheNextBend) {
    BuildDefaultTrack();
    RoadChunk& start = *track->Sections()[1]->GetFirstChunk();
    AIBehaviour::NextDirection weak = AIBehaviour::GetNextDirection(start, 0);
    EXPECT_EQ(weak.direction, 0);
    EXPECT_EQ(weak.chunksAhead, 0) << "a weak driver does not look ahead";
    RoadChunk& beforeBend = *track->Sections()[1]->GetLastChunk();
    AIBehaviour::NextDirection pro = AIBehaviour::GetNextDirection(beforeBend, 4);
    EXPECT_EQ(pro.direction, 1) << "the right bend";
    EXPECT_EQ(pro.chunksAhead, 1);
    // With no bend in range the direction stays 0 and chunksAhead equals the range searched, here
    // 2; with a bend found, as above, it is the distance to it.
    AIBehaviour::NextDirection normal = AIBehaviour::GetNextDirection(start, 2);
    EXPECT_EQ(normal.direction, 0);
    EXPECT_EQ(normal.chunksAhead, 2);
}

TEST_F(AIDriverTest, TheObstacleAheadIsTheNearestOneTheSectionHoldsAtThatMoment) {
    auto withObstacles = [](test::SectionType type, int straights) {
        auto data = std::make_shared<RoadSectionData>();
        data->name = "With obstacles";
        data->type = type;
        data->chunks = test::Straights(straights);
        data->obstacleType = RoadSectionData::ObstacleType::Left;
        return RoadSectionTrackValue(data);
    };
    BuildTrack({withObstacles(test::SectionType::Straight, 2), withObstacles(test::SectionType::Start, 8),
                test::Section(test::SectionType::Finish, test::Straights(2)),
                test::Section(test::SectionType::Straight, test::Straights(4))});
    StartRace(0);
    RunToGreen();
    Car& car = Local();
    ASSERT_NE(car.lastRoadChunkVisited(), nullptr);
    RoadSection& section = *car.lastRoadChunkVisited()->section.Get();
    const glm::vec3 ahead = car.lastRoadChunkVisited()->transform().Forward();
    // As the track builder lays them: a collider that the cars meet, on an object below the section.
    auto place = [&](const char* name, float distance, Transform* parent) -> GameObject& {
        GameObject& object = GameObject::Create(name, parent);
        object.AddComponent<BoxCollider>();
        object.AddComponent<RoadColliderObstacle>();
        // Placed after parenting and by world point, so the distance is measured from the car
        // whatever the parent's own position.
        object.transform().SetPosition(car.transform().Position() + ahead * distance);
        return object;
    };
    auto found = [&] {
        Transform* obstacle = FindObstacleAhead(car, false).obstacle.Get();
        return obstacle ? obstacle->gameObject().name : std::string("none");
    };
    // The section's own obstacle type yields nothing here, so every later answer comes from the
    // objects placed by hand.
    EXPECT_EQ(found(), "none");
    place("Far", 60.0f, &section.transform());
    GameObject& near = place("Near", 30.0f, &section.transform());
    // At 10 units this is closer than "Near" at 30, so a search by bare distance would pick it
    // wrongly.
    place("Behind", -10.0f, &section.transform());
    EXPECT_EQ(found(), "Near");
    // From here to the frame below, the search must notice reparenting and destruction without a
    // frame in between; an answer remembered from an earlier call would fail.
    EXPECT_EQ(found(), "Near") << "asked again with nothing changed";
    GameObject& nearer = place("Nearer", 20.0f, nullptr);
    EXPECT_EQ(found(), "Near") << "not below the section yet";
    nearer.transform().SetParent(&section.transform(), true);
    EXPECT_EQ(found(), "Nearer") << "moved below the section";
    nearer.transform().SetParent(nullptr, true);
    EXPECT_EQ(found(), "Near") << "moved out again";
    GameObject::Destroy(near);
    EXPECT_EQ(found(), "Far") << "one being destroyed is no longer there";
    Frame();
    EXPECT_EQ(found(), "Far");
}

TEST_F(AIDriverTest, OpponentsDriveTheTrackToTheFinishOnTheRoad) {
    BuildDefaultTrack();
    StartRace(3);
    RunToGreen();
    // Index of the last section but one: in a track of four sections, 4 - 2 = 2.
    int finishOrder = static_cast<int>(track->Sections().size()) - 2;
    int offRoadFrames = 0;
    int frames = 0;
    auto arrived = [&] {
        for (int n = 2; n <= 4; ++n) {
            if (CarOf(n).raceLocation().section < finishOrder) return false;
        }
        return true;
    };
    // The cap of 3000 frames turns a stuck car into a failed expectation instead of an endless
    // loop.
    while (!arrived() && frames < 60 * 50) {
        Frame();
        ++frames;
        for (int n = 2; n <= 4; ++n) {
            Car& car = CarOf(n);
            RoadChunk* chunk = car.lastRoadChunkVisited();
            ASSERT_NE(chunk, nullptr);
            float across = chunk->GetPerpendicularPercentageAtWorldPoint(car.transform().Position());
            glm::vec3 mid = chunk->GetMidWorldPositionAtWorldPoint(car.transform().Position());
            // Counted per car, so one frame can add up to three. The distance is taken in all
            // three dimensions, and cars that have already arrived are still checked until the
            // last one does.
            if (glm::length(car.transform().Position() - mid) > chunk->Width() * 0.5f) ++offRoadFrames;
            (void)across;
        }
    }
    EXPECT_TRUE(arrived()) << "after " << frames << " frames";
    EXPECT_EQ(offRoadFrames, 0);
    for (int n = 2; n <= 4; ++n) EXPECT_TRUE(CarOf(n).IsMovingOrSkidding());
}

}  // namespace
}  // namespace sv

#include "race/drivers/ControlHandlerBot.h"

namespace sv {
namespace {

TEST_F(AIDriverTest, TheBotDriverAlsoReachesTheFinish) {
    BuildDefaultTrack();
    StartRace(1);
    Frame();
    // Swap the opponent's driver for the bot.
    Car& bot = CarOf(2);
    ControlHandler* ai = bot.controlHandler();
    // The old driver is switched off before the new one takes over, and the new one is given its
    // car before the car is given its driver. The swap comes before the green light, so the bot
    // handles the start itself.
    ai->SetEnabled(false);
    ControlHandlerBot& driver = ai->gameObject().AddComponent<ControlHandlerBot>();
    driver.car = bot;
    bot.SetControlHandler(driver);
    RunToGreen();
    int finishOrder = static_cast<int>(track->Sections().size()) - 2;
    int frames = 0;
    while (bot.raceLocation().section < finishOrder && frames < 60 * 50) {
        Frame();
        ++frames;
    }
    // The loop can also end at its frame cap, so arrival has to be checked again here.
    EXPECT_GE(bot.raceLocation().section, finishOrder);
    EXPECT_TRUE(bot.IsMovingOrSkidding());
    EXPECT_GT(driver.startTargetRPM(), 0.0f);
}

}  // namespace
}  // namespace sv
