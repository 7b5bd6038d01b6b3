/*
 * Checks how cars are set up for a race and what the race then makes of their driving: layers and
 * ground rules, grid places, start quality, top speed and timed tricks, tutorial opponents, wheels
 * and ghosts. The race tests choose opponents, profile or tutorial first, start the race, then
 * step frames of 0.02 s and read cars and tricks. The rules, the wheel's owner lookup and the ray
 * checker for fast bodies are tested without a race.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "race/RaceMath.h"
#include "race/car/CarWheelSystem.h"
#include "race/drivers/ControlHandlerScreen.h"

namespace sv {
namespace {

using test::RaceFixture;

TEST(CarRulesTest, LayersByPlayerNumber) {
    EXPECT_EQ(Car::LayerNameForPlayer(1), "Car");
    EXPECT_EQ(Car::LayerNameForPlayer(2), "CarGhost2");
    EXPECT_EQ(Car::LayerNameForPlayer(4), "CarGhost4");
    // Numbers 2 and 4 get a ghost layer of their own; 5 has none and falls back to the plain one.
    EXPECT_EQ(Car::LayerNameForPlayer(5), "Car");
}

TEST(CarRulesTest, TheGroundTestTakesThePrimarySurfaceOrTheTerrain) {
    auto surface = [](int type, bool isSecondary) {
        RoadProbeHit hit;
        hit.isRoadSurface = true;
        hit.surfaceType = type;
        hit.isSecondary = isSecondary;
        return hit;
    };
    // The secondary hit comes first in the list on purpose: the primary must win by its kind, not
    // by its position.
    RoadProbeHit secondary = surface(1, true);
    RoadProbeHit primary = surface(4, false);
    RoadProbeHit terrain;
    terrain.isTerrain = true;
    RoadProbeResult a = RoadProbeResult::Resolve({secondary, primary, terrain}, true);
    EXPECT_EQ(a.surfaceType, 4);
    EXPECT_FALSE(a.canCollideWithTerrain);
    EXPECT_FALSE(a.usesTerrainSurface);
    RoadProbeResult b = RoadProbeResult::Resolve({terrain, terrain}, true);
    EXPECT_TRUE(b.usesTerrainSurface);
    // With nothing but terrain below, the result follows the flag passed in, as the call with
    // false shows.
    EXPECT_TRUE(b.canCollideWithTerrain) << "as roadBoundsCollisionEnabled";
    EXPECT_FALSE(RoadProbeResult::Resolve({terrain}, false).canCollideWithTerrain);
    // A secondary surface is enough to count as road, so terrain collision stays off although the
    // flag is on.
    EXPECT_FALSE(RoadProbeResult::Resolve({secondary, terrain}, true).canCollideWithTerrain);
}

class CarSetupTest : public ::testing::Test, public RaceFixture {
protected:
    // Only the track is built here. Each test starts the race itself because the number of
    // opponents, the profile and the tutorial flag differ, and they have to be set before the cars
    // are made.
    CarSetupTest() { BuildDefaultTrack(); }
    // Returns the latest trick of the type, finished or not, or null when there is none.
    std::shared_ptr<Trick> Last(Trick::TrickType type) {
        std::shared_ptr<Trick> found;
        for (const auto& t : game->performedTricks) {
            if (t->type == type) found = t;
        }
        return found;
    }
    int Count(Trick::TrickType type) {
        int n = 0;
        // The comparison adds 1 or 0. Open tricks count too, so a continued record stays at one.
        for (const auto& t : game->performedTricks) n += t->type == type;
        return n;
    }
    test::RaceCatalogue catalogue;
};

TEST_F(CarSetupTest, TheGridAndTheLineUp) {
    StartRace(3);
    Frame();
    glm::vec3 o = Local().startingLineOffset();
    // Passing true gives the staggered grid: the side alternates between +5 and -5, and each place
    // lies 8 further back.
    EXPECT_EQ(CarOf(1).GetStartLinePosition(true), o + glm::vec3(5, 0, 0));
    EXPECT_EQ(CarOf(2).GetStartLinePosition(true), o + glm::vec3(-5, 0, -8));
    EXPECT_EQ(CarOf(3).GetStartLinePosition(true), o + glm::vec3(5, 0, -16));
    // Passing false puts the cars side by side, 6 apart and centred on the offset.
    float lineUp[] = {9.0f, 3.0f, -3.0f, -9.0f};
    for (int n = 1; n <= 4; ++n) EXPECT_FLOAT_EQ(CarOf(n).GetStartLinePosition(false).x, o.x + lineUp[n - 1]);
    // The offset is negative because the car's position is not at its front: the car has to stand
    // back for its nose to touch the line.
    EXPECT_LT(o.z, 0.0f) << "the car's front stands on the line";
}

TEST_F(CarSetupTest, TheRevStartPaysByQuality) {
    StartRace(0);
    Frame();
    game->StartGame();
    Frame();
    Local().controlHandler()->isControlEnabled = true;
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    PointerEventData finger;
    finger.pointerId = 1;
    touch->OnPointerDown(finger);
    // Without this the engine would not take the gas that the finger gives, and the loop below
    // would run into its limit.
    Local().engine->SetStarted(true);
    // Rev into the best band, then start.
    CarEngine& engine = *Local().engine;
    int frames = 0;
    while (engine.rpm() < engine.rpmBestStart() && frames < 500) {
        Frame();
        ++frames;
    }
    touch->OnPointerUp(finger);
    // No frame runs between lifting the finger and this check, so the rpm cannot fall out of the
    // band before the race reads it.
    ASSERT_EQ(engine.CheckStart(), CarEngine::StartType::Best);
    game->StartRace();
    ASSERT_NE(Last(Trick::TrickType::PerfectStart), nullptr);
    EXPECT_EQ(Last(Trick::TrickType::PerfectStart)->money, Trick::moneyPerfectStart);
    // Checked without a further frame, so the boost must be accepted within StartRace itself.
    EXPECT_EQ(engine.GetEnabledBoost(), CarEngine::BoostType::Start) << "the start boost finds the Move state";
}

TEST_F(CarSetupTest, TopSpeedEarnsUntilTheLineAndLapsesASecondAfter) {
    RacerProfile fast;
    fast.skills.engine.gears = 1;  // One gear: no gear caps the speed below the top.
    StartRace(0, false, fast);
    RunToGreen();
    Local().engine->SetSpeedUnits(100.0f);
    // Half a second at 100 covers about 50 units, and a quarter of that, cut to a whole number,
    // pays 12.
    Frame(25);
    auto trick = Last(Trick::TrickType::MaxSpeed);
    ASSERT_NE(trick, nullptr);
    EXPECT_NEAR(trick->quantity, 50, 3) << "units driven at top speed";
    EXPECT_EQ(trick->money, static_cast<int>(0.25f * static_cast<float>(trick->quantity)));
    Local().engine->SetSpeedUnits(50.0f);
    // Another half second, inside the one second for which a lapsed top speed may still be
    // resumed, so the same trick goes on growing.
    Frame(25);
    EXPECT_FALSE(trick->isFinished) << "a short dip continues the record";
    Local().engine->SetSpeedUnits(100.0f);
    Frame(5);
    EXPECT_EQ(Count(Trick::TrickType::MaxSpeed), 1);
    Local().engine->SetSpeedUnits(40.0f);
    // 1.2 s below top speed, past that second, so the record closes and the next burst opens a new
    // one.
    Frame(60);
    EXPECT_TRUE(trick->isFinished) << "a second after top speed was left";
    Local().engine->SetSpeedUnits(100.0f);
    Frame(5);
    EXPECT_EQ(Count(Trick::TrickType::MaxSpeed), 2) << "a new record after the lapse";
    Local().CrossFinishLine();
    auto last = Last(Trick::TrickType::MaxSpeed);
    // The value is copied before the frames run, because the trick object is shared with the game
    // and would show any later change.
    int quantity = last->quantity;
    Frame(100);
    EXPECT_EQ(last->quantity, quantity) << "nothing more after the line";
}

TEST_F(CarSetupTest, ATrickWithAnAutomaticFinishClosesByItself) {
    StartRace(0);
    RunToGreen();
    auto box = std::make_shared<Trick>(Trick::TrickType::MoneyBox, 1, Trick::moneyMoneyBox, false);
    box->autoFinishTime = 2.0f;
    game->AddTrick(box);
    // 75 frames are 1.5 s of the 2 s allowed, so the trick is still open and must be the very same
    // object.
    Frame(75);
    ASSERT_EQ(game->GetUnfinishedTrick(Trick::TrickType::MoneyBox), box) << "1.5 s later it can be reused";
    box->quantity = 2;
    // Reuse raises quantity and money by hand and sets the time to 2 s again. The following 2.5 s
    // are longer than that, so nothing but time closes it.
    box->money += Trick::moneyMoneyBox;
    box->autoFinishTime = 2.0f;
    Frame(125);
    EXPECT_TRUE(box->isFinished);
    EXPECT_EQ(box->money, 40);
    EXPECT_EQ(game->GetUnfinishedTrick(Trick::TrickType::MoneyBox), nullptr);
}

TEST_F(CarSetupTest, TheTutorialPlacesAndHoldsItsOpponents) {
    StartRace(3, true);
    RunToGreen();
    glm::vec3 p = Local().transform().Position();
    // The second car waits 10 ahead of the player and the third 9 to the side. The tolerances
    // allow for small movement since the green light.
    EXPECT_NEAR(CarOf(2).transform().Position().z, p.z + 10.0f, 1.0f);
    EXPECT_NEAR(CarOf(3).transform().Position().x, p.x - 9.0f, 0.5f);
    EXPECT_FALSE(CarOf(4).controlHandler()->isControlEnabled);
    Frame(125);
    EXPECT_TRUE(CarOf(3).controlHandler()->isControlEnabled) << "after 2.5 s";
    EXPECT_FALSE(CarOf(4).controlHandler()->isControlEnabled) << "held 3.4 s";
    // Together 175 frames, 3.5 s, just past the fourth car's 3.4 s.
    Frame(50);
    EXPECT_TRUE(CarOf(4).controlHandler()->isControlEnabled);
    EXPECT_GT(Local().engine->rpmSkidStart(), Local().engine->skillMaxRPM()) << "no wheel spin in the tutorial";
}

TEST_F(CarSetupTest, TheFrontWheelsFollowTheSteeringAndStraightenWhenBlocked) {
    StartRace(0);
    RunToGreen();
    CarWheelSystem& wheels = *Local().wheelSystem;
    ASSERT_EQ(wheels.GetAllWheels().size(), 4u);
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    PointerEventData finger;
    finger.pointerId = 3;
    // Near the left edge of the screen, which steers left; left is the negative yaw.
    finger.position = {100.0f, 100.0f};
    touch->OnPointerDown(finger);
    Frame(10);
    EXPECT_FLOAT_EQ(wheels.wheelYawDegrees(), -CarWheelSystem::kMaxSteerDegrees);
    wheels.blockWheelsDirection = true;
    // The finger is still down, so the wheels straighten because of the block and not because
    // steering ended.
    Frame(10);
    EXPECT_FLOAT_EQ(wheels.wheelYawDegrees(), 0.0f);
}

}  // namespace
}  // namespace sv

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/CarWheel.h"
#include "race/car/RaycastColliderChecker.h"

namespace sv {
namespace {

// The lookup climbs the parents to the nearest car, and these steps change the tree under a wheel
// that has already answered once. An answer kept from before a move, a copy or the removal of the
// car would show up as the wrong owner.
TEST(CarWheelTest, AWheelTellsTheCarAboveItAsItMovesOrIsCopied) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    auto makeCar = [](const char* name) -> Car& {
        GameObject& object = GameObject::Create(name);
        Car& car = object.AddComponent<Car>();
        car.SetEnabled(false);  // Only its place in the tree counts here.
        return car;
    };
    Car& first = makeCar("First");
    Car& second = makeCar("Second");
    // Puts a plain object between wheel and car, so a lookup that tried only the direct parent
    // would fail.
    GameObject& wheels = GameObject::Create("Wheels", &first.transform());
    GameObject& object = GameObject::Create("Wheel", &wheels.transform());
    CarWheel& wheel = object.AddComponent<CarWheel>();
    EXPECT_EQ(wheel.OwnerCar(), &first) << "found through an object between them";
    EXPECT_EQ(wheel.OwnerCar(), &first);
    object.transform().SetParent(&second.transform());
    EXPECT_EQ(wheel.OwnerCar(), &second) << "moved onto another car";
    GameObject& copy = GameObject::Instantiate(object, &wheels.transform());
    // The original belongs to the second car at this point, so a copy that took over its answer
    // would name the wrong one.
    EXPECT_EQ(copy.GetComponent<CarWheel>()->OwnerCar(), &first) << "a copy elsewhere looks for its own car";
    object.transform().SetParent(nullptr);
    EXPECT_EQ(wheel.OwnerCar(), nullptr) << "off every car, as a wheel in the garage";
    object.transform().SetParent(&second.transform());
    EXPECT_EQ(wheel.OwnerCar(), &second);
    // Removes the Car component alone. The wheel keeps its parent object, which simply no longer
    // carries a car.
    GameObject::DestroyImmediate(second);
    EXPECT_EQ(wheel.OwnerCar(), nullptr) << "its car taken off the object it was on";
}

// The wall spans z 4.95 to 5.05 and the body jumps from 0 to 10 in one move. Its half-unit box
// overlaps the wall neither before nor after, so only a ray along the path can find it.
TEST(RaycastColliderCheckerTest, AFastBodyReportsTheThinColliderItPassedThrough) {
    Engine engine;
    engine.AddModule<PhysicsModule>();
    engine.Scenes().CreateScene("Test");
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0, 0, 5});
    BoxCollider& thin = wall.AddComponent<BoxCollider>();
    thin.SetSize({10, 10, 0.1f});
    thin.SetTrigger(true);
    GameObject& bullet = GameObject::Create("Bullet");
    Rigidbody& body = bullet.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    bullet.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    RaycastColliderChecker& checker = bullet.AddComponent<RaycastColliderChecker>();
    checker.sendTriggerMessage = true;
    int hits = 0;
    checker.onRaycastColliderCheckerCollision.Subscribe(checker, [&](const RaycastHit&) { ++hits; });
    engine.Frame(0.02);
    // Half of the 0.5 box, read after a frame has run.
    EXPECT_FLOAT_EQ(checker.minimumExtent(), 0.25f);
    body.MovePosition({0, 0, 10});
    // A move on a body waits for a physics step, so the position changes while these frames run
    // and not in the call above.
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_EQ(hits, 1);
    checker.sendTriggerMessage = false;
    // Sends the body back through the same wall with only the flag changed, so the count staying
    // at 1 is due to the flag.
    body.MovePosition({0, 0, 0});
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_EQ(hits, 1) << "triggers are reported only when asked";
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

/// A replay driver as the ghost replay makes one.
class ReplayDriver : public ControlHandler {
public:
    // Marks the driver as one that replays a file, which the car answers with its ghost states.
    ReplayDriver() { _isFileGhostHandler = true; }
};

TEST_F(CarSetupTest, AnOpponentReplayingARecordingIsAGhostWithoutBodyEngineOrSound) {
    // The factory is static and has to be in place before the race builds its cars. The driver it
    // returns belongs to its new game object, so the caller must not delete it.
    Car::ghostDriverFactory = [](Car&) -> ControlHandler* {
        return &GameObject::Create("ControlHandlerGhost").AddComponent<ReplayDriver>();
    };
    opponent.hasValidGhost = true;
    StartRace(1);
    Frame(2);
    // Cleared once the cars exist, because a static left set would reach later tests in the same
    // process.
    Car::ghostDriverFactory = nullptr;
    Car& ghost = CarOf(2);
    EXPECT_TRUE(ghost.controlHandler()->IsFileGhostHandler());
    EXPECT_TRUE(In(ghost, CarStateType::GhostStartingLine));
    EXPECT_EQ(ghost.GetComponent<Rigidbody>(), nullptr);
    // The collider stays on the ghost and is only switched off, whereas the body is gone
    // altogether.
    EXPECT_FALSE(ghost.GetComponent<BoxCollider>()->IsEnabled());
    game->StartGame();
    Frame();
    // The ghost has its own chain of states, moved on by the same StartGame and StartRace calls
    // that take the player's car to Move.
    EXPECT_TRUE(In(ghost, CarStateType::GhostEntryRace));
    EXPECT_FALSE(ghost.engine->IsEnabled());
    game->StartRace();
    Frame();
    EXPECT_TRUE(In(ghost, CarStateType::GhostRace));
    EXPECT_TRUE(In(Local(), CarStateType::Move));
}

}  // namespace
}  // namespace sv
