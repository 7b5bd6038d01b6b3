/*
 * Checks the race camera's rig and its chase calculations. The first group builds the rig alone
 * and covers shakes, clipping distances, the gloss value, the ring of anchors and the change of
 * states; the second puts it in a race, with a road or without one. The chase functions are static
 * and read the car and the lens through the rig, so a test sets the speed, boost or field of view
 * first and then compares the returned value.
 */
#include <gtest/gtest.h>

#include "RaceHudTestSupport.h"
#include "engine/render/Shader.h"
#include "race/car/CarEngine.h"
#include "racehud/camera/CameraStateIntro.h"
#include "racehud/camera/CameraStateRace.h"
#include "racehud/camera/CameraStateRevStart.h"
#include "racehud/camera/CameraTravelPath.h"

namespace sv {
namespace {

using test::CameraFixture;

/// The rig on its own, with no race around it.
class CarCameraRigTest : public ::testing::Test {
protected:
    CarCameraRigTest() {
        rig = &BuildCarCameraRig(nullptr);
        rig->gameObject().SetActive(true);
        engine.Frame(0.02);
    }
    Engine engine;
    CarCamera* rig = nullptr;
};

TEST_F(CarCameraRigTest, ALoopingShakeRestartsUntilWithdrawnAndRequestsMeanwhileAreNotRestarts) {
    CarCamera::CameraShake& small = *rig->smallShake();
    int first = rig->SmallShake(true);
    int second = rig->SmallShake(false);
    EXPECT_EQ(second, first + 1) << "a request while it runs still takes an ident";
    EXPECT_EQ(small.LoopRequestCount(), 1u);
    for (int i = 0; i < 40; ++i) engine.Frame(0.02);  // 0.8 s: past two cycles of 0.3 s
    EXPECT_TRUE(small.IsPlaying()) << "the looping request keeps it going";
    EXPECT_TRUE(rig->mediumShake() && !rig->mediumShake()->IsPlaying()) << "each strength is its own shake";

    // Withdrawing the request does not cut the shake: it plays its 0.3 s cycle to the end, and the
    // 0.4 s run below is enough for that.
    rig->StopShake(first);
    EXPECT_TRUE(small.IsPlaying()) << "the running cycle finishes";
    for (int i = 0; i < 20; ++i) engine.Frame(0.02);
    EXPECT_FALSE(small.IsPlaying());

    rig->BigShake(true);
    rig->EnableRevShaking(true);
    // No frame has run since, so the rev shake must stop the others, drop their loop requests and
    // bring the child camera back to its rest position at once.
    EXPECT_FALSE(rig->bigShake()->IsPlaying()) << "the rev shake ends every other shake";
    EXPECT_EQ(rig->bigShake()->LoopRequestCount(), 0u);
    EXPECT_EQ(rig->childCamera->transform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(CarCameraRigTest, FarClippingKeepsTheTerrainAtTheFarPlane) {
    Camera& camera = *rig->childCamera;
    struct Case {
        bool overrideOn;
        float terrain, other;
        float far;        ///< Expected far plane.
        float cullOther;  ///< Expected distance of an ordinary layer.
    };
    const float before = camera.farClipPlane;
    // The far plane becomes the larger of the two distances. A layer distance of 0 stands for the
    // far plane itself, so an ordinary layer gets its own number just when it ends nearer: 900 and
    // 300 give 300, while 200 and 600 give 0. With the override off, the far plane keeps its
    // value.
    for (Case c : {Case{false, 900, 300, before, 0}, Case{true, 900, 300, 900, 300}, Case{true, 500, 500, 500, 0},
                   Case{true, 200, 600, 600, 0}}) {
        rig->overrideFarClippingDistance = c.overrideOn;
        rig->terrainFarClipDistance = c.terrain;
        rig->otherFarClipDistance = c.other;
        camera.farClipPlane = before;
        rig->UpdateLayerCullDistances();
        EXPECT_FLOAT_EQ(camera.farClipPlane, c.far) << c.terrain << " " << c.other;
        EXPECT_FLOAT_EQ(camera.layerCullDistances[0], c.cullOther);
        EXPECT_FLOAT_EQ(camera.layerCullDistances[CarCamera::kTerrainLayer], 0.0f);
    }
}

TEST_F(CarCameraRigTest, TheGlossValueFollowsTheRigHeight) {
    for (auto [height, value] : {std::pair{25.0f, 0.5f}, {5.0f, 0.0f}, {60.0f, 1.0f}}) {
        rig->transform().SetPosition({0, height, 0});
        engine.Frame(0.02);
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(CarCamera::kSurfaceGlossShaderValue), value) << height;
    }
}

TEST_F(CarCameraRigTest, TheRingBlendsNeighbouringAnchors) {
    // The order fixes the angles: the first anchor stands at 0 degrees and the others follow every
    // 45.
    std::vector<Ref<Transform>*> ring{&rig->cameraUpRight,  &rig->cameraRight, &rig->cameraDownRight, &rig->cameraDown,
                                      &rig->cameraDownLeft, &rig->cameraLeft,  &rig->cameraUpLeft,    &rig->cameraUp};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        GameObject& anchor = GameObject::Create("Anchor");
        anchor.transform().SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
        *ring[i] = anchor.transform();
    }
    EXPECT_NEAR(rig->GetOffsetAndRotationWithAngle(22.5f).offset.x, 5.0f, 1e-4f);
    // 100 / 45 is 2.222, so the result lies 0.222 of the way from the third anchor at 20 to the
    // fourth at 30.
    EXPECT_NEAR(rig->GetOffsetAndRotationWithAngle(100.0f).offset.x, 22.222f, 1e-3f);
    EXPECT_NEAR(rig->GetOffsetAndRotationWithAngle(337.5f).offset.x, 35.0f, 1e-4f) << "the last sector closes the ring";
}

TEST_F(CarCameraRigTest, EveryRequestMakesAFreshStateAndTypesWithoutOneChangeNothing) {
    CameraStateMachine& machine = *rig->stateMachine();
    EXPECT_EQ(rig->gameObject().name, "CarCamera - Intro");
    CameraState* intro = machine.state();
    machine.SetState(CameraStateType::Intro);
    EXPECT_NE(machine.state(), intro) << "the current type again is a new state";
    machine.SetState(CameraStateType::Finish);
    EXPECT_EQ(rig->gameObject().name, "CarCamera - Finish");
    EXPECT_FALSE(rig->IsCameraOnRace()) << "the finish view is not the race view";
    // The machine has no state for this type, so the request leaves the finish view in place.
    machine.SetState(CameraStateType::TutorialRace);
    EXPECT_EQ(machine.state()->type(), CameraStateType::Finish);
    machine.SetState(CameraStateType::Race);
    EXPECT_TRUE(rig->IsCameraOnRace());
}

// With a race.

class CarCameraRaceTest : public ::testing::Test, public CameraFixture {
protected:
    CarCameraRaceTest() { BuildDefaultTrack(); }
};

/// A race on no road at all: the cars never find a chunk under them.
class CarCameraNoRoadTest : public ::testing::Test, public CameraFixture {};

TEST_F(CarCameraRaceTest, TheChaseLensFollowsSpeedAndBoost) {
    CarCamera& r = StartRaceWithCamera(1);
    Frame();
    CarEngine& engine = *Local().engine;
    struct Case {
        float kmh;
        float fov;
    };
    // The view narrows evenly from 90 at rest to 75 at 200 km/h and stays there beyond: 100 km/h
    // gives 82.5.
    for (Case c : {Case{0, 90}, Case{100, 82.5f}, Case{200, 75}, Case{260, 75}}) {
        engine.SetSpeedUnits(c.kmh / CarEngine::kKmhPerUnit);
        EXPECT_NEAR(CameraStateRace::CalculateTargetFOV(r), c.fov, 1e-3f) << c.kmh;
    }
    // The speed is still 260 km/h from the last case, so the boost adds to a base of 75.
    engine.SetBoostPercentage(1.0f);
    engine.EnableBoost(CarEngine::BoostType::Input);
    EXPECT_NEAR(CameraStateRace::CalculateTargetFOV(r), 90.0f, 1e-3f) << "75 and the boost's 15";
    EXPECT_FLOAT_EQ(CameraStateRace::CalculateTargetOffsetY(r), -r.autoCarCameraOffsetY);

    // At a field of view of 75 the camera stands 15 x 0.22 further back and 15 x 0.02 higher than at 90.
    glm::vec3 d = Local().transform().Forward();
    // The position depends on the lens's present angle, so setting the child camera is enough to
    // compare the two places.
    ChildCamera().fieldOfView = 90.0f;
    glm::vec3 still = CameraStateRace::CalculateTargetPosition(r, d, 0.0f);
    ChildCamera().fieldOfView = 75.0f;
    glm::vec3 fast = CameraStateRace::CalculateTargetPosition(r, d, 0.0f);
    EXPECT_NEAR(glm::dot(still - fast, d), 3.3f, 1e-3f);
    EXPECT_NEAR(fast.y - still.y, 0.3f, 1e-3f);
}

TEST_F(CarCameraRaceTest, AutomaticOffsetsComeFromTheCarsSize) {
    CarCamera& r = StartRaceWithCamera(1);
    Frame();
    Bounds box = Local().GetCarBounds();
    // Extents are half sizes: half the car's length is subtracted here, while its full height is
    // added below.
    EXPECT_FLOAT_EQ(r.carDirectionCameraOffset, r.autoCarCameraOffsetZ - box.extents.z);
    EXPECT_FLOAT_EQ(r.upCameraOffset, box.Size().y + r.autoCarCameraOffsetY);
    EXPECT_EQ(r.car(), &Local());
    EXPECT_EQ(CarCamera::GetCarCamera(), &r);
}

TEST_F(CarCameraNoRoadTest, WithoutARoadChunkTheChaseFollowsTheCarsForwardAxis) {
    CarCamera& r = StartRaceWithCamera(1);
    Frame();
    // A turn of 30 degrees keeps the car's forward axis apart from the world's, so falling back to
    // a fixed axis would show.
    Local().transform().SetRotation(EulerToQuat({0, 30, 0}));
    ASSERT_EQ(Local().lastRoadChunkVisited(), nullptr);
    glm::vec3 d = CameraStateRace::CalculateTargetOffsetDirection(r);
    EXPECT_NEAR(glm::length(d - Local().transform().Forward()), 0.0f, 1e-5f);
    r.stateMachine()->SetState(CameraStateType::Race);
    Frame(5);
    glm::vec3 p = r.transform().Position();
    // A direction of no length would become NaN when normalised and spread into the position.
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_TRUE(dynamic_cast<CameraStateRace*>(r.stateMachine()->state())->sectionHorizonMap().empty());
}

}  // namespace
}  // namespace sv
