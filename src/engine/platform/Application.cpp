/*
 * Drives the engine from SDL: each step drains the event queue into Input, TextInput and the
 * EventSystem, then runs one engine frame with the time since the last one. The pause and mouse
 * flags outlive a single pump, so that repeated focus events and stray releases are filtered out.
 * The loop ends on a quit event or at the engine's request, and both ways lead to ApplicationQuit.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <thread>

#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextInput.h"

namespace sv {
namespace {

// The three ranges rely on Key listing its letters, digits and function keys consecutively in
// SDL's order: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2. Keys without a match give
// Key::None, which PumpEvents drops.
Key MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

}  // namespace

Application::Application(Display& display, FrameClock clock) : _display(display), _clock(clock) {
    _lastCounter = SDL_GetPerformanceCounter();
    // Text fields ask for the platform's text entry only while they have the focus.
    SDL_StopTextInput();
    // The hooks capture nothing, so they do not depend on this object's lifetime.
    TextInput::platformStart = [] { SDL_StartTextInput(); };
    TextInput::platformStop = [] { SDL_StopTextInput(); };
}

bool Application::PumpEvents(Engine& engine) {
    bool keepRunning = true;
    EventSystem* events = EventSystem::Current();
    glm::ivec2 window = _display.WindowSize();
    glm::ivec2 drawable = _display.DrawableSize();
    // On a high-density screen the drawable is larger than the window, while SDL reports the mouse
    // in window units. With a window of 800x600 and a drawable of 1600x1200, a click at (100, 50)
    // becomes (200, 1100). A zero window size falls back to a scale of 1 to avoid dividing by
    // zero.
    glm::vec2 toPixels(window.x > 0 ? float(drawable.x) / float(window.x) : 1.0f,
                       window.y > 0 ? float(drawable.y) / float(window.y) : 1.0f);
    // SDL counts from the top; the game's screen origin is the bottom left.
    auto screen = [&](int x, int y) {
        return glm::vec2(float(x) * toPixels.x, float(drawable.y) - float(y) * toPixels.y);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Only the flag changes here; the rest of the queue is still handled before the pump
            // returns.
            case SDL_QUIT: keepRunning = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key reaches Input as one press and one
                // release.
                if (e.key.repeat) break;
                if (Key k = MapKey(e.key.keysym.sym); k != Key::None) Input::SetKey(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT: TextInput::Type(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && events) {
                    _mouseDown = true;
                    events->PointerDown(0, screen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is passed on only if its press was, so PointerUp never arrives without
                // an earlier PointerDown.
                if (e.button.button == SDL_BUTTON_LEFT && events && _mouseDown) {
                    _mouseDown = false;
                    events->PointerUp(0, screen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (events && _mouseDown) events->PointerMove(0, screen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (events) {
                    int x = 0;
                    int y = 0;
                    SDL_GetMouseState(&x, &y);
                    events->Scroll(screen(x, y), float(e.wheel.y));
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Minimising can raise both a minimise and a focus-lost event; the flag makes
                    // the engine hear of one pause, and likewise of one resume.
                    if (!_paused) {
                        _paused = true;
                        engine.ApplicationPause(true);
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    if (_paused) {
                        _paused = false;
                        engine.ApplicationPause(false);
                    }
                }
                break;
            default: break;
        }
    }
    return keepRunning;
}

double Application::FrameSeconds(Engine& engine) {
    // Simulated time neither sleeps nor reads the counter, so frames run as fast as they can be
    // computed.
    if (_clock.simulated) return _clock.simulatedFrameSeconds;
    // Pace to the target frame rate when vsync does not already.
    int target = Time::TargetFrameRate();
    (void)engine;
    std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = double(now - _lastCounter) / double(frequency);
    if (target > 0) {
        double budget = 1.0 / target;
        if (elapsed < budget) {
            std::this_thread::sleep_for(std::chrono::duration<double>(budget - elapsed));
            // Sleeping may overshoot, so the time is measured again rather than assumed to equal
            // the budget. At a target of 50 the budget is 20 ms: after 12 ms it sleeps for 8, and
            // a wake-up 1 ms late returns 21 ms.
            now = SDL_GetPerformanceCounter();
            elapsed = double(now - _lastCounter) / double(frequency);
        }
    }
    _lastCounter = now;
    return elapsed;
}

bool Application::Step(Engine& engine) {
    if (!PumpEvents(engine)) return false;
    // The argument is evaluated first, so any pacing sleep falls between reading the events and
    // running the frame. A quit event skips this frame, whereas a quit the engine requests takes
    // effect after it.
    engine.Frame(FrameSeconds(engine));
    return !engine.QuitRequested();
}

void Application::Run(Engine& engine) {
    while (Step(engine)) {
    }
    engine.ApplicationQuit();
}

}  // namespace sv
