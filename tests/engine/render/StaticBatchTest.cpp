#include "RenderTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/StaticBatch.h"

namespace sv::test {
namespace {

using StaticBatchTest = RenderTest;

TEST_F(StaticBatchTest, CombinedChildrenDrawInOneCallFollowTheRootAndStillSwitchOneByOne) {
    MakeCamera({0, 0, -12});
    auto red = Unlit({1, 0, 0, 1});
    GameObject& root = GameObject::Create("Body");
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 5; ++i) {
        MeshRenderer& part = MakeRenderer("Part", Mesh::Cube(), red, {float(i - 2) * 2.0f, 0, 0});
        part.transform().SetParent(&root.transform());
        parts.push_back(&part);
    }
    Bitmap before = Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 5);

    auto batch = StaticBatch::Combine(root);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->RendererCount(), 5);
    // Its members keep their own arrays; the combined copy lives on the GPU alone.
    EXPECT_TRUE(batch->CombinedMesh().Vertices().empty());
    EXPECT_TRUE(parts[0]->GetMesh()->Vertices().size() > 0);
    Bitmap after = Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 1);
    EXPECT_EQ(before.rgba, after.rgba) << "batching changes nothing on screen";

    // The root may move: the combined parts go with it at once.
    root.transform().SetPosition({0, 3, 0});
    EXPECT_NEAR(parts[2]->WorldBounds().center.y, 3.0f, 1e-5f);
    glm::vec3 moved = MakeCamera({0, 0, -12}).WorldToScreenPoint({0, 3, 0});
    Bitmap up = Draw();
    EXPECT_TRUE(Near(up.At(int(moved.x), int(moved.y)), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(up.At(160, 90), {0, 0, 0, 255}));

    // Switching one part off hides only that one; the rest draws as two runs around the gap.
    parts[2]->SetEnabled(false);
    Bitmap gap = Draw();
    EXPECT_TRUE(Near(gap.At(int(moved.x), int(moved.y)), {0, 0, 0, 255}));
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 4) << "two cameras, two runs each";
}

TEST_F(StaticBatchTest, RenderersMarkedStaticCombineInWorldSpace) {
    MakeCamera({0, 0, -12});
    auto red = Unlit({1, 0, 0, 1});
    auto blue = Unlit({0, 0, 1, 1});
    for (int i = 0; i < 6; ++i) {
        MeshRenderer& r = MakeRenderer("Rock", Mesh::Cube(), i % 2 ? red : blue, {float(i - 3) * 1.5f, 0, 0});
        r.isStatic = i != 5;  // One left out: it keeps its own draw.
    }
    Bitmap before = Draw();
    auto batch = StaticBatch::CombineMarked();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->RendererCount(), 5);
    EXPECT_EQ(batch->Materials().size(), 2u);
    Bitmap after = Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 3) << "one per material, and the one left out";
    EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(StaticBatchTest, ReplacementShaderDrawsOnlyMatchingTagsWithTheReplacement) {
    Camera& camera = MakeCamera();
    auto white = Shader::FromSource("White", R"GLSL(
#pragma tag RenderType Opaque
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
void main() { sv_Target = vec4(1.0); }
)GLSL");
    MakeRenderer("Opaque", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}), {-2, 0, 0});
    auto glass = std::make_shared<Material>(Shader::Find("UnlitTransparent"));
    glass->SetColor({0, 1, 0, 1});
    MakeRenderer("Glass", Mesh::Quad({2, 2}), glass, {2, 0, 0});
    glm::vec3 left = camera.WorldToScreenPoint({-2, 0, 0});
    glm::vec3 right = camera.WorldToScreenPoint({2, 0, 0});

    camera.SetReplacementShader(white, "RenderType");
    Bitmap tagged = Draw();
    EXPECT_TRUE(Near(tagged.At(int(left.x), int(left.y)), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(tagged.At(int(right.x), int(right.y)), {0, 0, 0, 255})) << "transparent tag: not drawn";
    camera.SetReplacementShader(white, "");
    EXPECT_TRUE(Near(Draw().At(int(right.x), int(right.y)), {255, 255, 255, 255})) << "no tag: everything";
    camera.ResetReplacementShader();
    EXPECT_TRUE(Near(Draw().At(int(left.x), int(left.y)), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace sv::test
