#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "OffscreenDisplay.h"
#include "engine/platform/Display.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sv::test {

/// One offscreen display for the whole test run: contexts are slow to make and shaders to compile.
inline Display& SharedDisplay() {
    static std::unique_ptr<Display> display = MakeOffscreenDisplay("engine tests", {320, 180});
    return *display;
}

/// An engine with a scene, the shared display and the render module.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        scene = &engine.Scenes().CreateScene("Render test");
        module = &engine.AddModule<RenderModule>(SharedDisplay());
        // The frame's counts belong to the display's frames, which outlive a test: each test counts from nothing.
        Graphics::CurrentFrame() = {};
    }

    /// A camera at `position` looking along +z, clearing to `clear`.
    Camera& MakeCamera(glm::vec3 position = {0, 0, -10}, glm::vec4 clear = {0, 0, 0, 1}) {
        GameObject& go = GameObject::Create("Camera");
        go.transform().SetPosition(position);
        Camera& camera = go.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = clear;
        return camera;
    }

    /// An object drawing `mesh` with `material`.
    MeshRenderer& MakeRenderer(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                               glm::vec3 position = {0, 0, 0}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>(std::move(mesh));
        return go.AddComponent<MeshRenderer>(std::move(material));
    }

    static std::shared_ptr<Material> Unlit(glm::vec4 color) {
        auto m = std::make_shared<Material>(Shader::Find("Unlit"));
        m->SetColor(color);
        return m;
    }

    /// Draws the cameras without presenting and reads the picture.
    Bitmap Draw() {
        module->RenderCameras();
        Bitmap picture = module->ReadBackBuffer();
        module->Present();
        return picture;
    }

    Engine engine;
    Scene* scene = nullptr;
    RenderModule* module = nullptr;
};

inline ::testing::AssertionResult Near(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 3) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << int(actual.x) << ", " << int(actual.y) << ", " << int(actual.z) << ", " << int(actual.w)
                   << ") is not (" << int(expected.x) << ", " << int(expected.y) << ", " << int(expected.z) << ", "
                   << int(expected.w) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sv::test
