/*
 * Checks a camera path made of timed segments, both by asking for the state at a given time and by
 * letting the engine play it. StartTravelling comes first, since it takes the camera's present
 * pose and field of view as the start of the first segment. Settings changed after that still
 * count in later queries, which the easing test relies on.
 */
#include <gtest/gtest.h>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "racehud/camera/CameraTravelPath.h"

namespace sv {
namespace {

using Chunk = CameraTravelPath::Chunk;

class CameraTravelPathTest : public ::testing::Test {
protected:
    CameraTravelPathTest() {
        GameObject& go = GameObject::Create("Camera");
        camera = &go.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        path = &go.AddComponent<CameraTravelPath>();
        path->onFinishEvent.Subscribe(go, [this] { ++finishes; });
    }

    static Chunk Line(glm::vec3 end, float time, float delay = 0.0f, float fov = 40.0f) {
        Chunk c;
        c.endPoint = end;
        c.time = time;
        c.delay = delay;
        c.fov = fov;
        return c;
    }

    Engine engine;
    Camera* camera = nullptr;
    CameraTravelPath* path = nullptr;
    int finishes = 0;
};

TEST_F(CameraTravelPathTest, ASegmentHoldsThroughItsDelayThenMovesAndTheEndPoseHoldsBeyondTheEnd) {
    // The timeline: hold until 2 s, move to z 10 until 3 s, move on to z 20 until 4 s.
    path->chunks = {Line({0, 0, 10}, 1.0f, 2.0f), Line({0, 0, 20}, 1.0f)};
    path->StartTravelling();
    EXPECT_FLOAT_EQ(path->GetTotalTime(), 4.0f);
    EXPECT_EQ(path->GetStateWithTime(1.9f).position, glm::vec3(0.0f)) << "held at the start pose";
    EXPECT_NEAR(path->GetStateWithTime(2.5f).position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(path->GetStateWithTime(2.5f).fov, 50.0f, 1e-4f) << "from the camera's 60 toward 40";
    EXPECT_NEAR(path->GetStateWithTime(3.5f).position.z, 15.0f, 1e-4f) << "the second starts at the first's end";
    for (float t : {4.0f, 9.0f}) {
        CameraTravelPath::State s = path->GetStateWithTime(t);
        EXPECT_NEAR(s.position.z, 20.0f, 1e-4f) << t;
        EXPECT_FLOAT_EQ(s.fov, 40.0f) << t;
    }
}

TEST_F(CameraTravelPathTest, PlaybackMovesTheTargetAndRaisesTheEndOnce) {
    path->chunks = {Line({0, 0, 10}, 0.1f)};
    path->StartTravelling();
    // Three frames cover 0.06 of 0.1 s, hence z 6. The ten after them run well past the end and
    // must not raise the event again.
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    EXPECT_NEAR(camera->transform().Position().z, 6.0f, 1e-3f);
    EXPECT_TRUE(path->isRunning());
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_FALSE(path->isRunning());
    EXPECT_EQ(finishes, 1);
    EXPECT_NEAR(camera->transform().Position().z, 10.0f, 1e-4f);
}

TEST_F(CameraTravelPathTest, ASegmentOfNoDurationIsAtItsEndAndAnEmptyPathKeepsThePose) {
    camera->transform().SetPosition({1, 2, 3});
    // With a duration of 0 there is no progress to compute, so the move has to count as complete
    // the moment the delay is over.
    path->chunks = {Line({0, 0, 10}, 0.0f, 0.5f)};
    path->StartTravelling();
    EXPECT_EQ(path->GetStateWithTime(0.25f).position, glm::vec3(1, 2, 3)) << "its delay still holds";
    EXPECT_EQ(path->GetStateWithTime(0.5f).position, glm::vec3(0, 0, 10)) << "a cut, not a segment stuck at 0";

    // No frame was run on the path before, so the one finish counted below belongs to the empty
    // path.
    path->chunks.clear();
    path->StartTravelling();
    engine.Frame(0.02);
    EXPECT_EQ(camera->transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_FALSE(path->isRunning());
    EXPECT_EQ(finishes, 1) << "an empty path ends at once";
}

TEST_F(CameraTravelPathTest, EasesShapeTheTimelineAndOvershootStopsAtTheEndPose) {
    path->chunks = {Line({0, 0, 10}, 1.0f)};
    path->StartTravelling();
    path->globalEase = Ease::InQuad;
    EXPECT_NEAR(path->GetStateWithTime(0.5f).position.z, 2.5f, 1e-4f);
    path->globalEase = Ease::Linear;
    // This ease runs past 1 before it settles, which would carry the camera beyond z 10.
    path->chunks[0].ease = Ease::OutBack;
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_LE(path->GetStateWithTime(t).position.z, 10.0f + 1e-4f);
    path->chunks[0].type = Chunk::Type::Bezier;
    path->chunks[0].ease = Ease::Linear;
    path->chunks[0].controlPoint1 = {0, 6, 0};
    path->chunks[0].controlPoint2 = {0, 6, 10};
    // At the middle the control points weigh 3/8 each and the ends 1/8: y is 0.375 x 6 twice, 4.5.
    EXPECT_NEAR(path->GetStateWithTime(0.5f).position.y, 4.5f, 1e-4f) << "the cubic curve's middle";
    EXPECT_NEAR(path->GetStateWithTime(0.5f).position.z, 5.0f, 1e-4f);
}

TEST_F(CameraTravelPathTest, RotationsTurnTheShortWay) {
    Chunk c = Line({0, 0, 0}, 1.0f);
    c.rotation = {0, 350, 0};
    path->chunks = {c};
    // From 10 to 350 degrees the short way crosses 0 at the middle; the long one would be at 180.
    // DeltaAngle accepts 360 as 0.
    camera->transform().SetRotation(EulerToQuat({0, 10, 0}));
    path->StartTravelling();
    EXPECT_NEAR(DeltaAngle(0.0f, path->GetStateWithTime(0.5f).rotation.y), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sv
