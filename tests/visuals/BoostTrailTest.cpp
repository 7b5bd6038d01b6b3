/*
 * Drives a car model forward with its boost trails on, then checks the ribbons those trails leave
 * behind it. The test moves the car frame by frame, takes a picture, and reads each trail's mesh
 * through a helper that turns vertex pairs into widths and colours. Head and tail are then
 * compared, and after the boost is switched off the same trails must run out of points.
 */
#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/TrailRenderer.h"
#include "visuals/CarModel.h"
#include "visuals/lights/CarLightSystem.h"

namespace sv::test {
namespace {

using BoostTrailTest = PhotoStudio;

constexpr float kStep = 0.02f;      ///< Seconds a frame.
constexpr float kCarSpeed = 40.0f;  ///< Units a second.
constexpr int kBoostFrames = 30;

/// The ribbon's width (units) and colour at each of its points, newest first.
struct RibbonPoint {
    float width;
    glm::vec4 color;
};

// Builds the ribbon for a camera at `eye` and measures it there. A trail without a mesh gives an
// empty list, so callers check the size before taking the front or back.
std::vector<RibbonPoint> Sample(TrailRenderer& trail, glm::vec3 eye) {
    CameraView view;
    view.position = eye;
    Mesh* mesh = trail.PrepareMesh(view);
    std::vector<RibbonPoint> points;
    if (!mesh) return points;
    const auto& v = mesh->Vertices();
    const auto& c = mesh->Colors();
    // Vertices come in pairs, one on each edge, so 8 vertices give 4 points; the colour is read
    // from the first of each pair. Writing `i + 1 < size` avoids the unsigned wrap that `size - 1`
    // would have on an empty mesh.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({glm::distance(v[i], v[i + 1]), c[i]});
    return points;
}

TEST_F(BoostTrailTest, ABoostLeavesThinAdditiveStreaksThatNarrowAndFadeBehindTheCar) {
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    const CarShape& shape = library->Models().front();
    GameObject& car = *BuildCarModelObject(shape.skins.front().ident, nullptr, true, library.get());
    engine.Frame(kStep);
    CarLightSystem* lights = car.GetComponentInChildren<CarLightSystem>();
    ASSERT_NE(lights, nullptr);
    lights->EnableBoostTrailRenderers(true);
    for (int i = 0; i < kBoostFrames; ++i) {
        // Each frame moves the car 40 * 0.02 = 0.8 units along +z, so the last of the 30 frames
        // leaves it at z = 23.2.
        car.transform().SetPosition({0.0f, 0.0f, kCarSpeed * kStep * float(i)});
        engine.Frame(kStep);
        module->RenderCameras();
    }
    const glm::vec3 carAt = car.transform().Position();
    // The car drives towards +z, so an eye 12 units back looks over the trails; the ribbons are
    // later sampled from this same point.
    const glm::vec3 eye = carAt + glm::vec3(-2.5f, 3.0f, -12.0f);
    Shoot(shape.ident + "_boost.png", eye, carAt + glm::vec3(0.0f, 0.6f, -4.0f), 40.0f);

    std::vector<TrailRenderer*> trails = car.GetComponentsInChildren<TrailRenderer>();
    // The speed streaks' template stays inactive; the two boost trails leave the tail lamps.
    ASSERT_EQ(trails.size(), 2u);
    for (TrailRenderer* trail : trails) {
        ASSERT_FALSE(trail->sharedMaterials.empty());
        EXPECT_EQ(trail->sharedMaterials[0]->state, RenderState::Additive()) << "light adds to what is behind it";
        std::vector<RibbonPoint> points = Sample(*trail, eye);
        ASSERT_GE(points.size(), 3u);
        const RibbonPoint& head = points.front();
        const RibbonPoint& tail = points.back();
        EXPECT_LT(head.width, 0.2f) << "a streak, not a bar";
        // The limits are relative to the head: a head 0.1 wide needs a tail under 0.05.
        EXPECT_LT(tail.width, head.width * 0.5f) << "it narrows toward its tail";
        EXPECT_GT(head.color.w, 0.5f);
        EXPECT_LT(tail.color.w, head.color.w * 0.25f) << "it fades along its length";
    }
    lights->EnableBoostTrailRenderers(false);
    // The car now stands still for 30 * 0.02 = 0.6 seconds, so no new movement feeds the trails
    // while the old points expire.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(kStep);
        module->RenderCameras();
    }
    // A ribbon needs two points to span a segment, so fewer than two leaves nothing to draw.
    for (TrailRenderer* trail : trails) EXPECT_LT(trail->PositionCount(), 2) << "without the boost it dies away";
}

}  // namespace
}  // namespace sv::test
