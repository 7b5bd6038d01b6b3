/*
 * Draws quads through materials, reads the pixels back and compares them with known colours, so
 * that a colour tells which value, shader variant or program was used. A test makes a camera and a
 * renderer, changes a material, a property block or a global, and calls Draw again. Pixels alone
 * cannot show when a variant compiles or is let go, so the later tests also read the variant
 * counts and the total of programs compiled. Keywords, global values and the search path set on
 * Shader outlive the test that sets them, so they are put back before it ends. That total keeps
 * running as well, so it is compared with a figure taken earlier in the same test.
 */
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "RenderTestSupport.h"
#include "TestSupport.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace sv::test {
namespace {

using MaterialTest = RenderTest;

// The single multi_compile line gives three variants: neither keyword, SHOW_RED, SHOW_GREEN. Only
// the first reads _Tint, so a tint that is neither pure red nor pure green tells the three apart
// in one pixel.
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

// The layers are added from the weakest to the strongest and the lower ones stay set, so each new
// colour shows that the upper layer hides those beneath it. Clearing the block brings back yellow,
// which shows that the material kept its own value while the block covered it.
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
    // Setting an equal value need not upload anything again, yet the quad must still come out
    // yellow: an upload that is skipped may not lose what the program already holds.
    material->SetColor("_Tint", {1, 1, 0, 1});
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 255, 0, 255})) << "the material's own, set again as it stands";
    MaterialPropertyBlock block;
    block.SetColor("_Tint", {0, 1, 1, 1});
    quad.SetPropertyBlock(block);
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 255, 255, 255})) << "the property block";
    quad.ClearPropertyBlock();
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 255, 0, 255})) << "back to the material";
    Shader::SetGlobalColor("_Tint", {0, 0, 0, 0});
}

// The draws upload a sheet again only when its version moved: a value set to what it holds keeps it, any other
// value, kind or entry moves it.
TEST(PropertySheetTest, AValueSetAsItStandsKeepsTheVersionAndAnyOtherChangeMovesIt) {
    PropertySheet sheet;
    // Entries 1 and 2 must exist before the cases run. A first set adds an entry and so moves the
    // version, which would spoil the two cases that expect it to stay.
    sheet.SetFloat(1, 0.5f);
    sheet.SetVector(2, {1.0f, 2.0f, 3.0f, 4.0f});
    struct Case {
        const char* what;
        std::function<void()> set;
        bool moves;
    };
    // The cases share one sheet and run in order, each starting from what the one before left. The
    // bit pattern case relies on this: entry 1 holds 0.25 by then.
    const std::vector<Case> cases = {
        {"the same float", [&] { sheet.SetFloat(1, 0.5f); }, false},
        {"the same vector",
         [&] {
             sheet.SetVector(2, {1.0f, 2.0f, 3.0f, 4.0f});
         },
         false},
        {"another float", [&] { sheet.SetFloat(1, 0.25f); }, true},
        {"another vector",
         [&] {
             sheet.SetVector(2, {1.0f, 2.0f, 3.0f, 5.0f});
         },
         true},
        {"a float as a vector of its bits",
         [&] {
             // The first component equals the float already stored and the rest are zero, so the
             // numbers alone would look unchanged. Only the kind differs, and that has to move the
             // version too.
             sheet.SetVector(1, {0.25f, 0.0f, 0.0f, 0.0f});
         },
         true},
        {"a negative zero", [&] { sheet.SetFloat(3, 0.0f), sheet.SetFloat(3, -0.0f); }, true},
        {"a new entry", [&] { sheet.SetFloat(4, 0.0f); }, true},
    };
    for (const Case& c : cases) {
        // Read again for each case, so that a move made by an earlier case is not counted for this
        // one. The check asks only whether the version differs, not by how much.
        const std::uint32_t before = sheet.Version();
        c.set();
        EXPECT_EQ(sheet.Version() != before, c.moves) << c.what;
    }
    // Entry 1 began as a float. Setting a vector under the same key replaced its kind instead of
    // being refused or kept beside it.
    EXPECT_EQ(sheet.Find(1)->type, PropertyType::Vector);
}

TEST_F(MaterialTest, KeywordsPickTheVariantTheMaterialsOwnWinningOverTheGlobal) {
    MakeCamera();
    auto material = std::make_shared<Material>(Shader::FromSource("Tint", kTintShader));
    // Blue is a colour neither keyword gives, so it marks the variant drawn with no keyword on,
    // both at the start and after the keywords are taken away.
    material->SetColor("_Tint", {0, 0, 1, 1});
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
    Shader::EnableKeyword("SHOW_GREEN");
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 255, 0, 255})) << "global keyword";
    material->EnableKeyword("SHOW_RED");
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255})) << "the material's keyword of the same group";
    material->DisableKeyword("SHOW_RED");
    // The global keyword would otherwise stay on for later tests that draw this shader. With both
    // keywords off, the last draw must be back at the blue tint.
    Shader::DisableKeyword("SHOW_GREEN");
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
}

// A keyword for each stage: LIFT moves the quad up out of the middle of the picture, RED colours it.
const char* kStagesShader = R"GLSL(
// The description, which no stage is given.
#pragma multi_compile _ LIFT
#pragma multi_compile _ RED
#pragma vertex
void main() {
    vec3 p = sv_Position;
#ifdef LIFT
    p.y += 3.0;
#endif
    gl_Position = SvWorldToClip(SvObjectToWorldPos(p));
}

#pragma fragment
void main() {
#ifdef RED
    sv_Target = vec4(1.0, 0.0, 0.0, 1.0);
#else
    sv_Target = vec4(0.0, 0.0, 1.0, 1.0);
#endif
}
)GLSL";

// The quad is 4 high and centred, so it covers y from -2 to 2. Lifted by 3 it covers 1 to 5, which
// leaves the middle of the picture empty. The two sample points therefore show both stages at
// once: where the colour is tells of LIFT, which colour it is tells of RED.
TEST_F(MaterialTest, AKeywordReachesEachStageThatNamesItAndTheOthersCompileAlike) {
    MakeCamera();
    auto material = std::make_shared<Material>(Shader::FromSource("Stages", kStagesShader));
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    struct Case {
        bool lift;
        bool red;
        glm::u8vec4 middle;
        glm::u8vec4 above;  ///< Where the lifted quad is.
    };
    constexpr glm::u8vec4 kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};
    const Case cases[] = {{false, false, kBlue, kBlack},
                          {false, true, kRed, kBlack},
                          {true, false, kBlack, kBlue},
                          {true, true, kBlack, kRed}};
    for (const Case& c : cases) {
        // The same material serves all four cases, so each keyword is switched explicitly on or
        // off. Enabling alone would carry LIFT or RED over from an earlier case.
        c.lift ? material->EnableKeyword("LIFT") : material->DisableKeyword("LIFT");
        c.red ? material->EnableKeyword("RED") : material->DisableKeyword("RED");
        Bitmap picture = Draw();
        EXPECT_TRUE(Near(picture.At(160, 90), c.middle)) << "lift " << c.lift << ", red " << c.red;
        EXPECT_TRUE(Near(picture.At(160, 140), c.above)) << "lift " << c.lift << ", red " << c.red;
    }

    // The driver keys its code for a stage by the stage's text: variants that differ in the other stage's keyword
    // alone give a stage the same text, and a word that merely holds a keyword does not name it.
    const std::string vertex = "void main() { gl_Position = vec4(REDDISH); }\n";
    // The vertex text holds REDDISH but not the word RED, so the define for RED is left out and
    // both calls give the same text. The next check defines REDDISH itself, which the text does
    // name, and so the texts must differ.
    EXPECT_EQ(gpu::StageSource(true, "#define RED 1\n", "", vertex), gpu::StageSource(true, "", "", vertex));
    EXPECT_NE(gpu::StageSource(true, "#define REDDISH 1\n", "", vertex), gpu::StageSource(true, "", "", vertex));
    // The same rule for the fragment stage, where the keyword is named only in a preprocessor
    // line. That counts as naming it, since the define changes what is compiled.
    EXPECT_NE(gpu::StageSource(false, "#define RED 1\n", "", "#ifdef RED\n#endif\n"),
              gpu::StageSource(false, "", "", "#ifdef RED\n#endif\n"));
}

TEST_F(MaterialTest, AShaderCanTakeAnothersVertexStageButNotAsWellAsItsOwnNorInACircle) {
    MakeCamera();
    std::shared_ptr<Shader> taking = Shader::FromSource("Taking", R"GLSL(
#pragma vertex Unlit

#pragma fragment
in vec2 vUV;
void main() { sv_Target = vec4(vUV, 0.0, 1.0); }
)GLSL");
    EXPECT_EQ(taking->StageText(true, {}), Shader::Find("Unlit")->StageText(true, {}));
    MakeRenderer("Quad", Mesh::Quad({4, 4}), std::make_shared<Material>(taking));
    EXPECT_TRUE(Near(Draw().At(160, 90), {128, 128, 0, 255})) << "the quad's middle, drawn through Unlit's stage";

    // Naming another shader's stage and also giving a body leaves two vertex stages for one
    // program, so the source is refused with a ShaderError.
    EXPECT_THROW(Shader::FromSource("Both", "#pragma vertex Unlit\nvoid main() {}\n#pragma fragment\nvoid main() {}\n"),
                 ShaderError);
    const std::filesystem::path folder = TempPath("shaders-taking");
    std::filesystem::create_directories(folder);
    // Writes two files, each taking its vertex stage from the other, so loading either one leads
    // back to itself. Without a check for this the lookup would never end.
    for (auto [shader, from] : {std::pair{"TakesB", "TakesA"}, std::pair{"TakesA", "TakesB"}}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any lookup reads it.
        std::ofstream(folder / (std::string(shader) + ".shader"))
            << "#pragma vertex " << from << "\n#pragma fragment\nvoid main() { sv_Target = vec4(1.0); }\n";
    }
    // Kept because the search path is shared by the whole process. The checks between here and the
    // restoring call are EXPECT ones, so one that fails still runs on to the lines that put the
    // path back and remove the folder.
    const std::filesystem::path shipped = Shader::SearchPath();
    Shader::SetSearchPath(folder);
    {
        ExpectLoggedErrors errors;
        EXPECT_THROW(Shader::FromSource("Missing", "#pragma vertex Nowhere\n#pragma fragment\nvoid main() {}\n"),
                     ShaderError);
        // Find answers a shader that cannot be loaded with null, while FromSource throws for a bad
        // source.
        EXPECT_EQ(Shader::Find("TakesA"), nullptr);
        EXPECT_FALSE(errors.lines.empty());
    }
    Shader::SetSearchPath(shipped);
    std::filesystem::remove_all(folder);
}

TEST_F(MaterialTest, TheCarBodyTakesTheLitVertexStageWithTheRoadsTextAtLowAndWithoutTheSkyAbove) {
    // The driver generates a stage's code once for every program whose stage has that text.
    std::shared_ptr<Shader> lit = Shader::Find("Standard");
    std::shared_ptr<Shader> body = Shader::Find("CarBody");
    ASSERT_TRUE(lit && body);
    const std::vector<int> road{Shader::KeywordToID("_ROAD_MARKINGS")};
    const std::vector<int> ghost{Shader::KeywordToID("CAR_GHOST")};
    // The empty name stands for neither light keyword being on. It is skipped when enabling and
    // disabling, so the loop covers three light choices with two keywords.
    for (const char* lights : {"", "SV_ONE_POINT_LIGHT", "SV_NO_POINT_LIGHTS"}) {
        if (*lights) Shader::EnableKeyword(lights);
        Shader::EnableKeyword("SURFACE_REFLECTION_DISABLED");
        // Taken while the reflections are disabled and used again after they are enabled: the
        // body's vertex text must then still equal it, while the lit shader's must not.
        const std::string low = body->StageText(true, {});
        EXPECT_EQ(low, lit->StageText(true, {})) << lights;
        // The ghost's vertex stage matches the lit one with road markings, not the plain lit one.
        // The next check shows that the ghost keyword changes the fragment stage as well.
        EXPECT_EQ(body->StageText(true, ghost), lit->StageText(true, road)) << lights;
        EXPECT_NE(body->StageText(false, {}), body->StageText(false, ghost)) << lights;
        // Above Low the lit surfaces look their sky up at the vertices; the body looks its own up per pixel.
        Shader::DisableKeyword("SURFACE_REFLECTION_DISABLED");
        EXPECT_EQ(body->StageText(true, {}), low) << lights;
        EXPECT_NE(lit->StageText(true, {}), low) << lights;
        if (*lights) Shader::DisableKeyword(lights);
    }
}

TEST_F(MaterialTest, TheImageStepsAndBothBlursHaveOneVertexStageText) {
    // One full-screen triangle's stage, whose code the driver generates once for all of them; a blur's weights come
    // from its material rather than from its vertices.
    const std::shared_ptr<Shader> copy = Shader::Blit();
    ASSERT_TRUE(copy);
    const std::string fullScreen = copy->StageText(true, {});
    for (const char* name : {"PostProComposite", "PostProTint", "PostProMotionBlur"}) {
        const std::shared_ptr<Shader> step = Shader::Find(name);
        ASSERT_TRUE(step) << name;
        EXPECT_EQ(step->StageText(true, {}), fullScreen) << name;
    }
    const std::shared_ptr<Shader> blur = Shader::Find("PostProBlur");
    ASSERT_TRUE(blur);
    for (const char* keyword : {"", "BLUR_NINE_TAPS", "BLUR_WIDE"}) {
        // StageText takes keyword IDs, so the empty name becomes an empty list instead of being
        // looked up as a keyword.
        const std::vector<int> keywords =
            *keyword ? std::vector<int>{Shader::KeywordToID(keyword)} : std::vector<int>{};
        EXPECT_EQ(blur->StageText(true, keywords), fullScreen) << keyword;
    }
}

TEST_F(MaterialTest, CopiesKeepTheirOwnValuesAndInstanceMaterialsStayWithTheirRenderer) {
    auto shared = Unlit({1, 0, 0, 1});
    // The copy starts with the shared material's values, here the queue of 2000, and goes its own
    // way from then on. Both directions are checked: the copy takes 3100 while the shared one
    // stays at 2000 and red.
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
    // Asking for the instance material gives this renderer a material of its own in place of the
    // shared one. Renderer b still points at the shared material, whose red is untouched, so
    // colouring one object does not colour the others.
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
    std::shared_ptr<Shader> shader =
        Shader::FromSource("Typo",
                           "#pragma vertex\nvoid main() { gl_Position = vec4(1); }\n"
                           "#pragma fragment\nvoid main() { sv_Target = vec4(undefinedThing); }\n");
    MakeRenderer("Quad", Mesh::Quad({4, 4}), std::make_shared<Material>(shader));
    {
        // A variant compiles when it is first drawn: that is when the error shows.
        ExpectLoggedErrors errors;
        EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 255, 255}));
        // An ASSERT, since the next line reads the first entry and must not run on an empty list.
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("Typo"), std::string::npos);
    }
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 255, 255})) << "reported once, not every frame";
}

// Counts the variants as they appear: none after loading, one after the first draw, three after
// the warm-up adds green, which the global keyword picks, and red, which the material announces.
// Drawing in those colours afterwards must leave the total where it was.
TEST_F(MaterialTest, VariantsCompileOnFirstUseAndWarmingCompilesWhatTheLiveMaterialsCanReach) {
    MakeCamera();
    auto shader = Shader::FromSource("Tint", kTintShader);
    EXPECT_EQ(shader->CompiledVariantCount(), 0) << "nothing compiles when the shader loads";
    auto material = std::make_shared<Material>(shader);
    material->SetColor("_Tint", {0, 0, 1, 1});
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    const std::uint64_t start = Shader::ProgramsCompiled();
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
    EXPECT_EQ(shader->CompiledVariantCount(), 1);
    EXPECT_EQ(Shader::ProgramsCompiled(), start + 1);
    Draw();
    EXPECT_EQ(Shader::ProgramsCompiled(), start + 1) << "a compiled variant is kept";

    // Warmed: the variant a global keyword picks as it stands, and a set the material says it switches to.
    Shader::EnableKeyword("SHOW_GREEN");
    material->SetKeywordSetsToWarm({{"SHOW_RED"}});
    // At least two rather than exactly two, as the warm-up is not given a material: it takes in
    // the live ones, and others may add to the count.
    EXPECT_GE(Shader::WarmUp(), 2);
    EXPECT_EQ(shader->CompiledVariantCount(), 3);
    EXPECT_EQ(material->Warm(), 0) << "warming twice compiles nothing";
    const std::uint64_t warmed = Shader::ProgramsCompiled();
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 255, 0, 255}));
    material->EnableKeyword("SHOW_RED");
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255}));
    EXPECT_EQ(Shader::ProgramsCompiled(), warmed) << "no variant compiles while drawing once warmed";
    Shader::DisableKeyword("SHOW_GREEN");

    // A copy switches between the same sets.
    auto copy = std::make_shared<Material>(*material);
    // The material had SHOW_RED on when it was copied, so the copy has it too. With it off, and
    // the global keyword gone, the copy's own choice is the plain variant and its announced set is
    // the red one: two in all.
    copy->DisableKeyword("SHOW_RED");
    auto other = Shader::FromSource("Tint", kTintShader);
    copy->SetShader(other);
    EXPECT_EQ(copy->Warm(), 2) << "its own keywords and the copied set";
    EXPECT_EQ(other->CompiledVariantCount(), 2);
}

/// Tells by its colour which variant drew: red over its picture (a white one here), green under _UNTEXTURED; DIM
/// halves either. The replacement below shows the same choice in blue and yellow.
std::string PictureShader(const char* mainTexDefault, const char* vertex) {
    // The first pair of braces takes the default of _MainTex and the second the vertex body, while
    // the doubled braces come out as single ones. The vertex text is passed as an argument, so its
    // own braces are not read as fields and need no doubling. Two groups of two keywords make four
    // variants.
    return fmt::format(R"GLSL(
#pragma tag RenderType Opaque
#pragma property _MainTex {}
#pragma multi_compile _ _UNTEXTURED
#pragma multi_compile _ DIM
#pragma vertex
out vec2 vUV;
{}
#pragma fragment
uniform sampler2D _MainTex;
in vec2 vUV;
void main() {{
#ifdef _UNTEXTURED
    sv_Target = vec4(0.0, 1.0, 0.0, 1.0);
#else
    sv_Target = texture(_MainTex, vUV) * vec4(1.0, 0.0, 0.0, 1.0);
#endif
#ifdef DIM
    sv_Target.rgb *= 0.5;
#endif
}}
)GLSL",
                       mainTexDefault, vertex);
}
const char* kMeshVertex = "void main() { vUV = sv_UV0; gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }";
// Takes neither position nor UV from a mesh: SvFullScreenVertex gives the position and fills vUV,
// which suits a blit, where no quad is drawn through a camera.
const char* kBlitVertex = "void main() { gl_Position = SvFullScreenVertex(vUV); }";

// Has the same RenderType tag as the picture shader, so a camera that replaces by that tag draws
// the quad with it. It reads no picture, and its two colours only show which way the untextured
// choice went.
const char* kPictureReplacement = R"GLSL(
#pragma tag RenderType Opaque
#pragma multi_compile _ _UNTEXTURED
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
void main() {
#ifdef _UNTEXTURED
    sv_Target = vec4(1.0, 1.0, 0.0, 1.0);
#else
    sv_Target = vec4(0.0, 0.0, 1.0, 1.0);
#endif
}
)GLSL";

constexpr glm::u8vec4 kWhite{255, 255, 255, 255};
constexpr glm::u8vec4 kDrawnPictured{255, 0, 0, 255}, kDrawnPlain{0, 255, 0, 255};

TEST_F(MaterialTest, TheUntexturedVariantDrawsWhereverTheMainPictureBoundIsTheDefault) {
    Camera& camera = MakeCamera();
    auto shader = Shader::FromSource("Picture", PictureShader("white", kMeshVertex));
    auto replacement = Shader::FromSource("PictureReplacement", kPictureReplacement);
    auto material = std::make_shared<Material>(shader);
    MeshRenderer& quad = MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    const std::shared_ptr<Texture> white = Texture2D::Solid(kWhite);
    MaterialPropertyBlock block;
    // The one block is used again by several steps, so it is emptied first. Otherwise the empty
    // picture of one step would still be there in the step that sets only _Other, and would hide
    // the material's picture.
    auto setBlock = [&](auto fill) {
        block.Clear();
        fill();
        quad.SetPropertyBlock(block);
    };
    // Each step changes one thing from the step before, as a game does while it runs.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool untextured;
    };
    // The order matters, as each step builds on the state left by the last. With a block of other
    // values alone, for instance, the white picture set on the material two steps before shows
    // through again, because the block no longer names _MainTex.
    const Step steps[] = {
        {"no picture set", [] {}, true},
        {"a picture set", [&] { material->SetMainTexture(white); }, false},
        {"the picture cleared", [&] { material->SetMainTexture(nullptr); }, true},
        {"a block's picture over none", [&] { setBlock([&] { block.SetTexture("_MainTex", white); }); }, false},
        {"the block cleared", [&] { quad.ClearPropertyBlock(); }, true},
        {"the material's picture again", [&] { material->SetMainTexture(white); }, false},
        {"a block's empty picture over it", [&] { setBlock([&] { block.SetTexture("_MainTex", nullptr); }); }, true},
        {"a block of other values alone", [&] { setBlock([&] { block.SetFloat("_Other", 1.0f); }); }, false},
        {"a cube map, which the picture's sampler cannot take",
         [&] { material->SetMainTexture(Cubemap::Gradient(glm::vec4(1), glm::vec4(1), glm::vec4(1), 4)); }, true},
        {"a global picture under a material that names none",
         [&] {
             // A new material is needed, since the old one names a picture of its own that would
             // go before the global. The variable is captured by reference, so the checks below
             // ask the new material from this step on.
             material = std::make_shared<Material>(shader);
             quad.SetSharedMaterial(material);
             Shader::SetGlobalTexture("_MainTex", white);
         },
         false},
        {"the global picture gone", [&] { Shader::SetGlobalTexture("_MainTex", nullptr); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        // The choice depends on the block as well as the material, so the block's sheet is passed
        // along, or null when the renderer has none.
        EXPECT_EQ(material->DrawsUntextured(quad.HasPropertyBlock() ? &quad.PropertyBlock().Sheet() : nullptr),
                  step.untextured)
            << step.what;
        // The step before left the replacement on the camera. Without this the quad would come out
        // blue or yellow instead of in its own shader's red or green.
        camera.ResetReplacementShader();
        EXPECT_TRUE(Near(Draw().At(160, 90), step.untextured ? kDrawnPlain : kDrawnPictured)) << step.what;
        // A camera's replacement (the sun's shadow casters', the depth pass') takes the same choice.
        camera.SetReplacementShader(replacement, "RenderType");
        const glm::u8vec4 replaced = step.untextured ? glm::u8vec4(255, 255, 0, 255) : glm::u8vec4(0, 0, 255, 255);
        EXPECT_TRUE(Near(Draw().At(160, 90), replaced)) << step.what << ", replaced";
    }
    camera.ResetReplacementShader();

    // A blit binds its source as the picture: without one, the material takes its variant by its own.
    auto blitted = std::make_shared<Material>(Shader::FromSource("PictureBlit", PictureShader("white", kBlitVertex)));
    RenderTextureDescriptor d;
    d.width = d.height = 4;
    auto target = std::make_shared<RenderTexture>(d);
    Graphics::Blit(white.get(), target.get(), blitted.get());
    EXPECT_TRUE(Near(target->ReadPixels().At(2, 2), kDrawnPictured)) << "blitted from a picture";
    Graphics::Blit(nullptr, target.get(), blitted.get());
    EXPECT_TRUE(Near(target->ReadPixels().At(2, 2), kDrawnPlain)) << "blitted from none";

    // Where the picture defaults to black, leaving it out would draw what the default does not.
    auto dark = std::make_shared<Material>(Shader::FromSource("DarkPicture", PictureShader("black", kMeshVertex)));
    // No keyword is offered for a shader whose picture does not default to white, even though its
    // text declares _UNTEXTURED. The material therefore draws textured although it has no picture
    // set.
    EXPECT_EQ(dark->GetShader()->UntexturedKeyword(), -1);
    EXPECT_FALSE(dark->DrawsUntextured());
    quad.SetSharedMaterial(dark);
    // The expected alpha is 0: the black default is zero in all four channels, and times (1, 0, 0,
    // 1) it stays zero. As the clear is opaque, that alpha also shows that the quad was drawn and
    // the pixel is not just background.
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 0, 0})) << "red times the black default, over a clear of opaque black";
}

// Two materials of one shader reach three of its four variants: untextured, untextured with DIM,
// and textured. Textured with DIM is not compiled, as the material with a picture names no such
// set.
TEST_F(MaterialTest, TheWarmUpCompilesTheVariantEachMaterialDrawsByItsPicture) {
    MakeCamera();
    auto shader = Shader::FromSource("Picture", PictureShader("white", kMeshVertex));
    auto plain = std::make_shared<Material>(shader);
    plain->SetKeywordSetsToWarm({{"DIM"}});
    auto pictured = std::make_shared<Material>(shader);
    pictured->SetMainTexture(Texture2D::Solid(kWhite));
    MakeRenderer("Plain", Mesh::Quad({4, 4}), plain, {-3, 0, 0});
    MakeRenderer("Pictured", Mesh::Quad({4, 4}), pictured, {3, 0, 0});
    Shader::WarmUp();
    EXPECT_EQ(shader->CompiledVariantCount(), 3) << "without a picture, that dimmed, and with one";
    const std::uint64_t warmed = Shader::ProgramsCompiled();
    const Bitmap picture = Draw();
    plain->EnableKeyword("DIM");
    const Bitmap dimmed = Draw();
    EXPECT_EQ(Shader::ProgramsCompiled(), warmed) << "no variant compiles while drawing once warmed";
    // The camera looks along +z with +x to the right.
    EXPECT_TRUE(Near(picture.At(110, 90), kDrawnPlain));
    EXPECT_TRUE(Near(picture.At(210, 90), kDrawnPictured));
    // Half of full green: 0.5 * 255 rounds to 128. The variant drawn here was compiled by the
    // warm-up from the announced set, before the keyword was ever on.
    EXPECT_TRUE(Near(dimmed.At(110, 90), {0, 128, 0, 255}));
}

/// A colour of "_Tint", whose default each shader below gives in its header.
const char* kTintStages = R"GLSL(
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
uniform vec4 _Tint;
void main() { sv_Target = _Tint; }
)GLSL";

TEST_F(MaterialTest, ShadersOfOneTextShareOneProgramEachDrawingWithItsOwnStateAndDefaults) {
    // The clear is half red so that blending shows. The red shader replaces it and gives 255,
    // while the second adds its blue to the 128 already there and gives (128, 0, 255), with the
    // alpha held at 255.
    Camera& camera = MakeCamera({0, 0, -10}, {0.5f, 0, 0, 1});
    // The property and blend lines stand ahead of the stages and are not part of the stage text.
    // Two shaders that differ only there can share a program, and must bring their own defaults
    // and blend state to each draw.
    auto red = Shader::FromSource("Red", std::string("#pragma property _Tint 1 0 0 1\n") + kTintStages);
    auto addedBlue = Shader::FromSource(
        "AddedBlue", std::string("#pragma property _Tint 0 0 1 1\n#pragma blend One One\n") + kTintStages);
    auto redMaterial = std::make_shared<Material>(red);
    MeshRenderer& quad = MakeRenderer("Quad", Mesh::Quad({4, 4}), redMaterial);
    const std::uint64_t start = Shader::ProgramsCompiled();
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255})) << "the first shader's default, drawn over";
    quad.SetSharedMaterial(std::make_shared<Material>(addedBlue));
    EXPECT_TRUE(Near(Draw().At(160, 90), {128, 0, 255, 255})) << "the second's default, added to the clear";
    EXPECT_EQ(Shader::ProgramsCompiled(), start + 1) << "one program linked for both";
    // The second shader counts a compiled variant of its own even though no new program was linked
    // for it.
    EXPECT_EQ(addedBlue->CompiledVariantCount(), 1);

    // The same material drawn again under a replacement of the same text takes the replacement's default, though
    // the program last drew that material's values.
    quad.SetSharedMaterial(redMaterial);
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255}));
    camera.SetReplacementShader(addedBlue, "");
    EXPECT_TRUE(Near(Draw().At(160, 90), {128, 0, 255, 255}));
    camera.ResetReplacementShader();

    // Another text links its own.
    auto other = Shader::FromSource(
        "Other", std::string("#pragma property _Tint 0 1 0 1\n") + kTintStages + "// another text\n");
    quad.SetSharedMaterial(std::make_shared<Material>(other));
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 255, 0, 255}));
    EXPECT_EQ(Shader::ProgramsCompiled(), start + 2);
}

TEST_F(MaterialTest, WarmingUpLetsTheCompilerGoOnceItsProgramsAreLinkedAndALaterVariantStillCompiles) {
#ifdef SORVANTA_SANITIZED
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap figures";
#endif
    MakeCamera();
    auto material = std::make_shared<Material>(Shader::FromSource("Tint", kTintShader));
    material->SetColor("_Tint", {0, 0, 1, 1});
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    // A first draw compiles the shader's variant, with the compiler's tables of the language's built-in functions.
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
    malloc_trim(0);
    // The bytes the heap has handed out and not yet had back. It is read after a first draw, so
    // that the compiler's tables are already counted in the figure the warm-up has to bring down.
    const std::size_t compiled = mallinfo2().uordblks;
    module->WarmUp();
    malloc_trim(0);
    const std::size_t warmed = mallinfo2().uordblks;
    // The heap must shrink by more than 2 MiB: from 12 MiB, say, to below 10. The margin is added
    // on the left because these sizes are unsigned and a subtraction would wrap if the heap had
    // grown. The message casts to long for the same reason.
    EXPECT_LT(warmed + (2u << 20), compiled)
        << "the heap held " << (long(compiled) - long(warmed)) / 1024 << " KB less after the warm-up";
    // This variant was neither drawn nor announced for warming, so it has to be compiled after the
    // compiler was let go.
    material->EnableKeyword("SHOW_RED");
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255})) << "the compiler comes back for the next variant";
}

TEST_F(MaterialTest, AChangeOfScenesLetsGoOnlyOfTheShadersNoMaterialHolds) {
    auto held = std::make_shared<Material>(Shader::Find("Unlit"));
    // A weak pointer, so that the test does not keep the shader alive itself. That it has not
    // expired on the next line shows that the library holds it.
    std::weak_ptr<Shader> unheld = Shader::Find("PostProTint");
    ASSERT_FALSE(unheld.expired());
    {
        // Drawn once through a material that has gone since: its compiled variant goes with the shader.
        Material passing(unheld.lock());
        passing.Program();
        EXPECT_EQ(unheld.lock()->CompiledVariantCount(), 1);
    }
    EXPECT_GE(Shader::ReleaseUnused(), 1);
    EXPECT_TRUE(unheld.expired());
    // The held one is still the library's: asking again gives the same shader, not a second compile.
    EXPECT_EQ(Shader::Find("Unlit"), held->GetShader());
    std::shared_ptr<Shader> again = Shader::Find("PostProTint");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CompiledVariantCount(), 0) << "read again, compiled again only when drawn";
    EXPECT_TRUE(again->Warm({}));
}

TEST_F(MaterialTest, AWarmUpLetsGoOfTheLitVariantsOfTheCountsOfPointLightsTheSceneCannotDraw) {
    // The menu's count, then a day race's: the variants of the menu's would wait unused through the race.
    std::shared_ptr<Shader> body = Shader::Find("CarBody");
    ASSERT_TRUE(body);
    auto paint = std::make_shared<Material>(body);
    auto ghost = std::make_shared<Material>(body);
    ghost->EnableKeyword("CAR_GHOST");
    // Program picks the variant by the keywords on at the moment of the call. Called once under
    // each of two light keywords, for a plain and a ghost material, it makes 2 * 2 = 4 variants.
    auto drawBoth = [&] {
        paint->Program();
        ghost->Program();
    };
    Shader::EnableKeyword("SV_ONE_POINT_LIGHT");
    drawBoth();
    Shader::DisableKeyword("SV_ONE_POINT_LIGHT");
    Shader::EnableKeyword("SV_NO_POINT_LIGHTS");
    drawBoth();
    ASSERT_EQ(body->CompiledVariantCount(), 4);
    // The address is kept so that the check after the release can tell the very same program from
    // one linked again.
    const gpu::Program* kept = &paint->Program();
    // Lets go of the variants built for the other choices in this keyword's group: the plain and
    // the ghost one for a single point light. The two for no point lights stay.
    EXPECT_EQ(Shader::ReleaseOtherChoicesOf("SV_NO_POINT_LIGHTS"), 2);
    EXPECT_EQ(body->CompiledVariantCount(), 2);
    // What stays draws on without a link; what went links anew when a later scene asks for it.
    const std::uint64_t linked = Shader::ProgramsCompiled();
    drawBoth();
    EXPECT_EQ(Shader::ProgramsCompiled(), linked);
    EXPECT_EQ(&paint->Program(), kept);
    Shader::DisableKeyword("SV_NO_POINT_LIGHTS");
    Shader::EnableKeyword("SV_ONE_POINT_LIGHT");
    drawBoth();
    EXPECT_EQ(Shader::ProgramsCompiled(), linked + 2);
    // A material that picks a count by its own keywords keeps that count's variants.
    auto own = std::make_shared<Material>(body);
    // No variant is drawn through this material. That it is alive with the keyword on is enough to
    // keep both variants without point lights, the ghost's among them. Once it is reset the same
    // call lets go of two.
    own->EnableKeyword("SV_NO_POINT_LIGHTS");
    EXPECT_EQ(Shader::ReleaseOtherChoicesOf("SV_ONE_POINT_LIGHT"), 0);
    own.reset();
    EXPECT_EQ(Shader::ReleaseOtherChoicesOf("SV_ONE_POINT_LIGHT"), 2);
    Shader::DisableKeyword("SV_ONE_POINT_LIGHT");
}

TEST_F(MaterialTest, EveryShippedShaderCompilesInEveryVariant) {
    // Variants compile when first drawn, so one that no test draws would otherwise break only in a player's race.
    int shaders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Shader::SearchPath())) {
        if (entry.path().extension() != ".shader") continue;
        // The file name without its extension is the name the shader is found by.
        std::shared_ptr<Shader> shader = Shader::Find(entry.path().stem().string());
        ASSERT_NE(shader, nullptr) << entry.path();
        // Compiles all the variants at once, without a draw, which the next line checks against
        // the number the keywords allow.
        shader->Compile();
        EXPECT_EQ(shader->CompiledVariantCount(), shader->VariantCount()) << shader->name;
        ++shaders;
    }
    // An empty or wrong folder would run the loop without a single check and still pass, so a
    // least number of shaders is asked for.
    EXPECT_GT(shaders, 20);
    // The library still holds the shaders loaded above with their full sets of variants. This lets
    // go of those no material uses, so they do not stay in memory for the tests that follow.
    Shader::ReleaseUnused();
}

}  // namespace
}  // namespace sv::test
