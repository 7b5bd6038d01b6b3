// The triangle field's life cycle and its two drawers, and the four-corner image.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "ui/graphics/CustomGraphics.h"

namespace sv {
namespace {

class CustomGraphicsTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(false);
        GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas.AddComponent<Canvas>();
        field = &GameObject::CreateWith<RectTransform>("Field", &canvas.transform());
        // This size sets the bounds used below: measured from the centre, corners reach 200
        // sideways and 100 up or down.
        static_cast<RectTransform&>(field->transform()).SetSizeDelta({400, 200});
    }
    GameObject* field = nullptr;
};

TEST_F(CustomGraphicsTest, TrianglesFadeInAndOutOverTheirLifeAndAreReused) {
    auto& tris = field->AddComponent<AnimatedTriangles>();
    ASSERT_EQ(tris.triangles().size(), 50u);
    for (const auto& t : tris.triangles()) {
        EXPECT_LE(std::abs(t.a.x), 200.0f);
        EXPECT_LE(std::abs(t.c.y), 100.0f);
        EXPECT_GE(t.totalTime, 0.5f);
        EXPECT_LE(t.totalTime, 5.5f);
    }
    // The life is random, so the test writes a known one through the const accessor. The reference
    // is good only until the set is replaced.
    auto& t = const_cast<AnimatedTriangles::Triangle&>(tris.triangles()[0]);
    t.totalTime = 2.0f;
    t.elapsedTime = 0.0f;
    // With a life of 2 s, steps of 0.5 s reach a quarter, half and three quarters of it. Alpha
    // climbs to its peak of 0.035 at the middle and falls back evenly.
    const float expected[] = {0.0175f, 0.035f, 0.0175f};
    for (float e : expected) {
        tris.Animate(0.5f);
        EXPECT_NEAR(tris.triangles()[0].color.w, e, 1e-6f);
    }
    // This brings the elapsed time to 1.5 + 0.6 = 2.1 s, past the life of 2.
    tris.Animate(0.6f);
    EXPECT_EQ(tris.triangles()[0].elapsedTime, 0.0f) << "past its life it starts again, transparent";
    EXPECT_EQ(tris.triangles()[0].color.w, 0.0f);

    tris._triangleWhiteVariance = 0.0f;
    EXPECT_EQ(tris.GenerateTriangleColor(), glm::vec4(1, 1, 1, 0));
    // The new count takes effect at the next Animate, even one with a zero step.
    tris._numTriangles = 10;
    tris.Animate(0.0f);
    EXPECT_EQ(tris.triangles().size(), 10u) << "a new count replaces the whole set";

    auto& shader = field->AddComponent<AnimatedShaderTriangles>();
    shader._animatedTriangles = Ref<AnimatedTriangles>(&tris);
    shader.Refresh();
    // The arrays keep 50 entries whatever the triangle count, so the unused tail has to be
    // cleared.
    EXPECT_EQ(shader.trianglePositionX().size(), 50u);
    EXPECT_EQ(shader.trianglePositionX()[10], glm::vec4(0.0f)) << "entries past the last triangle are zero";
    const auto& first = tris.triangles()[0];
    // Positions are passed as fractions of the rectangle: y from -100 to 100 becomes 0 to 1. The
    // vector's second component holds corner b.
    EXPECT_NEAR(shader.trianglePositionY()[0].y, (first.b.y + 100.0f) / 200.0f, 1e-5f);

    GameObject& meshObject = GameObject::CreateWith<RectTransform>("Mesh", &field->transform());
    auto& drawer = meshObject.AddComponent<AnimatedMeshTriangles>();
    drawer._animatedTriangles = Ref<AnimatedTriangles>(&tris);
    // Ten triangles with three vertices each, none shared between them.
    EXPECT_EQ(drawer.Mesh().vertices.size(), 30u);
    EXPECT_EQ(drawer.Mesh().indices.size(), 30u);
}

TEST_F(CustomGraphicsTest, CornerColoursMakeAGradient) {
    auto& image = field->AddComponent<UIIndependentVertexColorImage>();
    image.topLeftColor = image.topRightColor = {1, 1, 1, 1};
    image.bottomLeftColor = image.bottomRightColor = {0, 0, 0, 1};
    // Asks for a rebuild after the colours are written, so that the mesh read next carries them.
    image.SetVerticesDirty();
    const UIMesh& m = image.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].color, glm::vec4(0, 0, 0, 1)) << "bottom left";
    EXPECT_EQ(m.vertices[1].color, glm::vec4(1, 1, 1, 1)) << "top left";
    EXPECT_LT(m.vertices[0].position.y, m.vertices[1].position.y);
}

}  // namespace
}  // namespace sv
