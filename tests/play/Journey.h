#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Game.h"
#include "engine/platform/Input.h"

namespace sv {

class GameObject;
class HUDManager;

/// Plays the real game from a test: the same library, scenes and content as the executable, on a temporary data
/// folder, a simulated clock and a fixed seed. It acts only through touches and keys, as a player would.
class Journey {
public:
    /// `name` names the data folder and the picture folder build/shots/<name>/.
    explicit Journey(std::string name, glm::ivec2 screen = {1280, 720}, std::uint64_t seed = 1);
    ~Journey();

    Game& game() { return *_game; }

    void Frames(int count);
    void Seconds(double seconds);
    /// Runs frames until `condition` holds; false (and a test failure naming `what`) after `timeoutSeconds`.
    bool WaitFor(const std::function<bool()>& condition, double timeoutSeconds, const std::string& what);
    bool WaitForScene(const std::string& sceneName, double timeoutSeconds = 30.0);
    bool WaitForObject(const std::string& nameOrPath, double timeoutSeconds = 30.0);

    /// Taps the centre of a UI object; fails when it is hidden, covered or off screen.
    bool Tap(const std::string& nameOrPath);
    /// Touches the screen at a pixel (origin bottom left) for `holdSeconds`.
    void TouchAt(glm::vec2 pixel, double holdSeconds = 0.05);
    /// Swipes from one pixel to another over `seconds`.
    void Swipe(glm::vec2 from, glm::vec2 to, double seconds = 0.15);
    /// Two fingers at once, each moving from its start to its end pixel over `seconds` (a pinch, a spread, a
    /// two-finger drag).
    void TwoFingers(glm::vec2 fromA, glm::vec2 toA, glm::vec2 fromB, glm::vec2 toB, double seconds = 0.3);
    void PressKey(Key key);
    void HoldKey(Key key, double seconds);

    /// Waits for a visible text that contains `text` (after localisation, as drawn).
    bool WaitForText(const std::string& text, double timeoutSeconds = 30.0);
    bool IsTextVisible(const std::string& text) const;
    /// Moves the wall clock (daily renewals, chest timers) by `seconds`.
    void AdvanceWallClock(double seconds);
    /// Resizes the screen, as a player dragging the window's border would.
    void Resize(glm::ivec2 screen);
    /// The application goes to the background (true) or comes back (false), as when the window loses its focus.
    void Pause(bool paused);
    /// Runs after every frame that the journey steps, e.g. to check an invariant at each frame.
    void SetFrameCheck(std::function<void()> check) { _frameCheck = std::move(check); }
    /// Frames stepped since the journey began.
    std::int64_t FramesStepped() const { return _framesStepped; }
    /// The game was asked to end (its window closed, or the process was interrupted or terminated).
    bool QuitRequested() const { return _quitRequested; }
    /// Records the sound mix while `body` runs; interleaved stereo samples at the audio module's rate.
    std::vector<float> RecordMix(const std::function<void()>& body);

    /// Writes the next frame to build/shots/<journey>/<label>.png (under the sanitizers it is drawn, not written).
    void Shot(const std::string& label);
    /// Steps one frame and draws it, whatever the draw interval.
    void DrawFrame();
    /// Starts the game again on the same data folder.
    void Restart();

    /// Why a UI object cannot be tapped, or empty when it can.
    std::string WhyNotTappable(const std::string& nameOrPath);
    glm::ivec2 ScreenSize() const { return _screen; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

private:
    void Start();
    void Step();

    std::string _name;
    glm::ivec2 _screen;
    std::uint64_t _seed;
    std::filesystem::path _dataFolder;
    std::unique_ptr<Game> _game;
    std::function<void()> _frameCheck;
    std::int64_t _framesStepped = 0;
    bool _quitRequested = false;
};

// Where the game stands between its screens, as the journeys wait on it.

/// The shared touch blocker is holding the screen (a load, a transition or a request under way).
bool TouchesBlocked();
/// The loading screen is up.
bool LoadingShows();
/// The menu is loaded, set up and no longer behind the loading screen.
bool MenuShows();
/// The menu shows, has booked the league's progress and takes touches.
bool MenuReady();
/// Waits out the first start's load, then opens the menu as a player who has finished the tutorial and collected the
/// first start's prizes, and waits until it is ready; false (with the failure recorded) when a wait times out.
bool EnterMenuAsReturningPlayer(Journey& journey);
/// The race's HUD; nullptr outside a race.
HUDManager* Hud();
/// The menu's prize cards are showing.
bool PrizesShow();

}  // namespace sv
