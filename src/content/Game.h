#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sv {

class Application;
class Engine;
class RenderModule;

struct GameOptions {
    /// No visible window (tests, tools, benchmarks): SDL's offscreen driver.
    bool offscreen = false;
    /// Frames advance by `frameSeconds` instead of the wall clock, as fast as the machine goes.
    bool simulatedClock = false;
    double frameSeconds = 1.0 / 60.0;
    /// Draws one frame in this many, and every frame whose picture is asked for (see RenderModule::drawInterval).
    int drawInterval = 1;
    /// Seed of the random source; 0 seeds from the wall clock.
    std::uint64_t seed = 0;
    /// The player's data folder; empty uses the platform's.
    std::filesystem::path dataFolder;
    glm::ivec2 windowSize{1280, 720};
    /// The scene to start with; empty starts the game's first scene.
    std::string firstScene;
};

/// One running game: engine, window, modules and content. The executable, the journeys and the tools all start
/// the game through this.
class Game {
public:
    /// Throws with a one-line message when the display, the drawing context or a required file is missing.
    explicit Game(const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *_engine; }
    RenderModule& render() { return *_render; }
    Application& application() { return *_application; }
    const GameOptions& options() const { return _options; }

    /// One frame; false once the game should end.
    bool Step();
    /// Frames until the window closes.
    void Run();

    /// The name of the first scene of the game.
    static const char* FirstSceneName();

private:
    GameOptions _options;
    std::unique_ptr<Engine> _engine;
    RenderModule* _render = nullptr;
    std::unique_ptr<Application> _application;
};

}  // namespace sv
