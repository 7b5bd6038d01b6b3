// The garage picture's composite (GaragePostPro) drawn by the interface over a white showroom in full focus: what its
// vignette leaves of each pixel, by the shader's own curve and by any other power.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIModule.h"
#include "menu/garage/GarageCamera.h"

namespace sv::test {
namespace {

constexpr glm::ivec2 kCompositeScreen{320, 180};

class GarageCompositeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        engine.Scenes().CreateScene("Composite");
        // The menu tests' one display: a program has one window.
        engine.AddModule<RenderModule>(MenuDisplay(kCompositeScreen));
        ui = &engine.AddModule<UIModule>();
        ui->SetScreenSizeOverride(kCompositeScreen);
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        GameObject& pictureObject = GameObject::CreateWith<RectTransform>("Picture", &root.transform());
        static_cast<RectTransform&>(pictureObject.transform()).Stretch();
        RawImage& picture = pictureObject.AddComponent<RawImage>();
        const std::shared_ptr<Texture2D> white = Texture2D::Solid({255, 255, 255, 255});
        picture.texture = white;
        composite = std::make_shared<Material>(Shader::Find("GaragePostPro"));
        // The depth buffer's far plane lies wholly out of focus: every pixel shows the blurred copy, white too.
        composite->SetTexture("_BlurTex", white);
        composite->SetTexture("_DepthTex", white);
        picture.SetMaterial(composite);
    }

    Bitmap Draw() {
        engine.Frame(1.0 / 60.0);
        auto target = std::make_shared<RenderTexture>(kCompositeScreen.x, kCompositeScreen.y, 24);
        Graphics::SetRenderTarget(target.get());
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        ui->DrawOverlays(target.get());
        return target->ReadPixels();
    }

    Engine engine;
    UIModule* ui = nullptr;
    std::shared_ptr<Material> composite;
};

TEST_F(GarageCompositeTest, TheVignetteLeavesEachPixelWhatTheCurveOfItsPowerSays) {
    struct Case {
        float power;
        float threshold;
    };
    const Case cases[] = {
        {GarageCamera::kVignetteShaderPower, 0.2f},
        {GarageCamera::kVignetteShaderPower, 0.6f},
        {6.0f, 0.2f},
        {16.0f, 0.2f},
    };
    const glm::ivec2 pixels[] = {{160, 90}, {2, 2}, {40, 30}, {300, 160}, {100, 150}, {250, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("power " + std::to_string(c.power) + ", threshold " + std::to_string(c.threshold));
        GarageCamera::SetVignette(*composite, c.power, c.threshold);
        const Bitmap picture = Draw();
        for (const glm::ivec2 p : pixels) {
            // The curve is the same about both middle lines, whichever way up the rows are read.
            const glm::vec2 uv = (glm::vec2(p) + 0.5f) / glm::vec2(kCompositeScreen);
            const glm::vec2 d = (uv - 0.5f) * 1.41421f;
            const float reach = std::clamp(glm::dot(d, d), 0.0f, 1.0f);
            const float kept = 1.0f - std::pow(reach, c.power * 0.25f) * (1.0f - c.threshold);
            EXPECT_NEAR(picture.At(p.x, p.y).x, 255.0f * kept, 1.5f) << "at " << p.x << ", " << p.y;
        }
    }
}

}  // namespace
}  // namespace sv::test
