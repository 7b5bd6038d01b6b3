#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternions.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Shader.h"
#include "visuals/GameQualitySettings.h"

namespace sv::test {
namespace {

using SurfaceReflectionTest = RenderTest;

/// A lit surface that shows nothing but the sky it reflects.
std::shared_ptr<Material> BlackMirror() {
    auto mirror = std::make_shared<Material>(Shader::Find("Standard"));
    mirror->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    mirror->SetFloat("_Specular", 0.0f);
    mirror->SetFloat("_Smoothness", 1.0f);
    mirror->SetFloat("_Reflectivity", 1.0f);
    return mirror;
}

/// A red sky all round and nothing else lighting the scene: what a black mirror shows is its reflection.
void UnderARedSkyAlone(RenderSettings& rs) {
    rs.ambientColor = {0.0f, 0.0f, 0.0f, 1.0f};
    rs.skyTopColor = rs.skyHorizonColor = rs.skyGroundColor = {1.0f, 0.1f, 0.1f, 1.0f};
    rs.fog = false;
}

/// The red of the picture's centre.
int CentreRed(const Bitmap& picture) {
    return int(picture.At(picture.width / 2, picture.height / 2).x);
}

TEST_F(SurfaceReflectionTest, LowQualityDropsTheSkyReflectionOfLitSurfaces) {
    UnderARedSkyAlone(scene->renderSettings);
    auto mirror = BlackMirror();
    MakeRenderer("Mirror", Mesh::Quad(), mirror, {0, 0, 0});
    MakeCamera({0, 0, -3});
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    EXPECT_GT(CentreRed(Draw()), 50) << "the black mirror shows the red sky";
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Low);
    EXPECT_LT(CentreRed(Draw()), 20) << "at Low it stays black";
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
}

TEST_F(SurfaceReflectionTest, AMirrorShowsTheSkyInTheDirectionItReflects) {
    // A blue zenith over a red horizon and ground, and a black mirror: a floor seen from above reflects the sky over
    // it, a ceiling seen from below the ground under it. Looking along the view itself would give the other colour.
    RenderSettings& rs = scene->renderSettings;
    rs.ambientColor = {0.0f, 0.0f, 0.0f, 1.0f};
    rs.skyTopColor = {0.1f, 0.1f, 1.0f, 1.0f};
    rs.skyHorizonColor = rs.skyGroundColor = {1.0f, 0.1f, 0.1f, 1.0f};
    rs.fog = false;
    auto mirror = BlackMirror();
    MeshRenderer& surface = MakeRenderer("Mirror", Mesh::Quad({4.0f, 4.0f}), mirror);
    Camera& camera = MakeCamera();
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    struct Case {
        const char* name;
        float surfacePitch;  ///< 90 turns the quad's face up.
        glm::vec3 eye;
        float eyePitch;
        bool blue;
    };
    for (const Case& c : {Case{"floor from above", 90.0f, {0, 3, 0}, 90.0f, true},
                          Case{"ceiling from below", -90.0f, {0, -3, 0}, -90.0f, false}}) {
        surface.transform().SetRotation(EulerToQuat({c.surfacePitch, 0.0f, 0.0f}));
        camera.transform().SetPosition(c.eye);
        camera.transform().SetRotation(EulerToQuat({c.eyePitch, 0.0f, 0.0f}));
        Bitmap picture = Draw();
        const glm::ivec4 centre(picture.At(picture.width / 2, picture.height / 2));
        if (c.blue) {
            EXPECT_GT(centre.z, centre.x + 40) << c.name;
        } else {
            EXPECT_GT(centre.x, centre.z + 40) << c.name;
        }
    }
}

TEST_F(SurfaceReflectionTest, ASurfaceSeenFromBehindReflectsAsMuchAsItsFront) {
    // A two-sided black mirror under a red sky, seen square on: each side shows the share a surface reflects facing
    // the camera, where taking the normal of the side turned away would make it a grazing one and show far more.
    UnderARedSkyAlone(scene->renderSettings);
    auto mirror = BlackMirror();
    mirror->SetFloat("_Reflectivity", 0.5f);
    mirror->state.cull = CullMode::Off;
    MakeRenderer("Mirror", Mesh::Quad({4.0f, 4.0f}), mirror);
    Camera& camera = MakeCamera();
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    auto centreRedFrom = [&](glm::vec3 eye, float yaw) {
        camera.transform().SetPosition(eye);
        camera.transform().SetRotation(EulerToQuat({0.0f, yaw, 0.0f}));
        return CentreRed(Draw());
    };
    const int front = centreRedFrom({0, 0, -3}, 0.0f);
    const int back = centreRedFrom({0, 0, 3}, 180.0f);
    EXPECT_GT(front, 20) << "the front shows some of the sky";
    EXPECT_NEAR(back, front, 3) << "the back shows as much of it";
}

TEST_F(SurfaceReflectionTest, TheCarBodysSkyFromTheColoursMatchesTheCubeMadeOfThem) {
    // Black glass on a ball, which reflects the sky in every direction, under a sky of three distinct colours dimmed
    // by the reflection's intensity: read from the colours it shows the sky that the cube's sample shows, but for
    // the cube's rounding and the steps of its texels where the gradient bends sharply, at the horizon.
    RenderSettings& rs = scene->renderSettings;
    rs.ambientColor = {0.0f, 0.0f, 0.0f, 1.0f};
    rs.skyTopColor = {0.1f, 0.2f, 0.9f, 1.0f};
    rs.skyHorizonColor = {0.9f, 0.5f, 0.1f, 1.0f};
    rs.skyGroundColor = {0.1f, 0.7f, 0.2f, 1.0f};
    rs.reflectionIntensity = 0.8f;
    rs.fog = false;
    constexpr float kGlassCode = 0.62f;  ///< CarBody's surface code of glass and chrome.
    auto ball = Mesh::Sphere(1.0f, 48);
    ball->SetColors(std::vector<glm::vec4>(std::size_t(ball->VertexCount()), {0.0f, 0.0f, 0.0f, kGlassCode}));
    auto glass = std::make_shared<Material>(Shader::Find("CarBody"));
    glass->SetFloat("_RimStrength", 0.0f);
    MakeRenderer("Glass ball", ball, glass);
    MakeCamera({0, 0, -2.2f});
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    const Bitmap sampled = Draw();
    glass->EnableKeyword("CAR_SKY_GRADIENT");
    const Bitmap worked = Draw();
    ASSERT_EQ(sampled.width, worked.width);
    int shown = 0;
    int apart = 0;  ///< Pixels with a channel more than a few levels off.
    long long sum = 0;
    for (int y = 0; y < sampled.height; ++y) {
        for (int x = 0; x < sampled.width; ++x) {
            const glm::ivec4 a(sampled.At(x, y));
            const glm::ivec4 b(worked.At(x, y));
            if (std::max({a.x, a.y, a.z}) < 8) continue;
            ++shown;
            const glm::ivec3 d = glm::abs(glm::ivec3(a) - glm::ivec3(b));
            sum += d.x + d.y + d.z;
            if (std::max({d.x, d.y, d.z}) > 4) ++apart;
        }
    }
    ASSERT_GT(shown, sampled.width * sampled.height / 4) << "the ball fills much of the picture";
    EXPECT_LT(double(sum) / (3.0 * shown), 0.5) << "levels apart on average";
    EXPECT_LT(apart, shown / 50) << "pixels more than four levels apart";
}

}  // namespace
}  // namespace sv::test
