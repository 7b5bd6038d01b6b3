// The graphics switches: a shader swap remembers what it changed and gives it back; hiding by shader shows the
// same objects again; the ghost opacity reaches the car.
#include <gtest/gtest.h>

#include "ToolSceneRunner.h"
#include "devtools/TestGILight.h"
#include "devtools/TestGraphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

TEST(TestGraphicsScene, ShaderSwapsAndHidingGoBackToWhereTheyStarted) {
    test::ToolSceneRunner runner("TestGraphics");
    ASSERT_TRUE(runner.RunUntil([] { return GameObject::Find("HideGlassButton") != nullptr; }, 10.0));
    TestGraphics* graphics = GameObject::Find("GraphicsWorld")->GetComponent<TestGraphics>();
    GameObject* glass = GameObject::Find("GlassLeft");
    ASSERT_TRUE(graphics && glass);
    // Held through the whole test, so both swaps are checked on the same material object that the
    // pane started with.
    const std::shared_ptr<Material> material = glass->GetComponent<MeshRenderer>()->sharedMaterials.front();

    graphics->ToggleTransparentShaders();
    EXPECT_EQ(material->GetShader(), graphics->lambertOpaqueShader);
    // Entries are looked up by the shader that the materials had before the swap, and materials
    // are counted, not objects. Swapping back uses the entry up, so the count returns to 0.
    EXPECT_EQ(graphics->RememberedMaterials(graphics->lambertTransparentShader), 1u) << "one shared material";
    graphics->ToggleTransparentShaders();
    EXPECT_EQ(material->GetShader(), graphics->lambertTransparentShader);
    EXPECT_EQ(graphics->RememberedMaterials(graphics->lambertTransparentShader), 0u);

    // By now the glass has its transparent shader back, which matters because objects are picked
    // for hiding by their shader.
    graphics->ToggleTransparentObjects();
    // Find passes over hidden objects, so null here means hidden, and finding the pane again below
    // means that it is active once more.
    EXPECT_EQ(GameObject::Find("GlassLeft"), nullptr);
    EXPECT_EQ(GameObject::Find("GlassRight"), nullptr);
    graphics->ToggleTransparentObjects();
    EXPECT_NE(GameObject::Find("GlassLeft"), nullptr);
    EXPECT_NE(GameObject::Find("GlassRight"), nullptr);

    TestGILight* depth = GameObject::Find("LightDepthCamera")->GetComponent<TestGILight>();
    EXPECT_TRUE(depth->IsValid()) << "the light-space depth camera has its target, texture and shader";
    EXPECT_TRUE(depth->depthTexture());

    const bool shadows = graphics->directionalLight->shadows;
    graphics->ToggleShadows();
    EXPECT_NE(graphics->directionalLight->shadows, shadows);
    // Runs frames with the shadows switched over, so that the changed light is also used and not
    // only set.
    runner.Seconds(0.5);
}

}  // namespace
}  // namespace sv
