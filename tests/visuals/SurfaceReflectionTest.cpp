#include <gtest/gtest.h>

#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Shader.h"
#include "visuals/GameQualitySettings.h"

namespace sv::test {
namespace {

using SurfaceReflectionTest = RenderTest;

TEST_F(SurfaceReflectionTest, LowQualityDropsTheSkyReflectionOfLitSurfaces) {
    RenderSettings& rs = scene->renderSettings;
    rs.ambientColor = {0.0f, 0.0f, 0.0f, 1.0f};
    rs.skyTopColor = rs.skyHorizonColor = rs.skyGroundColor = {1.0f, 0.1f, 0.1f, 1.0f};
    rs.fog = false;
    auto mirror = std::make_shared<Material>(Shader::Find("Standard"));
    mirror->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    mirror->SetFloat("_Specular", 0.0f);
    mirror->SetFloat("_Smoothness", 1.0f);
    mirror->SetFloat("_Reflectivity", 1.0f);
    MakeRenderer("Mirror", Mesh::Quad(), mirror, {0, 0, 0});
    MakeCamera({0, 0, -3});
    auto centreRed = [&] {
        Bitmap picture = Draw();
        return int(picture.At(picture.width / 2, picture.height / 2).x);
    };
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    EXPECT_GT(centreRed(), 50) << "the black mirror shows the red sky";
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Low);
    EXPECT_LT(centreRed(), 20) << "at Low it stays black";
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
}

}  // namespace
}  // namespace sv::test
