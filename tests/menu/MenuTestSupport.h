#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "OffscreenDisplay.h"
#include "app/analytics/AnalyticsManager.h"
#include "app/boot/NavigationManager.h"
#include "content/menu/MenuLayout.h"
#include "core/EventManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "data/save/SaveGameManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "menu/MenuManager.h"
#include "ui/Localization.h"

namespace sv::test {

/// The one offscreen display of the run, resized to each picture's shape. It is made at the largest shape a test
/// asks for: the offscreen surface keeps the size it was made with, and draws nothing beyond it.
inline Display& MenuDisplay(glm::ivec2 size) {
    static constexpr glm::ivec2 kLargest{2400, 1080};
    static std::unique_ptr<Display> display = test::MakeOffscreenDisplay("menu tests", kLargest);
    if (display->DrawableSize() != size) display->Resize(size.x, size.y);
    return *display;
}

/// The scene "Menu" built as the game builds it, over a first start's progress in a data folder of its own, on a
/// screen of `size`.
class MenuTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { Start({1920, 1080}); }

    void Start(glm::ivec2 screen) {
        size = screen;
        Paths::SetAssetFolder(SORVANTA_ASSET_DIR);
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        engine = std::make_unique<Engine>();
        engine->Scenes().CreateScene("Menu");
        render = &engine->AddModule<RenderModule>(MenuDisplay(size));
        events = &engine->AddModule<EventSystem>();
        ui = &engine->AddModule<UIModule>();
        Screen::SetFallbackSize(size.x, size.y);
        Localization::Clear();
        auto bundle = AssetBundle::Open(std::filesystem::path(SORVANTA_ASSET_DIR) / "bundles" / "common.bundle");
        ASSERT_TRUE(bundle);
        ASSERT_TRUE(Localization::LoadBundle(*bundle));
        ASSERT_TRUE(Localization::SetActiveLanguage("en"));
        Input::Reset();
        folder =
            std::filesystem::temp_directory_path() / ("sorvanta-menu-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Paths::SetDataFolder(folder);
        PlayerPrefs::UseFile(folder / "prefs.json");
        AnalyticsManager::ResetInstance();
        Settings::SetCurrent(
            Settings::Load(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "settings.json", {}));
        GameObject::Create("SaveGameManager").AddComponent<SaveGameManager>();
        PlayerStats::SetInstance(nullptr);
        PlayerStats::instance().OnLoad("");
        PlayerStats::instance().isGameTutorialComplete = true;
        // A returning player: the starter car's reveal, queued by a fresh start, was seen after the tutorial. With it
        // queued the prize panel would cover home.
        PlayerStats::instance().pendingPrizes.clear();
        GameObject::Create("EventManager").AddComponent<EventManager>();
    }

    void TearDown() override {
        engine.reset();
        Input::Reset();
        NavigationManager::ResetInstance();
        PlayerStats::SetInstance(nullptr);
        Screen::SetFallbackSize(0, 0);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// Builds the menu and runs its first frames.
    MenuManager& BuildMenu() {
        BuildMenuScene();
        Frames(3);
        return *MenuManager::instance.Get();
    }

    PlayerStats& Stats() { return PlayerStats::instance(); }
    void Frame(double seconds = kFrame) { engine->Frame(seconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void RunFor(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) Frame();
    }

    /// The centre of a UI object in screen pixels.
    glm::vec2 CentreOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return {};
        auto corners = static_cast<RectTransform&>(go->transform()).WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    /// Taps a UI object as a finger would; false when something else catches the touch.
    bool Tap(const std::string& name) {
        glm::vec2 p = CentreOf(name);
        GameObject* top = events->RaycastTop(p);
        GameObject* target = GameObject::Find(name);
        if (!top || !target || (top != target && !top->transform().IsChildOf(target->transform()))) return false;
        events->PointerDown(0, p);
        Frame();
        events->PointerUp(0, p);
        Frame();
        return true;
    }

    /// Draws the next frame to build/shots/menu/<name>_<w>x<h>.png.
    void Shot(const std::string& name) {
        auto file = std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "menu" /
                    (name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        std::filesystem::create_directories(file.parent_path());
        render->RequestScreenshot(file);
        Frame();
    }

    glm::ivec2 size{1920, 1080};
    std::unique_ptr<Engine> engine;
    RenderModule* render = nullptr;
    EventSystem* events = nullptr;
    UIModule* ui = nullptr;
    std::filesystem::path folder;
};

}  // namespace sv::test
