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

}  // namespace
}  // namespace sv::test
