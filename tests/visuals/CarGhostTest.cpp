/*
 * Pins down how a car turns see-through: the box overlap test, the per-frame opacity step, the
 * opacity of the ghost quad and the wheel that swaps between opaque and ghost looks. The first
 * three tests call static or free functions with plain numbers. The last two build live objects,
 * so they need engine frames, and for the quad also draws, before the state can be read. Ghost
 * objects are wired up while inactive and switched on last.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "race/car/CarWheel.h"
#include "visuals/CarGhost.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv::test {
namespace {

using CarGhostTest = RenderTest;

TEST_F(CarGhostTest, BoxesOverlapByTheirPosesAndScale) {
    // Every box is 3 wide, 1.4 high and 6.5 long before scaling, with its centre raised by half
    // its height so that it stands on its object's origin. The collider is switched off, so the
    // overlap must come from pose and size alone.
    auto box = [](glm::vec3 position, float yaw, glm::vec3 scale = glm::vec3(1.0f)) -> BoxCollider& {
        GameObject& go = GameObject::Create("Box");
        go.transform().SetPosition(position);
        go.transform().SetRotation(EulerToQuat({0.0f, yaw, 0.0f}));
        go.transform().SetLocalScale(scale);
        BoxCollider& b = go.AddComponent<BoxCollider>();
        b.SetSize({3.0f, 1.4f, 6.5f});
        b.SetCenter({0.0f, 0.7f, 0.0f});
        b.SetEnabled(false);
        return b;
    };
    BoxCollider& a = box({0, 0, 0}, 0.0f);
    struct Case {
        const char* what;
        glm::vec3 position;
        float yaw;
        glm::vec3 scale;
        bool overlap;
    };
    // Unturned boxes overlap while their centres lie less than 3 apart in x, 1.4 in y and 6.5 in
    // z. At right angles the x reach is 1.5 + 3.25 = 4.75, so 4.5 overlaps. Scaled by 1.3 it is
    // 1.5 + 1.95 = 3.45, so 3.2 overlaps. The corner case has centres about 7.15 apart against a
    // joint half-diagonal reach of about 7.29, so a quick distance check must not reject it.
    const Case cases[] = {
        {"side by side with a gap", {3.2f, 0, 0}, 0.0f, {1, 1, 1}, false},
        {"side by side touching in", {2.9f, 0, 0}, 0.0f, {1, 1, 1}, true},
        {"nose to tail apart", {0, 0, 6.6f}, 0.0f, {1, 1, 1}, false},
        {"crossing at right angles", {4.5f, 0, 0}, 90.0f, {1, 1, 1}, true},
        {"turned but clear of the corner", {5.2f, 0, 5.2f}, 45.0f, {1, 1, 1}, false},
        {"grown by its scale", {3.2f, 0, 0}, 0.0f, {1.3f, 1, 1}, true},
        {"corner into corner, just within the corners' reach", {2.9f, 1.3f, 6.4f}, 0.0f, {1, 1, 1}, true},
        {"far down the road", {1.0f, 0, 40.0f}, 30.0f, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        BoxCollider& b = box(c.position, c.yaw, c.scale);
        EXPECT_EQ(BoxCollidersOverlap(a, b), c.overlap) << c.what;
        // The answer must not depend on which box is asked first, also when only one of them is
        // turned or scaled.
        EXPECT_EQ(BoxCollidersOverlap(b, a), c.overlap) << c.what;
        GameObject::DestroyImmediate(b.gameObject());
    }
}

TEST_F(CarGhostTest, ProximityFadeStartsStaggeredAndMovesAtThreePerSecond) {
    EXPECT_FALSE(CarGhostOpacityUpdater::IsTestingAfter(6, 2));
    EXPECT_TRUE(CarGhostOpacityUpdater::IsTestingAfter(7, 2)) << "player 2 tests from its seventh counted frame";
    float o = 1.0f;
    int frames = 0;
    // Each step takes off 3 * 0.02 = 0.06, so eleven steps reach 0.34 and the twelfth stops at 0.3
    // instead of going on to 0.28. The frame limit ends the loop if the fade stalls.
    while (o > CarGhostOpacityUpdater::kOverlapOpacity && frames < 100) {
        o = CarGhostOpacityUpdater::NextOpacity(o, true, 0.02f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(o, 0.3f);
    EXPECT_EQ(frames, 12) << "0.7 at 3 per second takes about 0.23 s";
    EXPECT_FLOAT_EQ(CarGhostOpacityUpdater::NextOpacity(0.3f, false, 0.1f), 0.6f);
}

TEST_F(CarGhostTest, QuadOpacityFollowsTheNearestCar) {
    using N = CarGhostQuadRenderer::Neighbour;
    EXPECT_FLOAT_EQ(CarGhostQuadRenderer::QuadOpacity({}), 1.0f) << "alone in the race";
    const N player75[] = {{7.5f, true}};
    const N player3[] = {{3.0f, true}};
    // The flag matters as well as the distance: a neighbour at 3 gives 0.2 when flagged, but 0.5
    // when it is unflagged and the flagged one is at 20.
    const N mixed[] = {{3.0f, false}, {20.0f, true}};
    const N far[] = {{12.0f, false}, {30.0f, true}};
    EXPECT_FLOAT_EQ(CarGhostQuadRenderer::QuadOpacity(player75), 0.5f);
    EXPECT_FLOAT_EQ(CarGhostQuadRenderer::QuadOpacity(player3), 0.2f);
    EXPECT_FLOAT_EQ(CarGhostQuadRenderer::QuadOpacity(mixed), 0.5f);
    EXPECT_FLOAT_EQ(CarGhostQuadRenderer::QuadOpacity(far), 0.8f);
}

TEST_F(CarGhostTest, TheQuadRendererMakesItsTextureAndTheQuadSwitchesItWithItsVisibility) {
    Camera& main = MakeCamera({0, 0, -10});
    main.gameObject().tag = "MainCamera";
    GameObject& ghostObject = GameObject::Create("Ghost camera", nullptr, false);
    Camera& ghostCamera = ghostObject.AddComponent<Camera>();
    CarGhostQuadRenderer& renderer = ghostObject.AddComponent<CarGhostQuadRenderer>();
    auto quadMaterial = std::make_shared<Material>(Shader::Find("CarGhostQuad"));
    MeshRenderer& quadRenderer = MakeRenderer("Quad", Mesh::Quad(), quadMaterial);
    CarGhostQuad& quad = quadRenderer.gameObject().AddComponent<CarGhostQuad>();
    quad.ghost = renderer;
    renderer.quad = quad;
    // Both references are set before the object wakes, so its first frame already finds the quad.
    ghostObject.SetActive(true);
    engine.Frame(1.0 / 60.0);
    ASSERT_NE(renderer.Texture(), nullptr);
    EXPECT_EQ(renderer.Texture()->Width(), 512);
    EXPECT_EQ(ghostCamera.targetTexture, renderer.Texture());
    EXPECT_EQ(quadRenderer.InstanceMaterial().MainTexture().get(), renderer.Texture().get());
    // Drawn by the main camera: the ghost renderer runs; out of every view: it stops, with its camera.
    Draw();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(renderer.IsEnabled());
    // The camera stands at z = -10 and sees the origin, so z = -50 puts the quad behind it.
    quadRenderer.transform().SetPosition({0, 0, -50});
    Draw();
    Draw();
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(renderer.IsEnabled());
    EXPECT_FALSE(ghostCamera.IsEnabled());
}

using WheelGhostTest = CarLibraryTest;

TEST_F(WheelGhostTest, AGhostWheelFadesWithTheCarAndTheOpaqueOneReturnsAtFullOpacity) {
    const WheelStyle& style = Library()->Wheels().front();
    GameObject& go = *BuildWheelObject(style.ident, 0.5f, 0.4f, glm::vec3(0.8f), nullptr, true, Library().get());
    CarWheel& wheel = *go.GetComponent<CarWheel>();
    wheel.Initialize(0.5f, 0.4f);
    MaterialOpacityGroup* group = wheel.ghostRoot->gameObject().GetComponent<MaterialOpacityGroup>();
    ASSERT_NE(group, nullptr);
    wheel.SetGhostOpacity(0.3f);
    engine.Frame(0.02);
    EXPECT_FALSE(wheel.opaqueRoot->gameObject().ActiveSelf());
    EXPECT_TRUE(wheel.ghostRoot->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(group->opacity(), 0.3f) << "the see-through wheel is as faint as the body";
    wheel.SetGhostOpacity(1.0f);
    // No frame runs between the call and these checks: the roots must switch inside
    // SetGhostOpacity.
    EXPECT_TRUE(wheel.opaqueRoot->gameObject().ActiveSelf());
    EXPECT_FALSE(wheel.ghostRoot->gameObject().ActiveSelf());
    wheel.SetGhostOpacity(0.0f);
    EXPECT_FALSE(wheel.opaqueRoot->gameObject().ActiveSelf());
    EXPECT_FALSE(wheel.ghostRoot->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace sv::test
