#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "engine/render/RenderTexture.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/VSMLight.h"

namespace sv::test {
namespace {

class VSMLightTest : public PhotoStudio {
protected:
    void TearDown() override {
        GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
        PhotoStudio::TearDown();
    }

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
    EXPECT_EQ(vsm.rtPong()->Width(), 128);
    vsm.rtDepthSize = TextureSize::SIZE_64;
    vsm.rtBlurDownsampling = DownsamplingRatio::X8;
    EXPECT_EQ(vsm.PongSize(), 16);  // never below 16
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_EQ(vsm.rtDepth()->Width(), 64);
    EXPECT_EQ(vsm.rtPong()->Width(), 16);
    // High quality doubles the map's texels on a side.
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::High);
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_EQ(vsm.rtDepth()->Width(), 128);
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_EQ(vsm.rtDepth()->Width(), 64);
    EXPECT_TRUE(vsm.LightCamera()->IsEnabled());  // real-time: renders while the view looks at the ground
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
    vsm.UpdateTargetBounds();
    EXPECT_NEAR(vsm.TargetBounds().center.x, 0.0f, 1e-3f);
    eye.transform().SetPosition({15, 10, -10});
    vsm.UpdateTargetBounds();
    EXPECT_NEAR(vsm.TargetBounds().center.x, 0.0f, 1e-3f);
    eye.transform().SetPosition({25, 10, -10});
    vsm.UpdateTargetBounds();
    EXPECT_NEAR(vsm.TargetBounds().center.x, 25.0f, 1e-3f);
    Bounds before = vsm.TargetBounds();
    eye.transform().SetRotation(LookRotation(glm::vec3(0, 1, 10)));  // above the horizon: nothing changes
    vsm.UpdateTargetBounds();
    EXPECT_EQ(vsm.TargetBounds().center, before.center);
}

TEST_F(VSMLightTest, LowQualitySwitchesItOff) {
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Low);
    Camera& eye = MakeCamera({0, 10, -10});
    VSMLight& vsm = SunShadows(eye);
    EXPECT_FALSE(vsm.IsEnabled());
    EXPECT_FALSE(Shader::IsKeywordEnabled("VSM"));
}

TEST_F(VSMLightTest, AWallCastsASoftShadowOnTheGround) {
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    for (Renderer* r : Renderer::All()) r->gameObject().SetLayer(14);  // the ground receives
    auto wallMaterial = std::make_shared<Material>(Shader::Find("Standard"));
    wallMaterial->SetColor({0.8f, 0.3f, 0.2f, 1.0f});
    GameObject& wall = MakeRenderer("Wall", Mesh::Cube({6, 4, 0.5f}), wallMaterial).gameObject();
    wall.transform().SetPosition({0, 2, 0});
    wall.SetLayer(13);
    glm::vec3 eye(12, 9, -14);
    Camera& view = MakeCamera(eye);
    view.transform().SetRotation(LookRotation(-eye));
    view.SetEnabled(false);
    VSMLight& vsm = SunShadows(view);
    vsm.UpdateTargetBounds();
    Bitmap picture = Shoot("soft_shadow.png", eye, {0, 0, 0});
    ASSERT_GT(picture.width, 0);
}

}  // namespace
}  // namespace sv::test
