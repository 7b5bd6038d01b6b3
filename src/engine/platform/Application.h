#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Display.h"

namespace sv {

class Engine;

/// How the frame clock advances: with the wall clock, or by fixed simulated frames (journeys and benchmarks run
/// far faster than real time that way).
struct FrameClock {
    bool simulated = false;
    double simulatedFrameSeconds = 1.0 / 60.0;
};

/// The desktop program around an engine: the event pump (keys, mouse as a finger, wheel as a pinch, focus),
/// frame pacing and shut-down. The drawing module owns the window and presents each frame.
class Application {
public:
    Application(Display& display, FrameClock clock);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Reads the platform's events into the engine's input; false once the user closed the window.
    bool PumpEvents(Engine& engine);
    /// Runs frames until the window closes or the engine asks to quit.
    void Run(Engine& engine);
    /// One frame: events, the engine's frame, presenting, pacing. False once the application should end.
    bool Step(Engine& engine);

private:
    double FrameSeconds(Engine& engine);

    Display& _display;
    FrameClock _clock;
    std::uint64_t _lastCounter = 0;
    bool _paused = false;
    bool _mouseDown = false;
};

}  // namespace sv
