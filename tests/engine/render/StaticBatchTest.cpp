#include "RenderTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/StaticBatch.h"

namespace sv::test {
namespace {

class StaticBatchTest : public RenderTest {
protected:
    /// `count` red cubes in a row along x, two units apart, under `root`.
    std::vector<MeshRenderer*> RedRow(GameObject& root, int count) {
        auto red = Unlit({1, 0, 0, 1});
        std::vector<MeshRenderer*> row;
        for (int i = 0; i < count; ++i) {
            MeshRenderer& part = MakeRenderer("Part", Mesh::Cube(), red, {float(i - 2) * 2.0f, 0, 0});
            part.transform().SetParent(&root.transform());
            row.push_back(&part);
        }
        return row;
    }
    /// A quad 1.5 units across whose vertices all carry `colour`, which an unlit white material shows.
    static std::shared_ptr<Mesh> ColouredQuad(glm::vec4 colour) {
        auto mesh = Mesh::Quad({1.5f, 1.5f});
        mesh->SetColors(std::vector<glm::vec4>(std::size_t(mesh->VertexCount()), colour));
        return mesh;
    }
};

TEST_F(StaticBatchTest, CombinedChildrenDrawInOneCallFollowTheRootAndStillSwitchOneByOne) {
    MakeCamera({0, 0, -12});
    GameObject& root = GameObject::Create("Body");
    std::vector<MeshRenderer*> parts = RedRow(root, 5);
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

TEST_F(StaticBatchTest, RenderersGivenWhileInactiveCombineAndDrawOnceShown) {
    // As a builder does: the members are made under an inactive holder, combined, then shown.
    MakeCamera({0, 0, -12});
    GameObject& holder = GameObject::Create("Props");
    std::vector<MeshRenderer*> members = RedRow(holder, 4);
    Bitmap before = Draw();
    holder.SetActive(false);
    auto batch = StaticBatch::Combine(members);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->RendererCount(), 4);
    EXPECT_FALSE(StaticBatch::Combine(members)) << "members already batched are left alone";
    Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 0) << "nothing shows while the members are hidden";
    holder.SetActive(true);
    Bitmap after = Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 1);
    EXPECT_EQ(before.rgba, after.rgba);
    // A member destroyed (a pick-up taken) leaves its place empty and the rest in two runs.
    GameObject::DestroyImmediate(members[1]->gameObject());
    Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 2);
}

TEST_F(StaticBatchTest, MembersFarLevelsMakeFarBatchesFromWhichEachDrawsOnceItLiesBeyondItsOwnDistance) {
    // Three quads side by side in one batch, one white material. The left one has two far levels, at 20 units
    // (green against its red) and 40 (yellow); the middle one one at 15 (blue against red); the right one has none
    // and stays red throughout.
    Camera& camera = MakeCamera({0, 0, 0});
    camera.farClipPlane = 200.0f;
    auto white = Unlit({1, 1, 1, 1});
    constexpr glm::u8vec4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255},
        kBlue{0, 0, 255, 255};
    GameObject& root = GameObject::Create("Car");
    struct Member {
        float x;
        std::vector<std::pair<float, glm::vec4>> levels;  ///< Distance and colour of each far level.
    };
    const Member members[] = {
        {-2.0f, {{20.0f, {0, 1, 0, 1}}, {40.0f, {1, 1, 0, 1}}}}, {0.0f, {{15.0f, {0, 0, 1, 1}}}}, {2.0f, {}}};
    for (const Member& m : members) {
        MeshRenderer& r = MakeRenderer("Part", ColouredQuad({1, 0, 0, 1}), white, {m.x, 0, 0});
        r.transform().SetParent(&root.transform());
        for (auto [distance, colour] : m.levels) {
            r.GetComponent<MeshFilter>()->farLevels.push_back({ColouredQuad(colour), distance});
        }
    }
    auto batch = StaticBatch::Combine(root);
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->LevelCount(), 3);
    EXPECT_FLOAT_EQ(batch->LevelDistance(1), 20.0f);
    EXPECT_FLOAT_EQ(batch->LevelDistance(2), 40.0f);

    struct Case {
        const char* what;
        float distance;
        float cullScale;
        glm::u8vec4 left;
        glm::u8vec4 middle;
    };
    const Case cases[] = {
        {"near", 10.0f, 1.0f, kRed, kRed},
        {"beyond one member's distance but not the other's", 18.0f, 1.0f, kRed, kBlue},
        {"beyond both first distances", 24.0f, 1.0f, kGreen, kBlue},
        {"beyond the second distance, which only one member has", 45.0f, 1.0f, kYellow, kBlue},
        {"within a level's longer reach", 29.0f, 2.0f, kRed, kRed},
        {"beyond a level's shorter reach", 12.0f, 0.5f, kGreen, kBlue},
        {"beyond the second level's shorter reach", 22.0f, 0.5f, kYellow, kBlue},
    };
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    const float scale = preset.cullDistanceScale;
    for (const Case& c : cases) {
        preset.cullDistanceScale = c.cullScale;
        root.transform().SetPosition({0, 0, c.distance});
        Bitmap picture = Draw();
        auto at = [&](float x) {
            glm::vec3 p = camera.WorldToScreenPoint({x, 0, c.distance});
            return picture.At(int(p.x), int(p.y));
        };
        EXPECT_TRUE(Near(at(-2.0f), c.left)) << c.what;
        EXPECT_TRUE(Near(at(0.0f), c.middle)) << c.what;
        EXPECT_TRUE(Near(at(2.0f), kRed)) << c.what << ": a member without far levels draws its own mesh";
    }
    preset.cullDistanceScale = scale;

    // Zoomed in, the view reaches further as a single renderer's does.
    camera.fieldOfView = 20.0f;
    root.transform().SetPosition({0, 0, 40.0f});
    Bitmap zoomed = Draw();
    glm::vec3 centre = camera.WorldToScreenPoint({0.0f, 0, 40.0f});
    EXPECT_TRUE(Near(zoomed.At(int(centre.x), int(centre.y)), {255, 0, 0, 255}));
    camera.fieldOfView = 60.0f;

    // Switched off, a member is missing from the far batch too.
    preset.cullDistanceScale = 1.0f;
    root.transform().SetPosition({0, 0, 24.0f});
    root.transform().Children().front()->gameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
    Bitmap gap = Draw();
    glm::vec3 left = camera.WorldToScreenPoint({-2.0f, 0, 24.0f});
    glm::vec3 middle = camera.WorldToScreenPoint({0.0f, 0, 24.0f});
    EXPECT_TRUE(Near(gap.At(int(left.x), int(left.y)), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(gap.At(int(middle.x), int(middle.y)), {0, 0, 255, 255}));
    preset.cullDistanceScale = scale;
}

TEST_F(StaticBatchTest, NeighboursShareADrawFromAnyLevelThatHoldsWhatEachChose) {
    // Three quads side by side in one batch: the left one has far levels at 15 and 40 units, the middle one one at
    // 25, the right one none. A member at its lightest build, or without far levels, is the same in every level
    // after: from 45 units the three draw from the second far batch in one call, where the left one alone is at
    // its second level. From 20 the left one is at its first level and the middle one still near: two draws.
    Camera& camera = MakeCamera({0, 0, 0});
    camera.farClipPlane = 200.0f;
    auto white = Unlit({1, 1, 1, 1});
    GameObject& root = GameObject::Create("Scenery");
    const std::pair<float, std::vector<std::pair<float, glm::vec4>>> members[] = {
        {-2.0f, {{15.0f, {0, 1, 0, 1}}, {40.0f, {1, 1, 0, 1}}}}, {0.0f, {{25.0f, {0, 0, 1, 1}}}}, {2.0f, {}}};
    for (const auto& [x, levels] : members) {
        MeshRenderer& r = MakeRenderer("Piece", ColouredQuad({1, 0, 0, 1}), white, {x, 0, 0});
        r.transform().SetParent(&root.transform());
        for (auto [distance, colour] : levels) {
            r.GetComponent<MeshFilter>()->farLevels.push_back({ColouredQuad(colour), distance});
        }
    }
    const std::pair<float, int> cases[] = {{10.0f, 1}, {20.0f, 2}, {30.0f, 1}, {45.0f, 1}};  // Distance, draws.
    std::vector<Bitmap> apart;
    for (auto [distance, draws] : cases) {
        root.transform().SetPosition({0, 0, distance});
        apart.push_back(Draw());
    }
    ASSERT_TRUE(StaticBatch::Combine(root));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        root.transform().SetPosition({0, 0, cases[i].first});
        Bitmap together = Draw();
        EXPECT_EQ(Graphics::LastFrame().drawCalls, cases[i].second) << cases[i].first << " units";
        EXPECT_EQ(together.rgba, apart[i].rgba) << cases[i].first << " units: each as it looks drawn on its own";
    }
    glm::vec3 left = camera.WorldToScreenPoint({-2.0f, 0, 45.0f});
    EXPECT_TRUE(Near(Draw().At(int(left.x), int(left.y)), {255, 255, 0, 255})) << "the left one's second level";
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
