// sorvanta-tools SCENE: starts one of the developer tools or test scenes in a window of its own. With no name, or a
// name it does not know, it lists them. The tools keep their progress and preferences in a data folder of their own,
// never in the player's.
//
//   sorvanta-tools CarPictures                 the scene in a window, until it is closed
//   sorvanta-tools TestLeague --check          offscreen, for the scene's own number of game seconds; exit 1 on any
//                                              logged error (what the build's checks run)
//   --seconds S   game seconds to run offscreen (implies --check)
//   --data DIR    the data folder (default: Sorvanta-tools beside the game's own data folder)
//   --shot FILE   with --check: writes the last frame as a PNG picture
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/Game.h"
#include "content/devtools/ToolScenes.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderModule.h"

namespace {

constexpr int kCheckDrawInterval = 4;

/// Where the tools keep their data: beside the game's own folder, under another name.
std::filesystem::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "Sorvanta-tools";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "Sorvanta-tools";
}

void PrintScenes(std::FILE* out) {
    std::fprintf(out, "usage: sorvanta-tools SCENE [--check] [--seconds S] [--data DIR] [--shot FILE]\n\nscenes:\n");
    for (const sv::ToolSceneInfo& scene : sv::ToolScenes()) {
        std::fprintf(out, "  %-18s %s\n", scene.name.c_str(), scene.description.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string sceneName;
    bool check = false;
    double seconds = 0.0;
    std::filesystem::path dataFolder = DefaultDataFolder();
    std::filesystem::path shot;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            check = true;
            seconds = std::atof(argv[++i]);
        } else if (arg == "--data" && i + 1 < argc) {
            dataFolder = argv[++i];
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "sorvanta-tools: unknown option %s\n\n", argv[i]);
            PrintScenes(stderr);
            return 2;
        } else {
            sceneName = arg;
        }
    }
    if (sceneName.empty()) {
        PrintScenes(stdout);
        return 0;
    }
    const sv::ToolSceneInfo* scene = sv::FindToolScene(sceneName);
    if (!scene) {
        std::fprintf(stderr, "sorvanta-tools: there is no scene \"%s\"\n\n", sceneName.c_str());
        PrintScenes(stderr);
        return 2;
    }

    int errors = 0;
    int sink = sv::Log::AddSink([&errors](sv::LogLevel level, std::string_view) {
        if (level == sv::LogLevel::Error) ++errors;
    });
    try {
        std::filesystem::create_directories(dataFolder);
        sv::GameOptions options;
        options.dataFolder = dataFolder;
        options.firstScene = scene->name;
        options.offscreen = check;
        options.simulatedClock = check;
        options.seed = check ? 1 : 0;
        // Unattended, one frame in four is drawn (and the pictured one): the behaviour still runs every frame.
        options.drawInterval = check ? kCheckDrawInterval : 1;
        sv::Game game(options);
        if (!check) {
            game.Run();
        } else {
            double total = seconds > 0.0 ? seconds : scene->checkSeconds;
            int frames = static_cast<int>(total / options.frameSeconds);
            for (int frame = 0; frame < frames && game.Step(); ++frame) {
            }
            if (!shot.empty()) {
                game.render().RequestScreenshot(shot);
                game.Step();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvanta-tools: %s\n", e.what());
        sv::Log::RemoveSink(sink);
        return 1;
    }
    sv::Log::RemoveSink(sink);
    if (errors > 0) {
        std::fprintf(stderr, "sorvanta-tools: %s logged %d error(s)\n", scene->name.c_str(), errors);
        return 1;
    }
    return 0;
}
