/*
 * Checks a camera's conversions between world, viewport and screen space, its picking rays and its
 * frustum planes. No scene is drawn: the tests place a camera, call its conversions and compare
 * the numbers, relying on the shared display's 320 by 180 pixels.
 */
#include "RenderTestSupport.h"
#include "engine/math/Quaternions.h"

namespace sv::test {
namespace {

using ScreenConversionTest = RenderTest;

TEST_F(ScreenConversionTest, WorldToScreenAndBackRoundTrips) {
    struct Case {
        const char* what;
        bool orthographic;
        // Left, bottom, width and height as shares of the display: {0.25, 0.5, 0.5, 0.5} covers
        // pixels 80 to 240 across and 90 to 180 up.
        glm::vec4 rect;
        glm::vec3 euler;
    };
    const Case cases[] = {
        {"perspective, full screen", false, {0, 0, 1, 1}, {0, 0, 0}},
        {"perspective, turned, in a corner rectangle", false, {0.25f, 0.5f, 0.5f, 0.5f}, {20, 35, 10}},
        {"orthographic", true, {0, 0, 1, 1}, {0, -60, 0}},
        {"orthographic in a rectangle", true, {0.1f, 0.0f, 0.6f, 0.8f}, {45, 0, 0}},
    };
    Camera& camera = MakeCamera({3, 2, -7});
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2.0f, 4.0f}, {-3.0f, 1.0f, 9.0f}};
    for (const Case& c : cases) {
        // The cases share one camera, so each sets everything that varies and nothing carries
        // over.
        camera.orthographic = c.orthographic;
        camera.rect = c.rect;
        camera.transform().SetRotation(EulerToQuat(c.euler));
        for (glm::vec3 p : points) {
            glm::vec3 screen = camera.WorldToScreenPoint(p);
            // The way back needs the z that came out: x and y alone fix only a line through the
            // scene.
            glm::vec3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - p), 1e-3f) << c.what;
            glm::vec3 viewport = camera.WorldToViewportPoint(p);
            EXPECT_LT(glm::length(camera.ViewportToWorldPoint(viewport) - p), 1e-3f) << c.what;
            // Screen z is the distance along the view axis in world units, not a 0 to 1 depth.
            // Unturned at z = -7, the camera gives the origin a z of 7.
            EXPECT_NEAR(screen.z, glm::dot(p - camera.transform().Position(), camera.transform().Forward()), 1e-3f);
        }
    }
}

TEST_F(ScreenConversionTest, OriginIsBottomLeftAndRaysLeaveFromTheNearPlane) {
    Camera& camera = MakeCamera({0, 0, 0});
    // Up and to the left of the view axis lands low in x and high in y.
    glm::vec3 s = camera.WorldToScreenPoint({-1, 1, 5});
    // The display's middle is (160, 90), the point where the view axis lands.
    EXPECT_LT(s.x, 160.0f);
    EXPECT_GT(s.y, 90.0f);
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 0, 5}).x, 0.5f, 1e-5f);

    Ray centre = camera.ScreenPointToRay({160, 90});
    EXPECT_LT(glm::length(centre.direction - glm::vec3(0, 0, 1)), 1e-4f);
    EXPECT_NEAR(centre.origin.z, camera.nearClipPlane, 1e-4f);
    Ray corner = camera.ViewportPointToRay({1, 1});
    EXPECT_GT(corner.direction.x, 0.0f);
    EXPECT_GT(corner.direction.y, 0.0f);
    // The top edge of the view is half the field of view above the axis.
    EXPECT_NEAR(glm::degrees(std::atan2(corner.direction.y, corner.direction.z)), camera.fieldOfView * 0.5f, 0.01f);
}

TEST_F(ScreenConversionTest, FrustumPlanesKeepWhatTheCameraSees) {
    Camera& camera = MakeCamera({0, 0, 0});
    FrustumPlanes planes = camera.GetFrustumPlanes();
    EXPECT_TRUE(TestPlanesAABB(planes, Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({0, 0, -10}, {1, 1, 1}))) << "behind";
    // The clip planes keep the camera's own values, so this relies on the far plane being nearer
    // than 2000.
    EXPECT_FALSE(TestPlanesAABB(planes, Bounds({0, 0, 2000}, {1, 1, 1}))) << "past the far plane";
    // A box cut by a plane still counts as seen; rejecting it would make objects close to the
    // camera vanish.
    EXPECT_TRUE(TestPlanesAABB(planes, Bounds({0, 0, 0.2f}, {1, 1, 1}))) << "straddles the near plane";
}

}  // namespace
}  // namespace sv::test
