#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/math/Quaternions.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "visuals/CarVisualLibrary.h"

namespace sv::test {

/// Side of the skin pictures that model tests ask for: enough to build every material, quick to paint.
constexpr int kSmallTexture = 64;

/// Render tests over the shipped car models, read once for the whole test program.
class CarLibraryTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (!Library()) {
            Library() = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
        }
    }
    static std::shared_ptr<CarVisualLibrary>& Library() {
        static std::shared_ptr<CarVisualLibrary> library;
        return library;
    }
};

inline std::string ReadSource(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(SORVANTA_SOURCE_DIR) / relative);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A sunny photo set: a big grey ground, the gradient sky, a warm sun and cool ambient light.
class PhotoStudio : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderSettings& rs = scene->renderSettings;
        rs.ambientColor = {0.42f, 0.46f, 0.56f, 1.0f};
        rs.skyTopColor = {0.22f, 0.45f, 0.86f, 1.0f};
        rs.skyHorizonColor = {0.78f, 0.86f, 0.96f, 1.0f};
        rs.skyGroundColor = {0.3f, 0.3f, 0.32f, 1.0f};
        rs.fog = true;
        rs.fogStart = 60.0f;
        rs.fogEnd = 260.0f;
        rs.fogColor = {0.78f, 0.86f, 0.96f, 1.0f};
        GameObject& sunObject = GameObject::Create("Sun");
        sunObject.transform().SetRotation(EulerToQuat({42.0f, -140.0f, 0.0f}));
        Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
        sun.color = {1.0f, 0.94f, 0.84f, 1.0f};
        sun.intensity = 1.05f;
        auto ground = std::make_shared<Material>(Shader::Find("Standard"));
        ground->SetColor({0.36f, 0.37f, 0.4f, 1.0f});
        ground->SetFloat("_Smoothness", 0.2f);
        ground->SetFloat("_Reflectivity", 0.02f);
        MakeRenderer("Ground", Mesh::Plane({400, 400}, 8), ground);
    }

    /// Renders from `eye` towards `target` into a picture of the given size and writes it.
    Bitmap Shoot(const std::filesystem::path& file, glm::vec3 eye, glm::vec3 target, float fov = 32.0f,
                 glm::ivec2 size = {960, 540}) {
        RenderTextureDescriptor d;
        d.width = size.x;
        d.height = size.y;
        d.msaaSamples = 4;
        auto shot = std::make_shared<RenderTexture>(d);
        Camera& camera = MakeCamera(eye);
        camera.clearFlags = CameraClearFlags::Skybox;
        camera.fieldOfView = fov;
        camera.nearClipPlane = 0.1f;
        camera.targetTexture = shot;
        camera.transform().SetRotation(LookRotation(target - eye));
        module->RenderCameras();
        Bitmap picture = shot->ReadPixels();
        module->Present();
        GameObject::DestroyImmediate(camera.gameObject());
        if (!file.empty()) picture.WritePng(std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "visuals" / file);
        return picture;
    }
};

/// Sets a colour and a cutoff of its own in `renderer`'s property block, as another component might: a shadow that
/// writes its tint only when it changes must still read the renderer's block, not what it wrote last.
inline void ColourTheBlockFromOutside(MeshRenderer& renderer) {
    MaterialPropertyBlock other = renderer.PropertyBlock();
    other.SetColor("_Color", {1, 0, 0, 1});
    other.SetFloat("_Cutoff", 0.25f);
    renderer.SetPropertyBlock(other);
}

/// The block holds `tint` again, and the cutoff ColourTheBlockFromOutside set is kept.
inline void ExpectTheTintPutRight(const MeshRenderer& renderer, glm::vec4 tint) {
    const glm::vec4 held = renderer.PropertyBlock().GetVector("_Color");
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(held[i], tint[i], 1e-6f) << "component " << i;
    EXPECT_FLOAT_EQ(renderer.PropertyBlock().GetFloat("_Cutoff"), 0.25f);
}

}  // namespace sv::test
