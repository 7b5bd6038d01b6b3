#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace sv::test {
namespace {

using ShowcaseTest = RenderTest;

std::shared_ptr<Material> Lit(glm::vec4 color, float smoothness, float reflectivity) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->SetColor(color);
    m->SetFloat("_Smoothness", smoothness);
    m->SetFloat("_Reflectivity", reflectivity);
    return m;
}

/// A checker so that the ground shows its perspective and fog.
std::shared_ptr<Texture2D> Checker() {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            t->SetPixel(x, y, dark ? glm::u8vec4{96, 118, 92, 255} : glm::u8vec4{140, 160, 128, 255});
        }
    }
    t->SetAnisoLevel(4);
    t->SetFilterMode(FilterMode::Trilinear);
    return t;
}

// A lit scene with sun, a point light, fog, sky and a monitor showing a second camera's render texture.
TEST_F(ShowcaseTest, LitSceneWithFogAndARenderTextureMonitor) {
    RenderSettings& rs = scene->renderSettings;
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogStart = 20.0f;
    rs.fogEnd = 90.0f;
    rs.fogColor = {0.72f, 0.8f, 0.9f, 1.0f};
    rs.ambientColor = {0.32f, 0.36f, 0.46f, 1.0f};

    GameObject& sunObject = GameObject::Create("Sun");
    sunObject.transform().SetRotation(EulerToQuat({50.0f, -35.0f, 0.0f}));
    Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
    sun.color = {1.0f, 0.93f, 0.8f, 1.0f};
    sun.intensity = 1.0f;

    GameObject& lamp = GameObject::Create("Lamp");
    lamp.transform().SetPosition({3.2f, 1.2f, 1.5f});
    Light& point = lamp.AddComponent<Light>(LightType::Point);
    point.color = {1.0f, 0.45f, 0.1f, 1.0f};
    point.intensity = 1.6f;
    point.range = 4.5f;

    auto groundMaterial = Lit({1, 1, 1, 1}, 0.2f, 0.0f);
    groundMaterial->SetMainTexture(Checker());
    groundMaterial->SetTextureScale("_MainTex", {40.0f, 40.0f});
    MakeRenderer("Ground", Mesh::Plane({200, 200}, 4), groundMaterial);
    MakeRenderer("Ball", Mesh::Sphere(1.0f, 40), Lit({0.85f, 0.1f, 0.12f, 1}, 0.85f, 0.45f), {-1.5f, 1.0f, 2.0f});
    MakeRenderer("Box", Mesh::Cube(), Lit({0.1f, 0.75f, 0.64f, 1}, 0.4f, 0.1f), {2.0f, 0.5f, 1.0f})
        .transform()
        .SetRotation(EulerToQuat({0.0f, 30.0f, 0.0f}));
    for (int i = 0; i < 12; ++i) {
        // Posts receding into the fog along both sides.
        float z = 6.0f + float(i) * 7.0f;
        for (float x : {-6.0f, 6.0f}) {
            MakeRenderer("Post", Mesh::Cube({0.5f, 3.0f, 0.5f}), Lit({0.95f, 0.8f, 0.2f, 1}, 0.3f, 0.05f),
                         {x, 1.5f, z});
        }
    }

    // The second camera looks down on the ball; its picture lands on a monitor in the scene.
    auto monitorTexture = std::make_shared<RenderTexture>(256, 144, 24);
    GameObject& topObject = GameObject::Create("Top camera");
    topObject.transform().SetPosition({-1.5f, 9.0f, 2.0f});
    topObject.transform().SetRotation(EulerToQuat({90.0f, 0.0f, 0.0f}));
    Camera& top = topObject.AddComponent<Camera>();
    top.targetTexture = monitorTexture;
    top.depth = -1.0f;
    top.fieldOfView = 40.0f;
    auto monitorMaterial = Unlit({1, 1, 1, 1});
    monitorMaterial->SetMainTexture(monitorTexture);
    MakeRenderer("Monitor", Mesh::Quad({3.2f, 1.8f}), monitorMaterial, {-3.2f, 3.0f, 7.0f});
    auto glass = std::make_shared<Material>(Shader::Find("UnlitTransparent"));
    glass->SetColor({0.3f, 0.6f, 1.0f, 0.35f});
    MakeRenderer("Glass", Mesh::Quad({1.5f, 2.0f}), glass, {-3.6f, 1.0f, 0.5f});

    // The main camera draws into a picture larger than the test display, multisampled.
    RenderTextureDescriptor d;
    d.width = 960;
    d.height = 540;
    d.msaaSamples = 4;
    auto shot = std::make_shared<RenderTexture>(d);
    Camera& main = MakeCamera({0.0f, 2.2f, -6.0f});
    main.clearFlags = CameraClearFlags::Skybox;
    main.targetTexture = shot;
    main.transform().SetRotation(EulerToQuat({8.0f, 0.0f, 0.0f}));

    module->RenderCameras();
    Bitmap picture = shot->ReadPixels();
    module->Present();
    ASSERT_TRUE(picture.WritePng(SORVANTA_BUILD_DIR "/shots/engine/render.png"));

    // The monitor shows the top view: its middle is the red ball seen from above.
    glm::vec3 monitorCentre = main.WorldToScreenPoint({-3.2f, 3.0f, 7.0f});
    glm::u8vec4 onMonitor = picture.At(int(monitorCentre.x), int(monitorCentre.y));
    EXPECT_GT(onMonitor.x, 120);
    EXPECT_LT(onMonitor.y, 90);
    // Far posts melt into the fog colour; the sky at the top is bluer than at the horizon.
    glm::u8vec4 skyTop = picture.At(480, 530);
    EXPECT_GT(skyTop.z, skyTop.x);
    auto fogDistance = [&](glm::vec3 world) {
        glm::vec3 p = main.WorldToScreenPoint(world);
        glm::vec3 c = glm::vec3(glm::ivec3(picture.At(int(p.x), int(p.y)))) / 255.0f;
        return glm::length(c - glm::vec3(rs.fogColor));
    };
    EXPECT_LT(fogDistance({6.0f, 1.5f, 76.0f}), fogDistance({6.0f, 1.5f, 13.0f}) * 0.3f);
}

}  // namespace
}  // namespace sv::test
