/*
 * Builds a disposable world around each data test and takes it down again. SetUp gives the
 * process-wide paths, preferences, settings, catalogue, clock and random seed known values, then
 * creates an engine with one scene and a save manager in it. TearDown drops the engine, the player
 * record and the folder. Because this state is global, a test sees whatever SetUp or the test
 * itself stored last.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>
#include "TestSupport.h"
#include "app/analytics/AnalyticsManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "data/save/SaveGameManager.h"
#include "data/save/StorageUtils.h"
#include "engine/math/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv::test {

inline std::filesystem::path SourceData() {
    return std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "data";
}

/// The shipped catalogue, loaded once for the test program.
inline std::unique_ptr<InventoryData> LoadShippedCatalogue() {
    return InventoryData::LoadFromFolder(SourceData());
}

/// A data folder of its own, the shipped settings and catalogue, a fresh progress record, a fixed clock and seed.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run side by side out of each
        // other's folder. A folder left under the same name is removed first.
        folder =
            std::filesystem::temp_directory_path() / ("sorvanta-data-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Paths::SetDataFolder(folder);
        PlayerPrefs::UseFile(folder / "prefs.json");
        AnalyticsManager::ResetInstance();
        Settings::SetCurrent(
            Settings::Load(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "settings.json", {}));
        InventoryData::SetInstance(LoadShippedCatalogue());
        PlayerStats::SetInstance(nullptr);
        Random::Seed(1234);
        WallClock::Set(DateTime::FromCivil(2026, 3, 14, 15, 30, 0));
        SaveGame::StorageUtils::SetRemoteStorage(nullptr);
        SaveGame::StorageUtils::SetLocalStorage(nullptr);
        engine = std::make_unique<Engine>();
        engine->Scenes().CreateScene("Test");
        manager = &GameObject::Create("SaveGameManager").AddComponent<SaveGameManager>();
    }
    void TearDown() override {
        // The engine goes first, so its scene objects are destroyed while the player record and
        // the folder still exist.
        engine.reset();
        SaveGame::StorageUtils::SetRemoteStorage(nullptr);
        WallClock::UseSystemClock();
        PlayerStats::SetInstance(nullptr);
        // A failed removal is reported in ec instead of thrown, so a leftover folder does not fail
        // the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// The progress of a first start, completed and ready.
    PlayerStats& FirstStart() {
        PlayerStats::instance().OnLoad("");
        return PlayerStats::instance();
    }
    const InventoryData& Catalogue() { return *InventoryData::instance(); }

    /// Runs frames until `done` holds, giving worker threads a millisecond a frame (at most about 5 s).
    template <class F>
    bool RunUntil(F done, int frames = 5000) {
        // The condition is asked before each frame and once more at the end: if it already holds
        // no frame runs, and if the last frame meets it that still counts.
        for (int i = 0; i < frames && !done(); ++i) {
            engine->Frame(Engine::kDefaultFixedStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(Engine::kDefaultFixedStep);
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    // Not owned: the component belongs to the engine's scene and is gone once TearDown resets the
    // engine.
    SaveGameManager* manager = nullptr;
};

}  // namespace sv::test
