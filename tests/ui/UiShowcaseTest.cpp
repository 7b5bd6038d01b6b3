// Pictures of the widget kit over a frozen, blurred backdrop with stacked windows, at the three screen shapes the
// game supports, written to build/shots/ui/ for judging by eye.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "UiTestSupport.h"
#include "content/ui/UiShowcase.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/window/FrozenBackdrop.h"
#include "ui/window/GenericTestWindows.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

class UiShowcaseTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(true);
        test::LoadShippedLocales();
    }

    Bitmap Capture(glm::ivec2 size, const std::string& name) {
        auto target = std::make_shared<RenderTexture>(size.x, size.y, 24);
        Graphics::SetRenderTarget(target.get());
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        ui->DrawOverlays(target.get());
        Bitmap picture = target->ReadPixels();
        // The screen is opaque: what a viewer shows is the colour alone.
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        std::filesystem::path file = std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "ui" / (name + ".png");
        EXPECT_TRUE(picture.WritePng(file)) << file;
        return picture;
    }
};

TEST_F(UiShowcaseTest, StackedWindowsOverTheBlurAtEveryScreenShape) {
    // Each shape in another language, so that the pictures show accented and longer texts too.
    const std::pair<glm::ivec2, const char*> shapes[] = {
        {{1280, 720}, "en"}, {{1024, 768}, "fr"}, {{2400, 1080}, "de"}};
    for (const auto& [size, language] : shapes) {
        SCOPED_TRACE(fmt::format("{}x{} {}", size.x, size.y, language));
        ASSERT_TRUE(Localization::SetActiveLanguage(language));
        ui->SetScreenSizeOverride(size);
        UiShowcase showcase = BuildUiShowcase(PaintShowcaseBackdrop(size.x / 2, size.y / 2));
        Frames(3);
        std::string tag = fmt::format("{}x{}_{}", size.x, size.y, language);
        Capture(size, "showcase_" + tag);

        WindowManager& windows = *showcase.windowManager;
        ASSERT_NE(windows.NewWindow<WindowGenericBigTest>(), nullptr);
        RunFor(0.15);
        Capture(size, "window_sweep_" + tag);
        EXPECT_TRUE(LoadingAndTouchSwallower::SharedBlocker()->IsBlocking()) << "touches wait for the sweep";
        RunFor(1.0);
        EXPECT_FALSE(LoadingAndTouchSwallower::SharedBlocker()->IsBlocking());
        EXPECT_TRUE(showcase.backdrop->BlurEnabled());
        windows.NewWindow<WindowGenericMediumTest>();
        RunFor(1.2);
        windows.NewWindow<WindowGenericSmallTest>();
        RunFor(1.2);
        EXPECT_EQ(windows.GetWindows().size(), 3u);
        Capture(size, "windows_stacked_" + tag);

        // Clear the scene for the next shape.
        for (Window* w : windows.GetWindows()) w->Close({}, false);
        Frame();
        for (GameObject* root : engine.Scenes().RootsOf(engine.Scenes().GetActiveScene()->handle)) {
            GameObject::Destroy(*root);
        }
        Frames(2);
    }
}

}  // namespace
}  // namespace sv
