// The menu's share of the benchmark: the real game, started on a fresh data folder, taken past its first load to
// the menu, whose frames are then timed as the race's are.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "BenchFigures.h"
#include "app/boot/SceneLoader.h"
#include "content/Game.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace sv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLoadFrames = 60 * 60;   ///< A minute of game time for a scene to load before the bench gives up.
constexpr int kSettleFrames = 60 * 4;  ///< The home screen's entrance plays out first.

bool SceneLoaded(const char* name) {
    return SceneManager::Current().GetSceneByName(name) != nullptr;
}

/// Where the peak of a stage was reached: the frame whose step raised it last and the scenes listed then.
struct PeakMoment {
    double megabytes = 0.0;
    int frame = -1;
    std::string scenes;
};

std::string ListedScenes() {
    std::string names;
    for (Scene* scene : SceneManager::Current().Scenes()) {
        names += (names.empty() ? "" : ", ") + scene->name + (scene->isLoaded ? "" : " (loading)");
    }
    return names;
}

void StepUntil(Game& game, const std::function<bool()>& done, const std::string& what, PeakMoment& peak) {
    for (int i = 0; i < kLoadFrames; ++i) {
        if (done()) return;
        StopIfAsked();
        if (!game.Step()) break;
        if (const double now = PeakMemoryMegabytes(); now > peak.megabytes) peak = {now, i, ListedScenes()};
    }
    throw std::runtime_error("the game never reached " + what);
}

}  // namespace

MenuFigures BenchMenu(glm::ivec2 screen, int frames, bool census) {
    const TempFolder folder("sorvanta-bench-menu");
    MenuFigures figures;
    {
        GameOptions options;
        options.offscreen = true;
        options.simulatedClock = true;
        options.frameSeconds = kFrame;
        options.seed = 1;
        options.dataFolder = folder;
        options.windowSize = screen;
        Game game(options);
        PeakMoment peak;
        // A fresh start goes through its first load into the tutorial; a player who has finished it goes home.
        StepUntil(
            game,
            [] {
                return SceneLoaded(SceneLoader::SCENE_NAME_GAME) && !SceneLoaded(SceneLoader::SCENE_NAME_LOADING) &&
                       PlayerStats::instance().isInitialized();
            },
            "the tutorial", peak);
        auto stage = [&](const char* what) {
            if (!census) return;
            const ResidentMemory now = ResidentMegabytes();
            std::printf("peak memory up to %s: %.0f MB; resident %.0f MB (%.0f MB allocated, %.0f MB from files)\n",
                        what, PeakMemoryMegabytes(), now.total, now.anonymous, now.files);
            if (peak.frame >= 0) {
                std::printf("  reached in its frame %d, with the scenes %s\n", peak.frame, peak.scenes.c_str());
            }
            ResetPeakMemory();
            peak = {};
        };
        stage("the tutorial race");
        // As a player who has seen the tutorial and the prizes of the first start: the first car's reveal plays
        // once in a career and is not the menu a player comes back to.
        PlayerStats::instance().isGameTutorialComplete = true;
        PlayerStats::instance().pendingPrizes.clear();
        PlayerStats::instance().Save(false);
        SceneLoader::instance->LoadMenuScenes();
        StepUntil(
            game,
            [] { return SceneLoaded(SceneLoader::SCENE_NAME_MENU) && !SceneLoaded(SceneLoader::SCENE_NAME_LOADING); },
            "the menu", peak);
        stage("the menu's load");
        for (int i = 0; i < kSettleFrames; ++i) {
            StopIfAsked();
            game.Step();
            if (const double now = PeakMemoryMegabytes(); now > peak.megabytes) peak = {now, i, ListedScenes()};
        }
        stage("home's entrance");

        figures.pass = TimeReferencePass(screen);
        std::vector<double> times;
        times.reserve(std::size_t(frames));
        const std::uint64_t compiledBefore = Shader::ProgramsCompiled();
        for (int i = 0; i < frames; ++i) {
            StopIfAsked();
            auto start = BenchClock::now();
            game.Step();
            Graphics::WaitForGpu();
            times.push_back(Milliseconds(BenchClock::now() - start));
        }
        figures.compiled = Shader::ProgramsCompiled() - compiledBefore;
        figures.median = Percentile(times, 0.5);
        figures.p99 = Percentile(times, 0.99);
        if (census) {
            const std::filesystem::path picture = std::filesystem::current_path() / "menu-home.png";
            game.render().RequestScreenshot(picture);
            game.Step();
            std::printf("picture of home: %s\n", picture.string().c_str());
            PrintMenuCensus();
            // Each probe's frames in full-screen passes timed beside them: the lower quartile of the frames' wall
            // times over the middle of the passes', which a busy machine disturbs least; and the processor time of
            // the rasteriser's threads and of this one in the same frames.
            PrintMenuLayerCosts([&] {
                constexpr int kProbeFrames = 24;
                constexpr int kWarmFrames = 8;  ///< A canvas turned back on rebuilds its batches first.
                constexpr double kQuartile = 0.25;
                StopIfAsked();
                for (int i = 0; i < kWarmFrames; ++i) game.Step();
                Graphics::WaitForGpu();
                const double rasteriser = RasteriserMilliseconds();
                const double main = ThisThreadMilliseconds();
                std::vector<double> probe;
                for (int i = 0; i < kProbeFrames; ++i) {
                    auto start = BenchClock::now();
                    game.Step();
                    Graphics::WaitForGpu();
                    probe.push_back(Milliseconds(BenchClock::now() - start));
                }
                LayerCost cost;
                cost.rasteriser = (RasteriserMilliseconds() - rasteriser) / kProbeFrames;
                cost.main = (ThisThreadMilliseconds() - main) / kProbeFrames;
                cost.passes = Percentile(probe, kQuartile) / TimeReferencePass(screen);
                return cost;
            });
        }
    }
    return figures;
}

}  // namespace sv
