#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "OffscreenDisplay.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Display.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIModule.h"
#include "ui/Localization.h"

namespace sv::test {

/// One offscreen display for the run: contexts are slow to make.
inline Display& UiDisplay() {
    static std::unique_ptr<Display> display = MakeOffscreenDisplay("ui tests", {640, 360});
    return *display;
}

/// The shipped texts, from the baked common bundle.
inline void LoadShippedLocales(std::string_view language = "en") {
    Localization::Clear();
    auto bundle = AssetBundle::Open(std::filesystem::path(SORVANTA_ASSET_DIR) / "bundles" / "common.bundle");
    ASSERT_TRUE(bundle);
    ASSERT_TRUE(Localization::LoadBundle(*bundle));
    ASSERT_TRUE(Localization::SetActiveLanguage(language));
}

/// An engine with a scene, pointer events and the UI module, laid out for a 1920 x 1080 screen; with `draw`, also
/// the shared display and the render module.
class UiTest : public ::testing::Test {
protected:
    void SetUpEngine(bool draw) {
        Paths::SetAssetFolder(SORVANTA_ASSET_DIR);
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        engine.Scenes().CreateScene("UI test");
        if (draw) render = &engine.AddModule<RenderModule>(UiDisplay());
        events = &engine.AddModule<EventSystem>();
        ui = &engine.AddModule<UIModule>();
        ui->SetScreenSizeOverride(glm::ivec2(1920, 1080));
        Screen::SetFallbackSize(1920, 1080);
    }
    void TearDown() override { Screen::SetFallbackSize(0, 0); }

    void Frame(double seconds = 1.0 / 60.0) { engine.Frame(seconds); }
    void Frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Frame(seconds);
    }
    void RunFor(double seconds, double step = 1.0 / 60.0) {
        for (double t = 0.0; t < seconds; t += step) Frame(step);
    }
    void Tap(glm::vec2 p) {
        events->PointerDown(0, p);
        Frame();
        events->PointerUp(0, p);
        Frame();
    }

    Engine engine;
    RenderModule* render = nullptr;
    EventSystem* events = nullptr;
    UIModule* ui = nullptr;
};

}  // namespace sv::test
