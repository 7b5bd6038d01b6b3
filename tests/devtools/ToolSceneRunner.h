#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/Game.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"

namespace sv::test {

/// Makes `folder` afresh and works in it while it lives (the picture tools write relative to the working folder).
struct WorkingFolder {
    explicit WorkingFolder(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    std::filesystem::path previous;
};

/// Runs one tool scene as `sorvanta-tools NAME --check` does: offscreen, on a simulated clock, on a data folder of
/// the build's own.
class ToolSceneRunner {
public:
    /// `settingsJson`, when given, is the data folder's settings file (laid over the shipped settings).
    explicit ToolSceneRunner(const std::string& scene, const std::string& settingsJson = "",
                             double frameSeconds = 1.0 / 60.0) {
        // One folder per test and process: CTest runs the tests of one scene side by side.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : scene;
        for (char& c : owner) {
            if (c == '/') c = '_';
        }
        _dataFolder =
            std::filesystem::path(SORVANTA_BUILD_DIR) / "tools-data" / (owner + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dataFolder);
        std::filesystem::create_directories(_dataFolder);
        if (!settingsJson.empty()) std::ofstream(_dataFolder / "settings.json") << settingsJson;
        Paths::SetAssetFolder(SORVANTA_ASSET_DIR);
        GameOptions options;
        options.offscreen = true;
        options.simulatedClock = true;
        options.seed = 1;
        options.dataFolder = _dataFolder;
        options.firstScene = scene;
        options.frameSeconds = frameSeconds;
        options.drawInterval = 4;
        _game = std::make_unique<Game>(options);
    }
    ~ToolSceneRunner() {
        _game.reset();
        Input::Reset();
        std::error_code error;
        std::filesystem::remove_all(_dataFolder, error);
    }

    Game& game() { return *_game; }
    const std::filesystem::path& dataFolder() const { return _dataFolder; }
    void Seconds(double seconds) {
        int frames = static_cast<int>(seconds / _game->options().frameSeconds);
        for (int i = 0; i < frames; ++i) _game->Step();
    }
    /// Runs frames until `condition` holds or `seconds` of game time have passed; whether it held.
    template <class F>
    bool RunUntil(F condition, double seconds) {
        int frames = static_cast<int>(seconds / _game->options().frameSeconds);
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            _game->Step();
        }
        return condition();
    }

private:
    std::filesystem::path _dataFolder;
    std::unique_ptr<Game> _game;
};

}  // namespace sv::test
