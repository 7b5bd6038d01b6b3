#include "RenderTestSupport.h"
#include "TestSupport.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace sv::test {
namespace {

using MaterialTest = RenderTest;

const char* kTintShader = R"GLSL(
#pragma property _Tint 1 0 1 1
#pragma multi_compile _ SHOW_RED SHOW_GREEN
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
uniform vec4 _Tint;
void main() {
#if defined(SHOW_RED)
    sv_Target = vec4(1.0, 0.0, 0.0, 1.0);
#elif defined(SHOW_GREEN)
    sv_Target = vec4(0.0, 1.0, 0.0, 1.0);
#else
    sv_Target = _Tint;
#endif
}
)GLSL";

TEST_F(MaterialTest, ValuesComeFromTheBlockThenTheMaterialThenTheGlobalThenTheShader) {
    MakeCamera();
    auto shader = Shader::FromSource("Tint", kTintShader);
    EXPECT_EQ(shader->VariantCount(), 3);
    auto material = std::make_shared<Material>(shader);
    MeshRenderer& quad = MakeRenderer("Quad", Mesh::Quad({4, 4}), material);

    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 255, 255})) << "the shader's default";
    Shader::SetGlobalColor("_Tint", {0, 0, 1, 1});
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255})) << "the global";
    material->SetColor("_Tint", {1, 1, 0, 1});
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 255, 0, 255})) << "the material's own";
    MaterialPropertyBlock block;
    block.SetColor("_Tint", {0, 1, 1, 1});
    quad.SetPropertyBlock(block);
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 255, 255, 255})) << "the property block";
    quad.ClearPropertyBlock();
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 255, 0, 255})) << "back to the material";
    Shader::SetGlobalColor("_Tint", {0, 0, 0, 0});
}

TEST_F(MaterialTest, KeywordsPickTheVariantTheMaterialsOwnWinningOverTheGlobal) {
    MakeCamera();
    auto material = std::make_shared<Material>(Shader::FromSource("Tint", kTintShader));
    material->SetColor("_Tint", {0, 0, 1, 1});
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
    Shader::EnableKeyword("SHOW_GREEN");
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 255, 0, 255})) << "global keyword";
    material->EnableKeyword("SHOW_RED");
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255})) << "the material's keyword of the same group";
    material->DisableKeyword("SHOW_RED");
    Shader::DisableKeyword("SHOW_GREEN");
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
}

TEST_F(MaterialTest, CopiesKeepTheirOwnValuesAndInstanceMaterialsStayWithTheirRenderer) {
    auto shared = Unlit({1, 0, 0, 1});
    auto copy = std::make_shared<Material>(*shared);
    copy->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy->RenderQueue(), 2000);
    copy->SetRenderQueue(3100);
    EXPECT_EQ(copy->RenderQueue(), 3100);
    EXPECT_EQ(shared->RenderQueue(), 2000);

    MakeCamera();
    MeshRenderer& a = MakeRenderer("A", Mesh::Quad({1, 1}), shared, {-2, 0, 0});
    MeshRenderer& b = MakeRenderer("B", Mesh::Quad({1, 1}), shared, {2, 0, 0});
    a.InstanceMaterial().SetColor({0, 0, 1, 1});
    EXPECT_EQ(b.SharedMaterial(), shared);
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(a.SharedMaterial(), shared);
}

TEST_F(MaterialTest, BadSourcesAreReportedAndAShaderThatDoesNotCompileDrawsMagenta) {
    EXPECT_THROW(Shader::FromSource("Broken", "#pragma bogus\n#pragma vertex\nvoid main(){}\n#pragma fragment\n"),
                 ShaderError);
    EXPECT_THROW(Shader::FromSource("No fragment", "#pragma vertex\nvoid main(){}\n"), ShaderError);
    MakeCamera();
    std::shared_ptr<Shader> shader;
    {
        ExpectLoggedErrors errors;
        shader = Shader::FromSource("Typo",
                                    "#pragma vertex\nvoid main() { gl_Position = vec4(1); }\n"
                                    "#pragma fragment\nvoid main() { sv_Target = vec4(undefinedThing); }\n");
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("Typo"), std::string::npos);
    }
    MakeRenderer("Quad", Mesh::Quad({4, 4}), std::make_shared<Material>(shader));
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 255, 255}));
}

TEST_F(MaterialTest, AChangeOfScenesLetsGoOnlyOfTheShadersNoMaterialHolds) {
    auto held = std::make_shared<Material>(Shader::Find("Unlit"));
    std::weak_ptr<Shader> unheld = Shader::Find("PostProTint");
    ASSERT_FALSE(unheld.expired());
    EXPECT_GE(Shader::ReleaseUnused(), 1);
    EXPECT_TRUE(unheld.expired());
    // The held one is still the library's: asking again gives the same shader, not a second compile.
    EXPECT_EQ(Shader::Find("Unlit"), held->GetShader());
    std::shared_ptr<Shader> again = Shader::Find("PostProTint");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsCompiled());
}

}  // namespace
}  // namespace sv::test
