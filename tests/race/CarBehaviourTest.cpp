/*
 * Drives the player's car through collisions, jumps, spins, crashes, damage, boosts and drifts,
 * and checks the state, speed, heading, health and tricks that result. A typical test sets a pose
 * and speed, strikes a wall or moves a finger, then runs frames until the state machine leaves the
 * state under test. Frames last 0.02 s, so 50 of them make a second. Health, the collision count
 * and the list of tricks carry over within a test, so later steps build on earlier ones. The last
 * two tests look at the tyre marks that the road holds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RaceTestSupport.h"
#include "engine/math/Quaternions.h"
#include "engine/physics/Rigidbody.h"
#include "race/RaceMath.h"
#include "race/car/CarDamage.h"
#include "race/car/CarStates.h"
#include "race/drivers/ControlHandlerScreen.h"

namespace sv {
namespace {

using test::RaceFixture;

class CarBehaviourTest : public ::testing::Test, public RaceFixture {
protected:
    // The catalogue member is constructed before this body runs, so it exists by the time the race
    // is set up. Tests therefore begin on a green light with no opponents and the car already
    // rolling for 0.2 s.
    CarBehaviourTest() {
        BuildDefaultTrack();
        StartRace(0);
        RunToGreen();
        Frame(10);
    }
    /// Puts the player's car on the start straight's centre line, turned `degrees` from the road, at `speed`.
    void Place(float degrees, float speed, float z = 150.0f) {
        // Only the pose and the engine speed are written. State, health and any running boost stay
        // as they were, so a test that places the car twice has to deal with what the first hit
        // left behind.
        Local().transform().SetPosition({0.0f, 0.0f, z});
        Local().transform().SetRotation(race::YawRotation(degrees));
        Local().engine->SetSpeedUnits(speed);
    }
    /// A hit head-on into a wall facing the car.
    void Hit(bool prevent = false, bool force = false) {
        // The wall is built from the car's own forward direction, so it is square to the car at
        // any heading. What varies between tests is the angle to the road, which is the one given
        // to Place.
        glm::vec3 f = Local().transform().Forward();
        Local().SolveCollision({}, -f, Local().transform().Position() + f * 3.0f, prevent, force);
    }
    /// A finger down mid-screen and dragged 200 pixels down, which arms a drift; the finger stays down.
    static PointerEventData SwipeDown(ControlHandlerScreen& touch) {
        PointerEventData e;
        e.pointerId = 7;
        e.position = {960.0f, 540.0f};
        touch.OnPointerDown(e);
        // Downward is negative y here. The same event is returned so that the caller can lift this
        // finger by its id, 7.
        e.delta = {0.0f, -200.0f};
        touch.OnDrag(e);
        return e;
    }
    // Counts down from 1 for an undamaged car: one Mid hit of 0.25 leaves 0.75.
    float Health() { return Local().carDamage->damage(); }
    // Degrees from the road on the start straight, in the same sense as the angle passed to Place.
    float Heading() { return race::Heading(Local().transform().Forward()); }
    test::RaceCatalogue catalogue;
};

TEST_F(CarBehaviourTest, MovesGoThroughTheCarsLiveBodyAndStraightToThePoseWithoutOne) {
    Car& car = Local();
    Transform& t = car.transform();
    // Through a body a move waits for the next step; without one it is the pose at once.
    auto movesAtOnce = [&] {
        // The target is worked out from the present pose on each call, so it always asks for a
        // real change and an ignored move cannot pass as one carried out.
        const glm::vec3 to = t.Position() + glm::vec3(0.0f, 0.0f, 1.0f);
        car.Move(to);
        return t.Position() == to;
    };
    auto turnsAtOnce = [&] {
        const glm::quat to = race::YawRotation(Heading() + 10.0f);
        car.Rotate(to);
        return t.Rotation() == to;
    };
    EXPECT_FALSE(movesAtOnce());
    EXPECT_FALSE(turnsAtOnce());
    Rigidbody* body = car.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Destruction is deferred: until the next frame the component is still attached but already
    // dying. The checks before and after Frame() cover both the dying and the removed body.
    GameObject::Destroy(*body);
    EXPECT_TRUE(movesAtOnce()) << "a body being destroyed takes no move";
    EXPECT_TRUE(turnsAtOnce());
    Frame();
    EXPECT_TRUE(movesAtOnce()) << "nor does a body gone";
    Rigidbody& another = car.gameObject().AddComponent<Rigidbody>();
    another.SetKinematic(true);
    another.useGravity = false;
    EXPECT_FALSE(movesAtOnce()) << "a new body takes the moves";
    EXPECT_FALSE(turnsAtOnce());
}

TEST_F(CarBehaviourTest, TheCollisionTableDecidesScrapeSpinOrCrash) {
    Place(30.0f, 80.0f);
    Hit();
    EXPECT_TRUE(In(Local(), CarStateType::Spin)) << "30 degrees at 80";
    EXPECT_NEAR(Health(), 0.75f, 1e-5f) << "Mid damage";
    // The severity reads the body after it was turned back along the road: 1 - cos 30 degrees.
    float h = 1.0f - std::cos(30.0f * kDegToRad);
    // Worked through: h = 1 - 0.866 = 0.134, the kept share is 0.3 + 0.4 * 0.134 = 0.354, and 80
    // drops to about 28.3.
    EXPECT_NEAR(Local().engine->speedUnits(), 80.0f * race::Lerp(0.3f, 0.7f, h), 1e-3f);
    EXPECT_NEAR(Heading(), 0.0f, 1e-3f) << "turned back along the road";

    // Placing the car again restores its angle and speed but leaves it in Spin, so this hit
    // differs from the first only by the state.
    Place(30.0f, 80.0f);
    Hit();
    EXPECT_NEAR(Health(), 0.75f, 1e-5f) << "a spinning car takes no further damage";
    EXPECT_TRUE(In(Local(), CarStateType::Spin));
    EXPECT_EQ(GameManager::Current()->collisions, 2) << "but every hit counts against the clean race";
}

TEST_F(CarBehaviourTest, ANearFrontalHitAtSpeedCrashesWithoutTurning) {
    // Steeper and faster than the spin case. The damage is 0.6, which leaves 0.4.
    Place(65.0f, 120.0f);
    Hit();
    EXPECT_TRUE(In(Local(), CarStateType::Crash));
    EXPECT_NEAR(Health(), 0.4f, 1e-5f);
    EXPECT_NEAR(Heading(), 65.0f, 1e-3f) << "breaks through: the heading stays";
}

TEST_F(CarBehaviourTest, AColliderThatForbidsBreakingThroughTurnsTheCarAndASlowHitScrapes) {
    Place(65.0f, 120.0f);
    // Same angle and speed as the frontal crash that keeps its heading; only the prevent flag
    // differs. It changes the heading but not the outcome, which is still Crash.
    Hit(true);
    EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
    EXPECT_TRUE(In(Local(), CarStateType::Crash));
    // Eight seconds let the crash play out. The health lost in it is not given back, which is why
    // the scrape below is measured from 0.4.
    Frame(400);
    Place(65.0f, 35.0f);
    Local().stateMachine()->SetState(CarStateType::Move);
    Hit();
    EXPECT_TRUE(In(Local(), CarStateType::Move)) << "65 degrees at 35 only scrapes";
    float h = 1.0f - std::cos(65.0f * kDegToRad);
    // h = 1 - 0.423 = 0.577, so the share kept is 0.8 + 0.15 * 0.577 = 0.887 and 35 becomes about
    // 31.0. A scrape costs far less speed than a spin.
    EXPECT_NEAR(Local().engine->speedUnits(), 35.0f * race::Lerp(0.8f, 0.95f, h), 1e-3f);
    EXPECT_NEAR(Health(), 0.4f - 0.001f, 1e-5f) << "VeryLow damage";
    EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
}

TEST_F(CarBehaviourTest, ACarExactlyOnTheCentreLineAtAStandstillEscapesAlongTheRoad) {
    // Offset from the centre line and speed are both zero, so neither gives a direction to turn
    // to. Normalising such a vector would yield NaN and spread it into the rotation.
    Place(20.0f, 0.0f);
    Hit();
    EXPECT_FALSE(std::isnan(Local().transform().Rotation().w));
    EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
}

TEST_F(CarBehaviourTest, AHitInTheAirDoesNoDamageButCountsAndCancelsTheBoostClear) {
    Local().engine->SetBoostPercentage(1.0f);
    // The boost has to be running before the hit, otherwise there would be no boost clear to
    // cancel.
    ASSERT_TRUE(Local().TryEnableBoostCoroutine(CarEngine::BoostType::Input));
    Place(0.0f, 50.0f);
    ASSERT_TRUE(Local().stateMachine()->state()->Jump());
    Hit();
    EXPECT_FLOAT_EQ(Health(), 1.0f);
    EXPECT_FALSE(Local().isBoostClear());
    EXPECT_EQ(GameManager::Current()->collisions, 1);
}

TEST_F(CarBehaviourTest, ACleanNitroPaysTheBoostClearTrick) {
    Local().engine->SetBoostPercentage(1.0f);
    ASSERT_TRUE(Local().TryEnableBoostCoroutine(CarEngine::BoostType::Input));
    EXPECT_FALSE(Local().TryEnableBoostCoroutine(CarEngine::BoostType::Input)) << "the tank is running";
    // Four seconds without a collision, enough for the tank to run dry and the boost to end.
    Frame(200);
    EXPECT_EQ(Local().engine->GetEnabledBoost(), CarEngine::BoostType::None);
    auto trick = GameManager::Current()->GetUnfinishedTrick(Trick::TrickType::BoostClear);
    EXPECT_EQ(trick, nullptr) << "finished at once";
    // Summing over all matching tricks, rather than taking one, makes a second payment fail the
    // test too.
    int paid = 0;
    for (const auto& t : GameManager::Current()->performedTricks) {
        if (t->type == Trick::TrickType::BoostClear) paid += t->money;
    }
    EXPECT_EQ(paid, Trick::moneyBoostClear);
}

TEST_F(CarBehaviourTest, DamageToExactlyZeroDestroysAndIsGameOver) {
    // 4 * 0.25 is exactly 1 in binary floating point, so health lands on 0 itself and not just
    // below it. This pins the comparison to include zero.
    for (int i = 0; i < 4; ++i) Local().carDamage->DoDamage(CarDamage::DamageType::Mid);
    EXPECT_TRUE(In(Local(), CarStateType::Damaged));
    EXPECT_TRUE(GameManager::Current()->IsGameOver());
    EXPECT_FLOAT_EQ(Local().carDamage->DoDamage(CarDamage::DamageType::High), 0.0f) << "final state";
    EXPECT_GT(Local().carDamage->Repair(CarDamage::DamageType::Low), 0.0f) << "a repair works in any state";
}

TEST_F(CarBehaviourTest, NoDamageAfterTheLineEvenInAJump) {
    Place(0.0f, 50.0f);
    ASSERT_TRUE(Local().stateMachine()->state()->Jump());
    // The line is crossed while the car is in Jump, so the protection must not depend on the car
    // being in Move at that moment.
    Local().CrossFinishLine();
    for (int i = 0; i < 5; ++i) Local().carDamage->DoDamage(CarDamage::DamageType::VeryHigh);
    EXPECT_FALSE(In(Local(), CarStateType::Damaged));
    EXPECT_TRUE(GameManager::Current()->IsGameFinishedWithVictory());
}

TEST_F(CarBehaviourTest, AJumpBouncesToRestAndPaysItsAirTime) {
    Place(0.0f, 50.0f);
    ASSERT_TRUE(Local().stateMachine()->state()->Jump());
    auto* jump = dynamic_cast<CarStateJump*>(Local().stateMachine()->state());
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->jumpVelocity(), 20.0f) << "at 50 or more the launch is the strongest";
    EXPECT_TRUE(Local().engine->onAir);
    int frames = 0;
    // The limit of 500 frames, 10 s, turns a jump that never lands into a failed check on Move
    // instead of an endless loop.
    while (In(Local(), CarStateType::Jump) && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(In(Local(), CarStateType::Move));
    EXPECT_FALSE(Local().engine->onAir);
    EXPECT_NEAR(Local().transform().Position().y, 0.0f, 1e-3f);
    std::shared_ptr<Trick> airTime;
    for (const auto& t : GameManager::Current()->performedTricks) {
        if (t->type == Trick::TrickType::AirTime) airTime = t;
    }
    ASSERT_NE(airTime, nullptr);
    EXPECT_TRUE(airTime->isFinished);
    EXPECT_GT(airTime->quantity, 20);
    // Air time pays one unit of money per unit of quantity.
    EXPECT_EQ(airTime->money, airTime->quantity);
}

TEST_F(CarBehaviourTest, ASpinTurnsTheLongWayRoundAndEndsAlongTheRoad) {
    // The target is the same heading modulo 360, reached by the longer turn: 90 becomes 90 - 360 =
    // -270, and -45 becomes -45 + 360 = 315. At 0 that is a whole turn, and at 180 both ways are
    // equally long, so the angle stays.
    EXPECT_FLOAT_EQ(CarStateSpin::SpinTargetFor(0.0f), 360.0f);
    EXPECT_FLOAT_EQ(CarStateSpin::SpinTargetFor(90.0f), -270.0f);
    EXPECT_FLOAT_EQ(CarStateSpin::SpinTargetFor(-45.0f), 315.0f);
    EXPECT_FLOAT_EQ(CarStateSpin::SpinTargetFor(180.0f), 180.0f);
    Place(30.0f, 80.0f);
    Hit();
    ASSERT_TRUE(In(Local(), CarStateType::Spin));
    // 1 / 1.5 s is about 34 frames, so 40 leave a small margin.
    Frame(40);
    EXPECT_TRUE(In(Local(), CarStateType::Move)) << "a spin lasts 1 / 1.5 s";
    EXPECT_NEAR(Heading(), 0.0f, 0.5f);
}

TEST_F(CarBehaviourTest, ACrashRollsSettlesAndRespawnsAtTheSectionStart) {
    int respawns = 0;
    EventManager::Subscribe(&EventManager::onCarRespawn, *EventManager::Current(), [&](Car*) { ++respawns; });
    Place(65.0f, 120.0f, 300.0f);
    Hit();
    ASSERT_TRUE(In(Local(), CarStateType::Crash));
    int frames = 0;
    while (In(Local(), CarStateType::Crash) && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(In(Local(), CarStateType::Move));
    EXPECT_EQ(respawns, 1);
    // The car crashed at z = 300 and is expected back at the start of section 1, not where it was
    // hit.
    RoadSection& start = *track->Sections()[1];
    glm::vec3 p = start.GetFirstChunk()->GetStartWorldPosition();
    EXPECT_NEAR(Local().transform().Position().x, p.x, 0.5f);
    EXPECT_NEAR(Local().transform().Position().z, p.z, 5.0f);
    // Neutral is accepted while a shift is under way, since the gearbox passes through it then.
    // Only neutral without a shift means it was left disengaged.
    EXPECT_FALSE(Local().engine->neutral() && !Local().engine->shifting()) << "the gearbox is engaged again";
}

TEST_F(CarBehaviourTest, AFatalCrashDoesNotRespawnTheWreck) {
    int respawns = 0;
    EventManager::Subscribe(&EventManager::onCarRespawn, *EventManager::Current(), [&](Car*) { ++respawns; });
    // Leaves 0.55 of health, less than the 0.6 that the crash takes, so the same hit that is
    // survivable on a fresh car is fatal here.
    Local().carDamage->DoDamage(CarDamage::DamageType::High);
    Place(65.0f, 120.0f, 300.0f);
    Hit();
    EXPECT_TRUE(In(Local(), CarStateType::Damaged)) << "0.45 + 0.6 of damage";
    Frame(300);
    EXPECT_EQ(respawns, 0);
    EXPECT_TRUE(In(Local(), CarStateType::Damaged));
}

TEST_F(CarBehaviourTest, AnArmedDriftStartsWithSteeringAndPaysItsDistance) {
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    PointerEventData e = SwipeDown(*touch);
    Frame(2);
    EXPECT_TRUE(touch->IsBrake());
    EXPECT_TRUE(Local().IsPreparedForSkid());
    touch->OnPointerUp(e);
    Place(0.0f, 60.0f, 100.0f);
    // A second finger, right of the middle of the screen, does the steering. The first was lifted
    // before, so the drift starts from the armed request and not from a finger still held.
    e.pointerId = 8;
    e.position = {1500.0f, 540.0f};
    touch->OnPointerDown(e);
    Frame(2);
    ASSERT_TRUE(In(Local(), CarStateType::Skid));
    Frame(40);
    touch->OnPointerUp(e);
    int frames = 0;
    while (In(Local(), CarStateType::Skid) && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(In(Local(), CarStateType::Move)) << "the drift unwinds without steering";
    std::shared_ptr<Trick> drift;
    for (const auto& t : GameManager::Current()->performedTricks) {
        if (t->type == Trick::TrickType::Drift) drift = t;
    }
    ASSERT_NE(drift, nullptr);
    EXPECT_TRUE(drift->isFinished);
    EXPECT_GT(drift->quantity, 40);
    // An eighth per unit, rounded down: a quantity of 41 gives 5.125 and pays 5.
    EXPECT_EQ(drift->money, static_cast<int>(std::floor(0.125f * static_cast<float>(drift->quantity))));
}

TEST_F(CarBehaviourTest, AnArmedDriftLapsesAfterASecondUntilTheLine) {
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    PointerEventData e = SwipeDown(*touch);
    Frame();
    touch->OnPointerUp(e);
    // Starts at 1 because one frame has already run since the swipe.
    int frames = 1;
    while (touch->IsBrake()) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 25, 1) << "the brake request lasts 0.5 s";
    // About 25 + 48 = 73 frames after the swipe, just short of the 75 that make 0.5 s of request
    // plus 1 s of grace. Four more pass that limit.
    Frame(48);
    EXPECT_TRUE(Local().IsPreparedForSkid()) << "up to 1 s after the request";
    EXPECT_TRUE(Local().brakeLightsRequested()) << "the brake lights show the armed drift";
    Frame(4);
    EXPECT_FALSE(Local().IsPreparedForSkid());
    EXPECT_FALSE(Local().brakeLightsRequested());
}

}  // namespace
}  // namespace sv

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "race/car/CarWheelSystem.h"
#include "track/Road.h"
#include "track/RoadSkidmarks.h"

namespace sv {
namespace {

TEST_F(CarBehaviourTest, ADriftMarksTheRoadWithOneStripPerWheel) {
    auto asphalt = std::make_shared<RoadSurfaceData>();
    asphalt->skidMarksMaterial = std::make_shared<Material>(Shader::FromSource("Marks", R"GLSL(
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
void main() { sv_Target = vec4(0.1); }
)GLSL"));
    game->race.surfaces = {asphalt};
    // Gives the car time to pick up the new surface, whose material the marks need, before the
    // drift begins.
    Frame(2);
    EXPECT_EQ(Local().lastRoadSurfaceVisited(), asphalt.get());
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    PointerEventData e = SwipeDown(*touch);
    Frame(2);
    touch->OnPointerUp(e);
    Place(0.0f, 60.0f, 100.0f);
    e.pointerId = 8;
    e.position = {1500.0f, 540.0f};
    touch->OnPointerDown(e);
    Frame(30);
    ASSERT_TRUE(In(Local(), CarStateType::Skid));
    // The argument true includes inactive objects, so hidden strips would be counted as well.
    std::vector<RoadSkidmarks*> strips = game->road->gameObject().GetComponentsInChildren<RoadSkidmarks>(true);
    EXPECT_EQ(strips.size(), 4u);
    for (RoadSkidmarks* strip : strips) EXPECT_GT(strip->markIndex(), 0);
    for (CarWheel* wheel : Local().wheelSystem->GetAllWheels()) {
        EXPECT_FALSE(std::isnan(wheel->transform().Position().x));
    }
}

TEST_F(CarBehaviourTest, TheRoadKeepsOneHiddenMarkedStripPerTyreMarkMaterialForTheWarmUp) {
    // The drawing warm-up reaches hidden renderers: each strip needs a mark to draw, and the surfaces sharing a
    // material need only one.
    auto shared = std::make_shared<RoadSurfaceData>();
    shared->skidMarksMaterial = RoadSkidmarks::CreateMaterial({0.1f, 0.1f, 0.1f, 0.8f});
    auto sharing = std::make_shared<RoadSurfaceData>(*shared);
    auto dirt = std::make_shared<RoadSurfaceData>();
    dirt->skidMarksMaterial = RoadSkidmarks::CreateMaterial({0.4f, 0.3f, 0.2f, 0.8f});
    // Covers the entries that add no strip: a null surface, one without a material, and one whose
    // copied pointer refers to a material already seen. Five entries leave two strips.
    game->race.surfaces = {shared, nullptr, sharing, std::make_shared<RoadSurfaceData>(), dirt};
    game->road->PrepareSkidmarksForWarmUp();
    std::vector<RoadSkidmarks*> strips = game->road->gameObject().GetComponentsInChildren<RoadSkidmarks>(true);
    ASSERT_EQ(strips.size(), 2u);
    for (RoadSkidmarks* strip : strips) {
        EXPECT_FALSE(strip->gameObject().ActiveInHierarchy());
        EXPECT_GT(strip->marksMesh()->IndexCount(0), 0u);
    }
    // The strips come in the order in which their materials first appear in the list.
    EXPECT_EQ(strips[0]->GetComponent<MeshRenderer>()->SharedMaterial(), shared->skidMarksMaterial);
    EXPECT_EQ(strips[1]->GetComponent<MeshRenderer>()->SharedMaterial(), dirt->skidMarksMaterial);
}

}  // namespace
}  // namespace sv
