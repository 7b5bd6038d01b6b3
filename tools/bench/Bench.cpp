// The benchmark: four cars race on the heaviest shipped track at 1280 x 720 with the race camera and the HUD, at
// each quality level. Every frame is waited for until the GPU has finished it. Times are given as multiples of one
// full-screen bilinear textured pass timed in the same run, so that figures from different machines compare.
//
//   sorvanta-bench [--frames N] [--track NAME] [--menu [--census] | --logic | --load]
//
// --menu measures the menu alone (for profiling it); --census then lists what it keeps alive and draws.
// --load measures the work of loading the race alone, at a first start and at a later one (for profiling it).
// --logic measures the game logic alone, on the track and on the longer track, drawn and then with nothing drawn
// (for profiling it: every sample of the second part belongs to the logic). The logic of a drawn frame waits for
// nothing of the driver's (it runs on the processor all its span); it costs some three times the undrawn figure
// because drawing the frame before has emptied the caches it works from, so what it touches per frame counts.
//
// The unit is timed beside what it measures, on the same context and the same warmed machine: once before the load,
// and again in each level's race, its logic's and the menu's, just before their frames.
//
// Prints, per level: the median and 99th-percentile frame, the game logic of a frame (everything but drawing), the
// shader programs compiled and the pieces of machine code generated while it ran (none may be) and the unit timed
// beside it; then, per level,
// the worst frame between the load and the start (the fly-by and the countdown, in a race loaded at that level) and
// the count of those frames over three times the level's race median; then the work of loading the race, at a first
// start and at a later one, with the programs and the pieces of code its first start made; the same frame figures
// for the menu at home, and the peak memory.
//
// The run keeps the compiled shaders in a cache folder of its own, empty at its start: its first load is a first
// start's, whose shaders the software rasteriser compiles; a later start's load, timed in a process of its own as a
// player's next start is, takes them from that cache, as every start of the game after its first does.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "app/analytics/AnalyticsManager.h"
#include "app/audio/SoundBank.h"
#include "app/boot/NavigationManager.h"
#include "content/race/RaceScene.h"
#include "core/EventManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/PlayerStats.h"
#include "data/save/SaveGameManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIModule.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"
#include "track/RoadTrack.h"
#include "track/TrackCatalogue.h"
#include "track/TrackData.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"
#include "ui/Localization.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {

using Clock = BenchClock;

constexpr glm::ivec2 kScreen{1280, 720};
constexpr double kFrame = 1.0 / 60.0;      ///< Seconds of game time per frame.
constexpr double kIntroSeconds = 15.5;     ///< The grid fly-by of four cars ends by itself after 14.8 s.
constexpr double kCountdownSeconds = 8.0;  ///< The grid's panel closing and the countdown, at most.
constexpr int kRevFinger = 1;
constexpr const char* kBenchCup = "CupCoast";  ///< A bot cup of four racers; its track is replaced.
constexpr double kHitchFactor = 3.0;           ///< An intro frame this many times the race median is a hitch.

/// The track with the sections between its start and its finish driven `times` over: the same scenery and
/// traffic density on a longer road, to show that the game logic of a frame does not grow with the track.
TrackDescription LongerTrack(const TrackDescription& description, int times) {
    TrackDescription longer = description;
    auto data = std::make_shared<RoadTrackData>(*description.data);
    const std::vector<RoadSectionTrackValue>& sections = description.data->fixedSections;
    std::size_t start = 0;
    std::size_t finish = sections.size();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!sections[i].data) continue;
        if (sections[i].data->IsStartSection()) start = i + 1;
        if (sections[i].data->IsFinishSection() && finish == sections.size()) finish = i;
    }
    if (start >= finish) throw std::runtime_error("the track " + description.data->name + " has no middle");
    data->fixedSections.assign(sections.begin(), sections.begin() + std::ptrdiff_t(start));
    for (int pass = 0; pass < times; ++pass) {
        for (std::size_t i = start; i < finish; ++i) data->fixedSections.push_back(sections[i].Clone());
    }
    for (std::size_t i = finish; i < sections.size(); ++i) data->fixedSections.push_back(sections[i].Clone());
    longer.data = data;
    return longer;
}

/// Times the drawing phase of each frame: a stamp module runs its Render hook before the render module's, and one
/// after it waits for the GPU to finish the frame.
template <bool WaitForGpu>
class RenderStamp : public EngineModule {
public:
    explicit RenderStamp(Clock::time_point& stamp) : _stamp(stamp) {}
    void Render() override {
        if (WaitForGpu) Graphics::WaitForGpu();
        _stamp = Clock::now();
    }

private:
    Clock::time_point& _stamp;
};

struct Figures {
    std::vector<double> frames;  ///< Milliseconds, the GPU's work included.
    std::vector<double> logic;   ///< Milliseconds of each frame outside the drawing phase.
};

class Bench {
public:
    /// Races at `level`: the player's choice, set over the one the save manager starts a fresh game at.
    explicit Bench(GameQualitySettings::QualityLevel level) {
        Paths::SetDataFolder(_folder);
        PlayerPrefs::UseFile(_folder.path() / "prefs.json");
        Settings::SetCurrent(Settings::Load(Paths::AssetFolder() / "settings.json", {}));
        Shader::SetSearchPath(Paths::AssetFolder() / "shaders");
        DisplaySettings display;
        display.title = "Sorvanta benchmark";
        display.width = kScreen.x;
        display.height = kScreen.y;
        display.offscreen = true;
        display.vsync = false;
        _display = std::make_unique<Display>(display);
        _engine.Scenes().CreateScene("Game");
        _engine.AddModule<RenderStamp<false>>(_renderStart);
        _render = &_engine.AddModule<RenderModule>(*_display);
        _engine.AddModule<RenderStamp<true>>(_renderEnd);
        _engine.AddModule<EventSystem>();
        _engine.AddModule<UIModule>();
        Screen::SetFallbackSize(kScreen.x, kScreen.y);
        _engine.AddModule<PhysicsModule>();
        if (auto common = AssetBundle::Open(Paths::AssetFolder() / "bundles" / "common.bundle")) {
            Localization::LoadBundle(*common);
            Localization::SetActiveLanguage("en");
        }
        // The boot scene renders the game's sounds and music once a process: no race load does.
        SoundBank::Shipped();
        AnalyticsManager::ResetInstance();
        GameObject::Create("SaveGameManager").AddComponent<SaveGameManager>();
        PlayerStats::SetInstance(nullptr);
        PlayerStats::instance().OnLoad("");
        GameObject::Create("EventManager").AddComponent<EventManager>();
        GameQualitySettings::SetQualityLevel(level);
    }

    ~Bench() {
        NavigationManager::ResetInstance();
        PlayerStats::SetInstance(nullptr);
        TrackCatalogue::SetCurrent(nullptr);
    }

    double ReferencePass() { return TimeReferencePass(kScreen); }

    /// From now on no frame is drawn: the cameras, the HUD's drawing and the GPU are left out.
    void SkipDrawing() { _render->drawInterval = std::numeric_limits<int>::max(); }

    /// The track whose built scene has the most vertices to draw.
    std::string HeaviestTrack(const TrackContent& content) {
        std::string heaviest;
        std::size_t most = 0;
        for (const TrackDescription& description : content.tracks) {
            TrackCatalogue::SetCurrent(content.catalogue);
            TrackBuilder builder(content, description);
            RoadTrack& track = builder.Build();
            // A static batch's members draw from its combined mesh, counted once, rather than their own.
            std::size_t vertices = 0;
            std::set<const StaticBatch*> batches;
            for (const MeshFilter* filter : track.gameObject().GetComponentsInChildren<MeshFilter>(true)) {
                const MeshRenderer* renderer = filter->GetComponent<MeshRenderer>();
                if (const StaticBatch* batch = renderer ? renderer->Batch().get() : nullptr) {
                    if (batches.insert(batch).second) vertices += std::size_t(batch->CombinedMesh().VertexCount());
                } else if (filter->sharedMesh) {
                    vertices += std::size_t(filter->sharedMesh->VertexCount());
                }
            }
            if (vertices > most) {
                most = vertices;
                heaviest = description.data->GetSceneName();
            }
            GameObject::DestroyImmediate(track.gameObject());
        }
        return heaviest;
    }

    /// Builds the race as the race scene does, on a track built here. Returns the milliseconds of work
    /// until the first frame is drawn and the race's shaders are warmed.
    double LoadRace(const TrackContent& content, const TrackDescription& description) {
        auto start = Clock::now();
        // As the game's loader does before the race's scenes load: a race tune starts rendering from its notes
        // beside the load (the first, where the game takes one at random), and is taken when the load is done.
        AudioManager::AudioTrack tune;
        if (!SoundBank::Shipped().RaceMusic().empty()) tune = SoundBank::Shipped().RaceMusic().front();
        tune.StartRender();
        const CupData* cupData = InventoryData::instance()->GetCupByIdent(kBenchCup);
        if (!cupData) throw std::runtime_error(std::string("no cup ") + kBenchCup);
        // Every level, and the longer track, race the field that the run's first race drew, whatever has drawn
        // from the shared random source since (the races so far, their number of frames).
        static const RandomStream firstField = Random::Shared();
        Random::Shared() = firstField;
        NavigationManager::ResetInstance();
        NavigationManager& navigation = NavigationManager::instance();
        navigation.SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(cupData)));
        std::shared_ptr<RaceConfig> raceConfig = navigation.GetCurrentRaceConfig();
        if (!raceConfig) throw std::runtime_error("no race in the cup");
        raceConfig->track = description.data;

        TrackCatalogue::SetCurrent(content.catalogue);
        TrackBuilder builder(content, description);
        RoadTrack& track = builder.Build();
        builder.ApplyEnvironment(*_engine.Scenes().GetActiveScene());
        // The race's objects as the race scene builds them: the cars with their models, paints and effects, the
        // HUD, the camera rig, the race's canvases and its touch area. Its track scene is not registered here: the
        // track above attaches itself when the race controller starts.
        BuildRaceScene();
        _game = GameManager::Current();
        _hud = HUDManager::Current();
        if (!_game || !_hud) throw std::runtime_error("the race scene built no race");
        // As the game's loader does once the race's scenes have loaded.
        _render->PrefillDrawCode();
        _engine.Frame(kFrame);
        track.Initialize();
        // As the game's loader does at the end of the race's first frame.
        _render->WarmUp();
        Graphics::WaitForGpu();
        tune.Finish();
        _tune = std::move(tune.clips);
        return Milliseconds(Clock::now() - start);
    }

    /// Brings a loaded race to its racing part: fly-by, start button, countdown, drawn as a player sees them.
    /// Returns the milliseconds of each of those frames.
    std::vector<double> RunToTheRace() {
        GameManager& game = *_game;
        std::vector<double> frames;
        auto frame = [&] {
            StopIfAsked();
            auto start = Clock::now();
            _engine.Frame(kFrame);
            frames.push_back(Milliseconds(Clock::now() - start));
        };
        for (double t = 0.0; t < kIntroSeconds; t += kFrame) frame();
        _hud->OnStartGameTap();
        // A finger held on the screen revs the engine, as a player's does on the grid, and the countdown starts
        // with it; a bench that never reached the race would time the grid instead.
        EventSystem* events = EventSystem::Current();
        const glm::vec2 centre = glm::vec2(kScreen) * 0.5f;
        events->PointerDown(kRevFinger, centre);
        for (double t = 0.0; !game.IsGameOnRace(); t += kFrame) {
            if (t > kCountdownSeconds) throw std::runtime_error("the countdown did not start the race");
            frame();
        }
        events->PointerUp(kRevFinger, centre);
        return frames;
    }

    Figures Race(int frames) {
        Figures f;
        for (int i = 0; i < frames; ++i) {
            StopIfAsked();
            auto start = Clock::now();
            _engine.Frame(kFrame);
            auto end = Clock::now();
            f.frames.push_back(Milliseconds(end - start));
            f.logic.push_back(Milliseconds((end - start) - (_renderEnd - _renderStart)));
        }
        return f;
    }

private:
    TempFolder _folder{"sorvanta-bench"};  ///< Removed last, after the engine's objects have written into it.
    std::unique_ptr<Display> _display;
    Engine _engine;
    RenderModule* _render = nullptr;
    std::vector<AudioManager::Clip> _tune;  ///< The race's music, held while the race runs as the game does.
    GameManager* _game = nullptr;
    HUDManager* _hud = nullptr;
    Clock::time_point _renderStart;
    Clock::time_point _renderEnd;
};

/// An empty cache folder for the compiled shaders, used by every display of the run and removed at its end.
class ShaderCacheFolder {
public:
    ShaderCacheFolder() {
        ::setenv("MESA_SHADER_CACHE_DIR", _folder.path().c_str(), 1);
        ::setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    }

    /// The pieces of machine code the driver has kept so far (a program's, or a shader's for one draw state), once
    /// its writes, which run beside the game, have settled: a count of the work of code generation that does not
    /// swing with the machine's load.
    std::size_t Entries() const {
        constexpr auto kSettle = std::chrono::milliseconds(200);
        std::size_t last = 0;
        std::size_t count = Count();
        while (count != last) {
            last = count;
            std::this_thread::sleep_for(kSettle);
            count = Count();
        }
        return count;
    }

private:
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder.path())) {
            // Each entry is a file of its own; the index is the cache's bookkeeping.
            if (entry.is_regular_file() && entry.path().filename() != "index") ++count;
        }
        return count;
    }

    TempFolder _folder{"sorvanta-bench-shaders"};
};

/// The option that makes the bench a later start of its own run: it loads the race once, on the shader cache its
/// parent filled, and prints the load's milliseconds and the unit timed before it.
constexpr const char* kLaterStartOption = "--later-start";

struct LoadTime {
    double milliseconds = 0.0;
    double pass = 0.0;  ///< The unit timed just before the load.
};

/// A later start's load of the race on `track`: this program run again, on the cache the first start filled, so that
/// it finds nothing a first start left in its process (the bundles open, the pictures decoded, the driver's code in
/// memory). Nothing when that run fails.
std::optional<LoadTime> LaterStartLoad(const std::string& track) {
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string self = "/proc/self/exe", option = kLaterStartOption, trackOption = "--track", name = track;
    char* argv[] = {self.data(), option.data(), trackOption.data(), name.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    LoadTime time;
    if (std::sscanf(out.c_str(), "%lf %lf", &time.milliseconds, &time.pass) != 2) return std::nullopt;
    return time;
}

/// The game logic of a frame at Medium, on the track and on the track `longerTimes` as long: first with each frame
/// drawn, as the race runs, then with nothing drawn, so that a profile of the second holds the logic alone.
void BenchLogic(const TrackContent& content, const TrackDescription& description, int frames, int longerTimes,
                std::unique_ptr<Bench> bench) {
    GameQualitySettings::SetQualityLevel(GameQualitySettings::QualityLevel::Medium);
    const TrackDescription longer = LongerTrack(description, longerTimes);
    std::printf("logic at Medium, in ms and in passes:  drawn        nothing drawn\n");
    for (const TrackDescription* track : {&description, &longer}) {
        if (!bench) bench = std::make_unique<Bench>(GameQualitySettings::QualityLevel::Medium);
        bench->LoadRace(content, *track);
        bench->RunToTheRace();
        bench->Race(std::max(10, frames / 10));
        const double pass = bench->ReferencePass();
        double drawn = Percentile(bench->Race(frames).logic, 0.5);
        bench->SkipDrawing();
        bench->Race(std::max(10, frames / 10));
        double undrawn = Percentile(bench->Race(frames).logic, 0.5);
        std::printf("on a track %.1f times as long:  %6.3f %6.3fx  %6.3f %6.3fx\n",
                    track->data->GetLength() / description.data->GetLength(), drawn, drawn / pass, undrawn,
                    undrawn / pass);
        bench.reset();
    }
}

}  // namespace
}  // namespace sv

int main(int argc, char** argv) {
    constexpr int kLongerTimes = 4;
    int frames = 600;
    std::string trackName;
    bool menuOnly = false;
    bool census = false;
    bool logicOnly = false;
    bool loadOnly = false;
    bool laterStart = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++i]));
        } else if (arg == "--track" && i + 1 < argc) {
            trackName = argv[++i];
        } else if (arg == "--menu") {
            menuOnly = true;
        } else if (arg == "--census") {
            census = true;
        } else if (arg == "--logic") {
            logicOnly = true;
        } else if (arg == "--load") {
            loadOnly = true;
        } else if (arg == sv::kLaterStartOption) {
            laterStart = true;
        } else {
            std::fprintf(stderr,
                         "usage: sorvanta-bench [--frames N] [--track NAME] [--menu [--census] | --logic | --load]\n");
            return 2;
        }
    }
    sv::CatchStopSignals();
    try {
        sv::Log::SetEcho(false);
        std::optional<sv::ShaderCacheFolder> shaderCache;
        if (!laterStart) shaderCache.emplace();
        if (menuOnly) {
            sv::MenuFigures menu = sv::BenchMenu(sv::kScreen, frames, census);
            std::printf("unit: one full-screen bilinear textured pass at %dx%d = %.3f ms\n", sv::kScreen.x,
                        sv::kScreen.y, menu.pass);
            std::printf("%-8s %9.2fx %9.2fx %12s %9llu\n", "menu", menu.median / menu.pass, menu.p99 / menu.pass, "",
                        static_cast<unsigned long long>(menu.compiled));
            std::printf("peak memory: %.0f MB in the menu\n", sv::PeakMemoryMegabytes());
            return 0;
        }
        using Level = sv::GameQualitySettings::QualityLevel;
        auto bench = std::make_unique<sv::Bench>(Level::Low);
        std::shared_ptr<const sv::TrackContent> content = sv::TrackContent::Shipped();
        if (!content) throw std::runtime_error("the shipped tracks cannot be read");
        if (trackName.empty()) trackName = bench->HeaviestTrack(*content);
        double pass = bench->ReferencePass();
        const sv::TrackDescription* description = content->FindTrack(trackName);
        if (!description) throw std::runtime_error("no track " + trackName);
        if (laterStart) {
            const double loading = bench->LoadRace(*content, *description);
            std::printf("%.3f %.3f\n", loading, pass);
            return 0;
        }
        std::printf("unit: one full-screen bilinear textured pass at %dx%d = %.3f ms before the load\n", sv::kScreen.x,
                    sv::kScreen.y, pass);
        if (logicOnly) {
            sv::BenchLogic(*content, *description, frames, kLongerTimes, std::move(bench));
            return 0;
        }
        const std::uint64_t compiledBefore = sv::Shader::ProgramsCompiled();
        double loading = bench->LoadRace(*content, *description);
        const std::uint64_t loaded = sv::Shader::ProgramsCompiled();
        const std::uint64_t compiledInLoad = loaded - compiledBefore;
        const std::size_t codeInLoad = shaderCache->Entries();
        auto printLoading = [&] {
            bench.reset();
            std::fflush(stdout);
            const std::size_t codeBefore = shaderCache->Entries();
            const std::optional<sv::LoadTime> later = sv::LaterStartLoad(trackName);
            if (!later) throw std::runtime_error("the later start's load did not run");
            const std::size_t laterCode = shaderCache->Entries() - codeBefore;
            std::printf(
                "loading the race: %.0fx (%.0f ms) at a first start, %.0fx (%.0f ms) at a later one, "
                "%llu shader programs compiled, %zu pieces of code generated (%zu more at the later start)\n",
                loading / pass, loading, later->milliseconds / later->pass, later->milliseconds,
                static_cast<unsigned long long>(compiledInLoad), codeInLoad, laterCode);
        };
        if (loadOnly) {
            bench.reset();
            printLoading();
            return 0;
        }
        // Each level races in a race loaded at it, as a player gets it: what the load and the chase view switch on
        // (the sun's soft shadows, the speed blur, the weather) stays as the level chose it. The first load is the
        // first start's, at Low.
        std::vector<std::vector<double>> intros;
        std::vector<double> medians;
        std::vector<double> units;
        std::printf("race: four cars on %s with the HUD, %d frames a level\n", trackName.c_str(), frames);
        std::printf("%-8s %10s %10s %12s %9s %9s %9s\n", "level", "median", "99th", "logic", "compiled", "code",
                    "unit ms");
        constexpr Level kLevels[] = {Level::Low, Level::Medium, Level::High};
        for (Level level : kLevels) {
            std::uint64_t compiledAfterLoad = loaded;
            std::size_t codeAfterLoad = codeInLoad;
            if (level != Level::Low) {
                bench = std::make_unique<sv::Bench>(level);
                bench->LoadRace(*content, *description);
                compiledAfterLoad = sv::Shader::ProgramsCompiled();
                codeAfterLoad = shaderCache->Entries();
            }
            // From the load on nothing compiles: not in the fly-by and the countdown, nor in the race.
            intros.push_back(bench->RunToTheRace());
            bench->Race(std::max(10, frames / 10));
            // The unit, timed beside the race's frames: what the driver makes for its own pass is not the race's.
            const std::uint64_t compiledBeforeUnit = sv::Shader::ProgramsCompiled();
            const std::size_t codeBeforeUnit = shaderCache->Entries();
            const double unit = bench->ReferencePass();
            compiledAfterLoad += sv::Shader::ProgramsCompiled() - compiledBeforeUnit;
            codeAfterLoad += shaderCache->Entries() - codeBeforeUnit;
            sv::Figures f = bench->Race(frames);
            const std::uint64_t compiled = sv::Shader::ProgramsCompiled() - compiledAfterLoad;
            const std::size_t code = shaderCache->Entries() - codeAfterLoad;
            bench.reset();
            medians.push_back(sv::Percentile(f.frames, 0.5));
            units.push_back(unit);
            std::printf("%-8s %9.2fx %9.2fx %11.3fx %9llu %9zu %9.3f\n", sv::GameQualitySettings::Name(level),
                        sv::Percentile(f.frames, 0.5) / unit, sv::Percentile(f.frames, 0.99) / unit,
                        sv::Percentile(f.logic, 0.5) / unit, static_cast<unsigned long long>(compiled), code, unit);
        }
        const double racePeak = sv::PeakMemoryMegabytes();

        // What a player sees between the load and the start, the fly-by and the countdown, at each level: its worst
        // frame, and how many frames take over three times the level's race median.
        std::printf("%-8s %10s %10s %9s\n", "intro", "worst", "over 3x", "frames");
        for (std::size_t i = 0; i < intros.size(); ++i) {
            const std::vector<double>& frames = intros[i];
            const double worst = frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
            const auto over = std::count_if(frames.begin(), frames.end(),
                                            [&](double ms) { return ms > sv::kHitchFactor * medians[i]; });
            std::printf("%-8s %9.2fx %10lld %9zu\n", sv::GameQualitySettings::Name(kLevels[i]), worst / units[i],
                        static_cast<long long>(over), frames.size());
        }
        printLoading();

        // The same race on a track whose middle is driven four times over, at Medium.
        bench = std::make_unique<sv::Bench>(Level::Medium);
        const sv::TrackDescription longer = sv::LongerTrack(*description, kLongerTimes);
        bench->LoadRace(*content, longer);
        bench->RunToTheRace();
        bench->Race(std::max(10, frames / 10));
        const double longerUnit = bench->ReferencePass();
        sv::Figures f = bench->Race(frames);
        std::printf("logic on the track %.1f times as long: %.3fx (a unit of %.3f ms)\n",
                    longer.data->GetLength() / description->data->GetLength(),
                    sv::Percentile(f.logic, 0.5) / longerUnit, longerUnit);
        bench.reset();
        sv::ResetPeakMemory();

        // The menu runs in the whole game, on its own window and context, at the level a fresh start chooses.
        sv::MenuFigures menu = sv::BenchMenu(sv::kScreen, frames);
        std::printf("%-8s %9.2fx %9.2fx %12s %9llu %9s %9.3f\n", "menu", menu.median / menu.pass, menu.p99 / menu.pass,
                    "", static_cast<unsigned long long>(menu.compiled), "", menu.pass);
        std::printf("peak memory: %.0f MB in the race, %.0f MB in the menu\n", racePeak, sv::PeakMemoryMegabytes());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvanta-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
