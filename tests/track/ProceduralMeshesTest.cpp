/*
 * Checks the mesh and line builders for arrows, the bend, the baked shading and the dent blending
 * by comparing vertices, indices and widths with values worked out by hand. A test creates a scene
 * fixture, adds a mesh filter or line renderer next to the component, sets public fields, triggers
 * a rebuild and reads the geometry back. The expected numbers rely on the components' default
 * sizes as well as on the fields set here, so changing a default can shift them. Many checks also
 * rely on vertex order: in the arrow bodies, vertices come in pairs with the left one at the even
 * index.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "TrackTestSupport.h"
#include "engine/physics/Collision.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "track/meshes/Bend.h"
#include "track/meshes/DeformationMeshBlender.h"
#include "track/meshes/LineRendererArrow.h"
#include "track/meshes/MeshAO.h"
#include "track/meshes/MeshArrow.h"
#include "track/meshes/ProceduralMeshArrow.h"

namespace sv {
namespace {

using Section = ProceduralMeshArrow::Section;

// The sizes are those of the whole arrow including its tip, with triangles counted as triangles
// and not as indices. Heading is in degrees, positive to the right.
struct ArrowCase {
    std::vector<Section> body;
    int vertices;
    int triangles;
    float heading;
};

TEST(ProceduralMeshArrow, CountsAndHeadingFollowTheSections) {
    test::SceneFixture scene;
    // A lone tip has 4 vertices and 2 triangles. A straight adds 4 and 2, a curve 12 and 10: two
    // left curves give 4 + 2 * 12 = 28 vertices and 2 + 2 * 10 = 22 triangles, turned by 2 * -45
    // degrees. In the last case the two wide straights together add 14 vertices and 10 triangles.
    const ArrowCase cases[] = {
        {{}, 4, 2, 0.0f},
        {{Section::Straight}, 8, 4, 0.0f},
        {{Section::CurveLeft, Section::CurveLeft}, 28, 22, -90.0f},
        {{Section::StraightWideBoth, Section::CurveRight, Section::StraightWideLeft}, 30, 22, 45.0f},
    };
    for (const ArrowCase& c : cases) {
        GameObject& go = GameObject::Create("Arrow");
        go.AddComponent<MeshFilter>();
        ProceduralMeshArrow& arrow = go.AddComponent<ProceduralMeshArrow>();
        arrow.sectionsWithoutTip = c.body;
        arrow.RecreateMesh();
        Mesh* mesh = go.GetComponent<MeshFilter>()->sharedMesh.get();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->VertexCount(), c.vertices);
        EXPECT_EQ(int(mesh->Triangles().size()), c.triangles * 3);
        EXPECT_EQ(int(mesh->UV().size()), c.vertices);
        EXPECT_FLOAT_EQ(arrow.CurrentHeading(), c.heading);
        // An index equal to the vertex count would already point past the end, so the comparison
        // is strict.
        for (std::uint32_t i : mesh->Triangles()) EXPECT_LT(int(i), c.vertices);
    }
}

TEST(ProceduralMeshArrow, AStraightStartsHalfTheExtraLengthBackAndTheTipSitsOnItsFarEnd) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    go.AddComponent<MeshFilter>();
    ProceduralMeshArrow& arrow = go.AddComponent<ProceduralMeshArrow>();
    arrow.sectionsWithoutTip = {Section::Straight};
    arrow.extraHeight = 2.0f;
    arrow.extraWidth = 0.5f;
    arrow.RecreateMesh();
    const auto& v = go.GetComponent<MeshFilter>()->sharedMesh->Vertices();
    // Half of the extra length of 2 lies before the origin, which puts the first pair at z -1.
    EXPECT_FLOAT_EQ(v[0].z, -1.0f);
    // Start width 2, then at the far end the end width 1, each widened by half the extra width on a side.
    EXPECT_FLOAT_EQ(v[0].x, -1.25f);
    // Vertices 2 and 3 form the far pair, with 3 on the right: half the end width, 0.5, plus half
    // of one side-to-side extra of 0.5, gives 0.75.
    EXPECT_FLOAT_EQ(v[3].x, 0.75f);
    EXPECT_FLOAT_EQ(v[3].z, 3.0f);
    // Tip point: tip height past the body's end plus half the extra length, just below the body.
    EXPECT_FLOAT_EQ(v[5].z, 3.0f + 1.5f + 1.0f);
    EXPECT_FLOAT_EQ(v[5].y, -0.01f);
}

TEST(ProceduralMeshArrow, ALeftCurveKeepsItsInnerEdgeOnItsCircle) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    go.AddComponent<MeshFilter>();
    ProceduralMeshArrow& arrow = go.AddComponent<ProceduralMeshArrow>();
    arrow.sectionsWithoutTip = {Section::CurveLeft};
    // The end width is set equal to the start width of 2, so the body does not taper and both
    // edges stay on circles around one centre.
    arrow.endArrowWidth = 2.0f;
    arrow.RecreateMesh();
    const auto& v = go.GetComponent<MeshFilter>()->sharedMesh->Vertices();
    glm::vec3 centre(-4.0f, 0.0f, 0.0f);  // curve offset 3 plus half the width, to the left
    // One curve has 6 pairs. The even vertices lie on the inner circle of radius 4 - 1 = 3, the
    // odd ones on the outer circle of radius 4 + 1 = 5.
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(glm::distance(v[std::size_t(2 * k)], centre), 3.0f, 1e-4f) << k;
        EXPECT_NEAR(glm::distance(v[std::size_t(2 * k + 1)], centre), 5.0f, 1e-4f) << k;
    }
    // After 45 degrees to the left the edge has moved forward and to the left.
    EXPECT_LT(v[10].x, v[0].x);
    // Vertex 10 is the inner vertex of the last pair. At 45 degrees it lies near x = -4 + 3 *
    // 0.707 = -1.88 and z = 2.12, while vertex 0 is at x -1.
    EXPECT_GT(v[10].z, 0.0f);
}

TEST(ProceduralMeshArrow, ATipInTheBodyIsRefusedAndTheMeshStays) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    go.AddComponent<MeshFilter>();
    ProceduralMeshArrow& arrow = go.AddComponent<ProceduralMeshArrow>();
    arrow.RecreateMesh();
    // Holding a shared pointer keeps the first mesh alive, so a new mesh cannot appear at the same
    // address and pass the comparison by chance.
    std::shared_ptr<Mesh> before = go.GetComponent<MeshFilter>()->sharedMesh;
    arrow.sectionsWithoutTip = {Section::Straight, Section::Tip};
    // The collector is created just before the refused rebuild, so the single line it must hold
    // comes from that call.
    test::ExpectLoggedErrors errors;
    arrow.RecreateMesh();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(ProceduralMeshArrow::kTipPlacedError), std::string::npos);
    EXPECT_EQ(go.GetComponent<MeshFilter>()->sharedMesh, before);
}

TEST(ProceduralMeshArrow, TheOutlineCopiesTheShapeWiderAndSitsBelow) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    go.AddComponent<MeshFilter>();
    ProceduralMeshArrow& arrow = go.AddComponent<ProceduralMeshArrow>();
    GameObject& outlineObject = GameObject::Create("Outline", &go.transform());
    outlineObject.AddComponent<MeshFilter>();
    ProceduralMeshArrow& outline = outlineObject.AddComponent<ProceduralMeshArrow>();
    arrow._outline = outline;
    arrow.sectionsWithoutTip = {Section::Straight, Section::CurveRight};
    arrow.outlineExtraWidth = 0.4f;
    // Rebuilding the arrow drives the outline as well: it copies the section list, passes on the
    // extra width, lowers the child by 0.01 and rebuilds it. The test never calls the outline
    // itself.
    arrow.RecreateMesh();
    EXPECT_EQ(outline.sectionsWithoutTip, arrow.sectionsWithoutTip);
    EXPECT_FLOAT_EQ(outline.extraWidth, 0.4f);
    EXPECT_FLOAT_EQ(outlineObject.transform().LocalPosition().y, -0.01f);
    const auto& inner = go.GetComponent<MeshFilter>()->sharedMesh->Vertices();
    const auto& outer = outlineObject.GetComponent<MeshFilter>()->sharedMesh->Vertices();
    ASSERT_EQ(inner.size(), outer.size());
    // The extra width of 0.4 is shared between the two sides, so the left edge moves out by 0.2.
    EXPECT_FLOAT_EQ(outer[0].x, inner[0].x - 0.2f);
}

TEST(LineRendererArrow, AStraightBodyIsRescaledAndGetsItsHead) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    LineRenderer& line = go.AddComponent<LineRenderer>();
    LineRendererArrow& arrow = go.AddComponent<LineRendererArrow>();
    arrow.sections = {LineRendererArrow::Section::Straight};
    // Centring is turned off so that the z values below can be read as distances from the start of
    // the arrow.
    arrow.centerInOrigin = false;
    arrow.UpdateLineRenderer();
    ASSERT_EQ(line.PositionCount(), 4);
    // The body is scaled to a length of 5 and the head ends at 6. The extra point at 5.1, just
    // behind the joint, gives the line a vertex where its width jumps.
    EXPECT_NEAR(line.GetPosition(1).z, 5.0f, 1e-5f);
    EXPECT_NEAR(line.GetPosition(2).z, 5.1f, 1e-5f);
    EXPECT_NEAR(line.GetPosition(3).z, 6.0f, 1e-5f);
    // The width curve runs over the share of the total length, so the joint lies at 5 / 6. There
    // the width changes from the body's 1 to the head's 2 within 0.01, then narrows to 0 at the
    // tip.
    float s = 5.0f / 6.0f;
    EXPECT_FLOAT_EQ(line.widthCurve.Evaluate(s), 1.0f);
    EXPECT_FLOAT_EQ(line.widthCurve.Evaluate(s + 0.01f), 2.0f);
    EXPECT_FLOAT_EQ(line.widthCurve.Evaluate(1.0f), 0.0f);
}

TEST(LineRendererArrow, CurvesAddTenPointsPer45DegreesAndTurnTheRightWay) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    LineRenderer& line = go.AddComponent<LineRenderer>();
    LineRendererArrow& arrow = go.AddComponent<LineRendererArrow>();
    // The curve is appended to the points already there, so the line gets one start point first.
    // 90 degrees add 20 points to it, which makes 21.
    line.SetPositions(std::vector<glm::vec3>{glm::vec3(0.0f)});
    arrow.AddCurve(-90.0f);
    ASSERT_EQ(line.PositionCount(), 21);
    for (int i = 1; i < 21; ++i) EXPECT_NEAR(glm::distance(line.GetPosition(i - 1), line.GetPosition(i)), 0.1f, 1e-5f);
    // Negative degrees turn clockwise seen from above: toward +x.
    EXPECT_NEAR(arrow.GetLastDirection().x, 1.0f, 1e-5f);
    // Setting a single point again discards the first curve; without this the count would include
    // its points and not be 1 + 10 = 11.
    line.SetPositions(std::vector<glm::vec3>{glm::vec3(0.0f)});
    arrow.AddCurve(45.0f);
    EXPECT_EQ(line.PositionCount(), 11);
    EXPECT_LT(arrow.GetLastDirection().x, 0.0f);
}

TEST(LineRendererArrow, ABodyOfNoLengthIsNotDividedByZero) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    LineRenderer& line = go.AddComponent<LineRenderer>();
    LineRendererArrow& arrow = go.AddComponent<LineRendererArrow>();
    // No sections are set, so the body has length 0 and scaling it to a target length would divide
    // by zero. What remains is three points, with the tip at the head's length of 1.
    arrow.UpdateLineRenderer();
    ASSERT_EQ(line.PositionCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isnan(line.GetPosition(i).z));
    EXPECT_NEAR(line.GetPosition(2).z, 1.0f, 1e-5f);
}

TEST(MeshArrow, BuildsTwoPointsPerPairAHeadAndATipOrNothing) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Arrow");
    MeshFilter& filter = go.AddComponent<MeshFilter>();
    MeshArrow& arrow = go.AddComponent<MeshArrow>();
    // One pair of points has no second pair to join to, so no mesh is assigned at all.
    arrow.sectionsPoints = 1;
    arrow.UpdateMesh();
    EXPECT_FALSE(filter.sharedMesh);
    arrow.sectionsPoints = 4;
    // The first entry halves the left side at pair 1: vertex 2 moves from -0.5 to -0.25 while
    // vertex 3 on the right stays at 0.5. The second ends at 9, beyond the four pairs, and is
    // dropped as a whole and not cut to fit.
    arrow.tightnesses = {{MeshArrow::TightnessType::Left, 1, 2, 0.5f}, {MeshArrow::TightnessType::Both, 2, 9, 0.1f}};
    GameObject& outline = GameObject::Create("Outline");
    arrow.outlineMeshFilter = outline.AddComponent<MeshFilter>();
    arrow.UpdateMesh();
    ASSERT_TRUE(filter.sharedMesh);
    // Four body pairs, one pair for the base of the head and one for the tip make 12 vertices. The
    // 5 strips between the pairs have 2 triangles each, so 30 indices.
    EXPECT_EQ(filter.sharedMesh->VertexCount(), 12);
    EXPECT_EQ(filter.sharedMesh->Triangles().size(), 30u);
    const auto& v = filter.sharedMesh->Vertices();
    EXPECT_FLOAT_EQ(v[2].x, -0.25f);  // narrowed on the left only
    EXPECT_FLOAT_EQ(v[3].x, 0.5f);
    EXPECT_FLOAT_EQ(v[8].x, -1.0f);  // the out-of-range tightness is skipped
    EXPECT_FLOAT_EQ(v[11].z, 6.0f);
    const auto& o = arrow.outlineMeshFilter->sharedMesh->Vertices();
    // The outline is built by the same UpdateMesh call. It is wider by 0.18 on this side of the
    // head and reaches 0.1 beyond the arrow at both ends.
    EXPECT_FLOAT_EQ(o[8].x, -1.0f - 0.18f);
    EXPECT_FLOAT_EQ(o[10].z, 6.1f);
    EXPECT_FLOAT_EQ(o[0].z, -0.1f);
}

TEST(Bend, TurnsByDistanceAndLeavesThePivot) {
    test::SceneFixture scene;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 1, 1}});
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2});
    // Created inactive so that the axis is set before activation. The bend then happens within the
    // first frame and changes the shared mesh in place, which is why the test can read it through
    // its own pointer.
    GameObject& go = GameObject::Create("Bent", nullptr, false);
    go.AddComponent<MeshFilter>(mesh);
    Bend& bend = go.AddComponent<Bend>();
    bend.axis = Bend::BendAxis::Y;
    go.SetActive(true);
    scene.Frame();
    EXPECT_FALSE(bend.IsDirty());
    const auto& v = mesh->Vertices();
    EXPECT_NEAR(glm::distance(v[0], glm::vec3(0.0f)), 0.0f, 1e-5f);
    // Distance 2 equals the larger level size: a quarter turn about y takes +x to -z.
    EXPECT_NEAR(v[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(v[1].z, -2.0f, 1e-5f);
    bend.Rebuild();  // not dirty: no second bend
    EXPECT_NEAR(mesh->Vertices()[1].z, -2.0f, 1e-5f);
}

TEST(Bend, AFlatMeshIsLeftAlone) {
    test::SceneFixture scene;
    auto mesh = std::make_shared<Mesh>();
    // Both vertices coincide, so the mesh has no size to relate a distance to. The rebuild leaves
    // without bending, and the component stays dirty instead of counting as done.
    mesh->SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 0}});
    GameObject& go = GameObject::Create("Bent");
    go.AddComponent<MeshFilter>(mesh);
    Bend& bend = go.AddComponent<Bend>();
    bend.Rebuild();
    EXPECT_TRUE(bend.IsDirty());
}

TEST(MeshAO, WritesAlphaOnlyWhenTheValuesMatchTheVertices) {
    test::SceneFixture scene;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}});
    GameObject& go = GameObject::Create("AO", nullptr, false);
    go.AddComponent<MeshFilter>(mesh);
    MeshAO& ao = go.AddComponent<MeshAO>();
    // One value for two vertices does not match, so activation writes no colours, not even for the
    // first vertex.
    ao.SetColorsAO({0.2f});
    go.SetActive(true);
    EXPECT_TRUE(mesh->Colors().empty());
    ao.SetColorsAO({0.2f, 1.0f});
    ao.shadowPower = 0.5f;
    ao.TransferAO();
    ASSERT_EQ(mesh->Colors().size(), 2u);
    // Power 0.5 applies half of the darkening: 1 - 0.5 * (1 - 0.2) = 0.6. The result is cut to a
    // whole step of 255, and the expected value repeats that cut. A value of 1 stays 1 whatever
    // the power.
    EXPECT_FLOAT_EQ(mesh->Colors()[0].w, float(int(0.6f * 255.0f)) / 255.0f);
    EXPECT_FLOAT_EQ(mesh->Colors()[1].w, 1.0f);
    // Clearing removes both the colours on the mesh and the stored values, so a later transfer has
    // nothing to write back.
    ao.ClearAO();
    EXPECT_TRUE(mesh->Colors().empty());
    EXPECT_TRUE(ao.colorsAO().empty());
}

// A flat panel with a dented copy as its target. The raw pointers stay usable because the filter
// holds the mesh and the scene, a member of the fixture, lives as long as the test.
class DentFixture : public ::testing::Test {
protected:
    DentFixture() {
        auto flat = std::make_shared<Mesh>();
        flat->SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {0.3f, 0, 0}, {1, 0, 0}});
        auto dented = std::make_shared<Mesh>();
        dented->SetVertices(std::vector<glm::vec3>{{0, -0.2f, 0}, {0.3f, -0.1f, 0}, {1, 0, 0}});
        GameObject& go = GameObject::Create("Panel");
        own = go.AddComponent<MeshFilter>(flat).sharedMesh.get();
        GameObject& copy = GameObject::Create("Dented");
        blender = &go.AddComponent<DeformationMeshBlender>();
        // The same filter is listed twice against a single deformed filter, so the second entry
        // has no partner and must be passed over.
        blender->meshFilters = {*go.GetComponent<MeshFilter>(), *go.GetComponent<MeshFilter>()};
        blender->deformedMeshFilters = {copy.AddComponent<MeshFilter>(dented)};
    }
    test::SceneFixture scene;
    Mesh* own = nullptr;
    DeformationMeshBlender* blender = nullptr;
};

TEST_F(DentFixture, VerticesNearTheContactMoveTowardTheDentedCopy) {
    blender->ApplyDeformation({0, 0, 0}, 3.0f);  // force clamps to 1; the unpaired second filter is skipped
    const auto& v = own->Vertices();
    // Nearest deformed vertex of (0,0,0) is 0.2 away: it moves (0.5 - 0.2) / 0.5 of the way.
    EXPECT_NEAR(v[0].y, -0.2f * 0.6f, 1e-5f);
    // The deformed vertex nearest to (0.3, 0, 0) is 0.1 away, so it moves (0.5 - 0.1) / 0.5 = 0.8
    // of the way. The share depends on that distance, not on the 0.3 to the contact.
    EXPECT_NEAR(v[1].y, -0.1f * 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(v[2].y, 0.0f);  // 1 unit away: outside the reach
}

TEST_F(DentFixture, ATouchWithoutAContactPointMakesNoDent) {
    // A default collision carries no contact point, so there is no place to dent and the vertices
    // keep their height.
    Collision touch;
    blender->OnCollisionEnter(touch);
    for (const glm::vec3& v : own->Vertices()) EXPECT_FLOAT_EQ(v.y, 0.0f);
}

}  // namespace
}  // namespace sv
