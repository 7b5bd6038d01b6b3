/*
 * Covers a sun's shadow map: the sizes of its textures, the box of ground it covers, its
 * dependence on the quality level, and the rule for when the map is drawn again. The component
 * draws through a light camera of its own, which the late update of a frame switches on when the
 * map is due, so the tests read that camera's enabled state as "the map is drawn". Where the eye
 * camera looks decides where the box stands. The quality level has to be set before the sun is
 * activated, as it is consulted when the component starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CarShotsSupport.h"
#include "engine/render/RenderTexture.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/VSMLight.h"

namespace sv::test {
namespace {

class VSMLightTest : public PhotoStudio {
protected:
    // The level and the shader keywords it controls are global, so a test that ends at Low or High
    // would otherwise pass them on to the next one.
    void TearDown() override {
        GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
        PhotoStudio::TearDown();
    }

    // Builds a sun whose shadows follow the given camera. It stays inactive until the camera and
    // the map size are set, so the component starts with both. At Low the component comes back
    // already disabled.
    VSMLight& SunShadows(Camera& eye) {
        GameObject& sun = GameObject::Create("Shadow sun", nullptr, false);
        sun.transform().SetRotation(EulerToQuat({50.0f, 30.0f, 0.0f}));
        VSMLight& vsm = sun.AddComponent<VSMLight>();
        vsm.eyeCameraOverride = eye;
        vsm.rtDepthSize = TextureSize::SIZE_256;
        sun.SetActive(true);
        return vsm;
    }
};

TEST_F(VSMLightTest, SizesFollowTheirRulesAndASizeSetLaterTakesEffect) {
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    Camera& eye = MakeCamera({0, 10, -30});
    eye.transform().SetRotation(LookRotation(glm::vec3(0, -10, 30)));
    VSMLight& vsm = SunShadows(eye);
    // The sun had no camera: the component brought its own, which renders only when the view asks.
    ASSERT_TRUE(vsm.LightCamera());
    ASSERT_TRUE(vsm.IsValid());
    EXPECT_EQ(vsm.rtDepth()->Width(), 256);
    // Before any change to the downsampling the blur texture is half the depth map on a side: 256
    // / 2 = 128.
    EXPECT_EQ(vsm.rtPong()->Width(), 128);
    // Changed fields show in PongSize at once, but the textures are made anew in the next frame,
    // which is why a frame runs before their sizes are read.
    vsm.rtDepthSize = TextureSize::SIZE_64;
    vsm.rtBlurDownsampling = DownsamplingRatio::X8;
    // 64 / 8 would be 8, so the lower limit applies.
    EXPECT_EQ(vsm.PongSize(), 16);  // never below 16
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_EQ(vsm.rtDepth()->Width(), 64);
    EXPECT_EQ(vsm.rtPong()->Width(), 16);
    // High quality doubles the map's texels on a side.
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::High);
    engine.Frame(Engine::kDefaultFixedStep);
    // The set size of 64 doubles to 128 at High, and back at Medium it is 64 again, so the field
    // itself is not altered.
    EXPECT_EQ(vsm.rtDepth()->Width(), 128);
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_EQ(vsm.rtDepth()->Width(), 64);
    EXPECT_TRUE(vsm.LightCamera()->IsEnabled());  // real-time: renders while the view looks at the ground
    // Switching off releases the textures, rests the light's camera and clears the global keyword,
    // so that shaders no longer expect a map that is gone.
    vsm.SetEnabled(false);
    EXPECT_FALSE(vsm.IsValid());
    EXPECT_FALSE(vsm.rtDepth());
    EXPECT_FALSE(vsm.LightCamera()->IsEnabled());
    EXPECT_FALSE(Shader::IsKeywordEnabled("VSM"));
}

TEST_F(VSMLightTest, TheBoxFollowsTheLookPointInStepsOfMoreThanTwentyUnits) {
    Camera& eye = MakeCamera({0, 10, -10});
    eye.transform().SetRotation(LookRotation(glm::vec3(0, -10, 10)));  // looks at the origin
    VSMLight& vsm = SunShadows(eye);
    // Called directly, so the box is tested without running a frame. From (0, 10, -10) along (0,
    // -10, 10) the view meets the ground at the origin.
    vsm.UpdateTargetBounds();
    EXPECT_NEAR(vsm.TargetBounds().center.x, 0.0f, 1e-3f);
    // The look point moves along to x = 15, which is no more than 20 from the box's centre, so the
    // box stays.
    eye.transform().SetPosition({15, 10, -10});
    vsm.UpdateTargetBounds();
    EXPECT_NEAR(vsm.TargetBounds().center.x, 0.0f, 1e-3f);
    // This step is just 10 units, but the distance counts from the box's centre at 0, not from the
    // last view: 25 is more than 20, and the box moves onto the look point.
    eye.transform().SetPosition({25, 10, -10});
    vsm.UpdateTargetBounds();
    EXPECT_NEAR(vsm.TargetBounds().center.x, 25.0f, 1e-3f);
    Bounds before = vsm.TargetBounds();
    eye.transform().SetRotation(LookRotation(glm::vec3(0, 1, 10)));  // above the horizon: nothing changes
    vsm.UpdateTargetBounds();
    EXPECT_EQ(vsm.TargetBounds().center, before.center);
}

TEST_F(VSMLightTest, LowQualitySwitchesItOff) {
    // Set before the sun exists, because the component switches itself off as it starts.
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Low);
    Camera& eye = MakeCamera({0, 10, -10});
    VSMLight& vsm = SunShadows(eye);
    EXPECT_FALSE(vsm.IsEnabled());
    EXPECT_FALSE(Shader::IsKeywordEnabled("VSM"));
}

TEST_F(VSMLightTest, AWallCastsASoftShadowOnTheGround) {
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    // Runs before the wall is made, so it touches just what the studio had set up; the wall then
    // gets its own layer to cast from.
    for (Renderer* r : Renderer::All()) r->gameObject().SetLayer(14);  // the ground receives
    auto wallMaterial = std::make_shared<Material>(Shader::Find("Standard"));
    wallMaterial->SetColor({0.8f, 0.3f, 0.2f, 1.0f});
    GameObject& wall = MakeRenderer("Wall", Mesh::Cube({6, 4, 0.5f}), wallMaterial).gameObject();
    wall.transform().SetPosition({0, 2, 0});
    wall.SetLayer(13);
    glm::vec3 eye(12, 9, -14);
    Camera& view = MakeCamera(eye);
    view.transform().SetRotation(LookRotation(-eye));
    // This camera merely tells the component where the view looks. It is switched off, and the
    // picture comes from Shoot, with the same eye position.
    view.SetEnabled(false);
    VSMLight& vsm = SunShadows(view);
    vsm.UpdateTargetBounds();
    Bitmap picture = Shoot("soft_shadow.png", eye, {0, 0, 0});
    ASSERT_GT(picture.width, 0);
}

// Makes one change at a time and watches whether the next frame draws the map. The cases share one
// scene and run in order, each starting from the state the former ones left: the wall changes
// layer, mesh, material and parent as the list goes on. Adding, removing or moving a case can
// therefore change what later ones should expect.
TEST_F(VSMLightTest, TheMapIsDrawnAgainOnlyWhenWhatItIsDrawnFromChanges) {
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    // Must come before the wall and the car are made, or they would end up on this layer too.
    for (Renderer* r : Renderer::All()) r->gameObject().SetLayer(14);  // the ground receives
    auto wallMaterial = std::make_shared<Material>(Shader::Find("Standard"));
    MeshRenderer& wall = MakeRenderer("Wall", Mesh::Cube({6, 4, 0.5f}), wallMaterial, {0, 2, 0});
    wall.gameObject().SetLayer(13);
    // Drawn by the view but not into the map.
    MeshRenderer& car = MakeRenderer("Car", Mesh::Cube({2, 1, 4}), wallMaterial, {-8, 0.5f, -4});
    const glm::vec3 eye(12, 9, -14);
    Camera& view = MakeCamera(eye);
    view.transform().SetRotation(LookRotation(-eye));
    view.SetEnabled(false);
    VSMLight& vsm = SunShadows(view);
    // A frame's late update switches the light's camera on when the map is to be drawn in that frame.
    auto drawsTheMap = [&] {
        // Runs a frame of its own, so two calls in a row look at two successive frames and do not
        // ask the same question twice.
        engine.Frame(Engine::kDefaultFixedStep);
        return vsm.LightCamera()->IsEnabled();
    };
    auto frame = [&] { engine.Frame(Engine::kDefaultFixedStep); };
    // Writes the vertices back through SetVertices, so the mesh object stays the same and just its
    // contents change.
    auto shrink = [](Mesh& mesh) {
        std::vector<glm::vec3> vertices = mesh.Vertices();
        for (glm::vec3& v : vertices) v *= 0.9f;
        mesh.SetVertices(vertices);
    };
    // Keeps the wall's first mesh alive after the wall has taken another, so that later cases can
    // change it and finally let it go.
    std::shared_ptr<Mesh> former;
    auto otherMaterial = std::make_shared<Material>(Shader::Find("Standard"));
    // An object with no renderer two levels down a tree that stands away from the origin.
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetParent(&GameObject::Create("Stand").transform());
    holder.transform().Parent()->SetPosition({0, 0, 2});
    // Filled in by the case that adds a caster and used by the one after it, which destroys that
    // caster.
    GameObject* post = nullptr;
    ASSERT_TRUE(drawsTheMap());
    EXPECT_FALSE(drawsTheMap());
    // The map drawn frames ago still shades the ground: the picture is the one with the wall's shadow.
    const Bitmap shadowed = Shoot("", eye, {0, 0, 0});
    // Shows that the shadow is really visible in the reference picture; otherwise the equality
    // checks around it would prove nothing.
    vsm.SetEnabled(false);
    EXPECT_NE(Shoot("", eye, {0, 0, 0}).rgba, shadowed.rgba);
    vsm.SetEnabled(true);
    // Switched on, it draws at once and again a tenth of a second later, then rests.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(drawsTheMap());
    // After the component restarts the picture has to match the first one byte for byte.
    EXPECT_EQ(Shoot("", eye, {0, 0, 0}).rgba, shadowed.rgba);

    struct Case {
        const char* change;
        std::function<void()> make;
        bool draws;
    };
    // The changes capture by reference and run later, in the loop, so they see variables such as
    // the added post as they are by then. Layers 13 and 14 both count as shadow layers: moving
    // between them draws nothing new, while moving to or from 0 or 5 matters.
    const std::vector<Case> cases = {
        {"the view moves within the box", [&] { view.transform().SetPosition(eye + glm::vec3(5, 0, 0)); }, false},
        {"a renderer off the shadow layers moves",
         [&] {
             car.transform().SetPosition({-8, 0.5f, 4});
         },
         false},
        {"a renderer moves onto the shadow layers", [&] { car.gameObject().SetLayer(13); }, true},
        {"and off them", [&] { car.gameObject().SetLayer(0); }, true},
        {"a caster moves",
         [&] {
             wall.transform().SetPosition({2, 2, 0});
         },
         true},
        {"a caster is switched off", [&] { wall.SetEnabled(false); }, true},
        {"it is switched on", [&] { wall.SetEnabled(true); }, true},
        {"a caster takes another mesh",
         [&] {
             // Remembers the old mesh before replacing it; the cases that follow check that
             // changes to it no longer concern the map.
             former = wall.GetComponent<MeshFilter>()->sharedMesh;
             wall.GetComponent<MeshFilter>()->sharedMesh = Mesh::Cube({3, 4, 0.5f});
         },
         true},
        {"its mesh changes", [&] { shrink(*wall.GetComponent<MeshFilter>()->sharedMesh); }, true},
        {"the mesh it had before changes", [&] { shrink(*former); }, false},
        {"it moves off the shadow layers", [&] { wall.gameObject().SetLayer(0); }, true},
        {"it moves while off them",
         [&] {
             wall.transform().SetPosition({1, 2, 0});
         },
         false},
        {"it comes back", [&] { wall.gameObject().SetLayer(13); }, true},
        {"the mesh it had before changes again", [&] { shrink(*former); }, false},
        {"the mesh it had before goes", [&] { former.reset(); }, false},
        {"it takes a far level",
         [&] {
             wall.GetComponent<MeshFilter>()->farLevels.push_back({Mesh::Cube({3, 4, 0.5f}), 50.0f});
         },
         true},
        {"its far level's mesh changes", [&] { shrink(*wall.GetComponent<MeshFilter>()->farLevels[0].mesh); }, true},
        {"it takes another material", [&] { wall.sharedMaterials[0] = otherMaterial; }, true},
        {"its material takes another shader", [&] { otherMaterial->SetShader(Shader::Find("Unlit")); }, true},
        {"a material it does not draw with takes another shader",
         [&] { wallMaterial->SetShader(Shader::Find("Unlit")); }, false},
        {"it moves to the other shadow layer", [&] { wall.gameObject().SetLayer(14); }, false},
        {"a renderer off the shadow layers moves to another layer off them", [&] { car.gameObject().SetLayer(5); },
         false},
        {"it takes a parent that stands elsewhere", [&] { wall.transform().SetParent(&holder.transform()); }, true},
        {"its parent moves",
         [&] {
             holder.transform().SetPosition({1, 0, 0});
         },
         true},
        {"its parent's parent turns",
         [&] {
             // The wall hangs two levels below this transform and is not touched itself, so the
             // change has to be noticed through its position in the world.
             holder.transform().Parent()->SetRotation(EulerToQuat({0, 5, 0}));
         },
         true},
        {"it leaves its parent", [&] { wall.transform().SetParent(nullptr); }, true},
        {"the parent it left moves",
         [&] {
             // Once the wall has left, its former parent must no longer count, although it did a
             // few cases earlier.
             holder.transform().SetPosition({3, 0, 0});
         },
         false},
        {"a caster is added",
         [&] {
             // Stored for the next case. The new object joins the casters when it is put on layer
             // 13.
             post = &MakeRenderer("Post", Mesh::Cube({1, 5, 1}), wallMaterial, {-4, 2.5f, 2}).gameObject();
             post->SetLayer(13);
         },
         true},
        {"a caster is destroyed", [&] { GameObject::DestroyImmediate(*post); }, true},
        {"the sun turns",
         [&] {
             vsm.transform().SetRotation(EulerToQuat({40.0f, 30.0f, 0.0f}));
         },
         true},
        {"the box follows the view", [&] { view.transform().SetPosition(eye + glm::vec3(40, 0, 0)); }, true},
        {"the map's size changes", [&] { vsm.rtDepthSize = TextureSize::SIZE_128; }, true},
        {"the blur widens", [&] { vsm.blurRadius *= 2.0f; }, true},
        {"the load's warm-up draws the light's camera",
         [&] {
             // Warm-up draws with the light's camera outside the usual frame, after which the map
             // has to be drawn again.
             vsm.LightCamera()->SetEnabled(true);
             module->WarmUp();
         },
         true},
    };
    for (const Case& c : cases) {
        // Puts the name of the change into the message of a check that fails.
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(drawsTheMap(), c.draws);
        // The frame after must rest in every case, which shows that a change is taken note of once
        // and does not keep the map being drawn.
        EXPECT_FALSE(drawsTheMap());
    }
    // A renderer on the shadow layers with no mesh yet tells nothing of what it will draw: the map is drawn in every
    // frame until its mesh comes.
    GameObject& sign = GameObject::Create("Sign");
    sign.transform().SetPosition({4, 1.5f, 4});
    sign.SetLayer(13);
    sign.AddComponent<MeshRenderer>(wallMaterial);
    EXPECT_TRUE(drawsTheMap());
    EXPECT_TRUE(drawsTheMap());
    // With the mesh there the sign can be compared from frame to frame: one more drawing takes it
    // in, then the map rests again.
    sign.AddComponent<MeshFilter>(Mesh::Cube({1, 3, 1}));
    EXPECT_TRUE(drawsTheMap());
    EXPECT_FALSE(drawsTheMap());
    // What a moved caster casts follows it.
    const Bitmap before = Shoot("", eye, {0, 0, 0});
    wall.transform().SetPosition({-3, 2, 0});
    // One frame lets the late update have the map drawn for the wall's new place before the
    // picture is taken.
    frame();
    EXPECT_NE(Shoot("", eye, {0, 0, 0}).rgba, before.rgba);
}

}  // namespace
}  // namespace sv::test
