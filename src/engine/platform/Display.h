#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

namespace sv {

/// Thrown when no window or no OpenGL ES 3.0 context can be made; the message is one line.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DisplaySettings {
    std::string title = "Sorvanta";
    int width = 1280;  ///< Window size in screen units; the drawable may be larger on dense screens.
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    /// Makes the window with SDL's offscreen driver: a working context and no visible window (tests, capture).
    bool offscreen = false;
};

/// A GL context for a thread beside the main one, on a hidden window of its own, sharing nothing with the
/// display's. Made on the main thread (`Display::MakeWorkerContext`), then made current on its thread.
class WorkerContext {
public:
    WorkerContext(void* window, void* context) : _window(window), _context(context) {}
    ~WorkerContext();
    WorkerContext(const WorkerContext&) = delete;
    WorkerContext& operator=(const WorkerContext&) = delete;

    /// Makes it the calling thread's context; false (and an error in `error`) when the driver refuses.
    bool MakeCurrent(std::string& error);
    /// Leaves the calling thread with no context; to be called on the thread that made it current.
    void Release();

private:
    void* _window = nullptr;
    void* _context = nullptr;
};

/// The window and its OpenGL ES 3.0 context. One exists at a time; GPU resources live in its context and are
/// rebuilt lazily when a later display makes a new one.
class Display {
public:
    explicit Display(const DisplaySettings& settings = {});
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// The live display, or nullptr.
    static Display* Current();

    /// Pixels of the default framebuffer.
    glm::ivec2 DrawableSize() const;
    /// Window size in screen units.
    glm::ivec2 WindowSize() const;
    void SetVsync(bool enabled);
    bool Vsync() const { return _vsync; }
    void SetTitle(const std::string& title);
    /// Resizes the window (and with it the drawable), as a player dragging its border would.
    void Resize(int width, int height);
    /// Presents the back buffer, then waits until the driver has finished the frame before it: at most one frame
    /// waits behind the one being drawn.
    void Swap();
    bool IsOffscreen() const { return _offscreen; }
    /// Counts contexts made in this process, so resources can tell theirs from a newer one.
    std::uint32_t ContextGeneration() const { return _generation; }

    /// True when the driver's on-disk cache of generated code held nothing as the display was made: a first start,
    /// whose loads generate all their code. False too when that cache is switched off.
    bool StartedOnEmptyShaderCache() const { return _emptyShaderCache; }
    /// For tests of a first start's loads on a display that one test program shares.
    void SetStartedOnEmptyShaderCache(bool empty) { _emptyShaderCache = empty; }
    /// A context for another thread, made with this display's attributes; nullptr (the reason logged) if none can be
    /// made. Leaves this display's context current on the calling (main) thread.
    std::unique_ptr<WorkerContext> MakeWorkerContext();

    /// The SDL_Window, for the input layer; opaque here so that headers stay free of SDL.
    void* NativeWindow() const { return _window; }

private:
    void* _window = nullptr;
    void* _context = nullptr;
    void* _lastFrameDone = nullptr;  ///< The fence after the last frame handed over (a GLsync).
    bool _vsync = true;
    bool _offscreen = false;
    bool _emptyShaderCache = false;
    std::uint32_t _generation = 0;
};

/// Size of what the game draws into: the display's drawable, or a size a test sets without a display.
class Screen {
public:
    static int Width();
    static int Height();
    static float Aspect() { return Height() > 0 ? float(Width()) / float(Height()) : 1.0f; }
    /// Overrides the size while no display exists (headless logic tests); 0 clears the override.
    static void SetFallbackSize(int width, int height);
    /// Keeps the screen from dimming or locking while true (long loads); false gives it back to the system.
    static void SetKeepAwake(bool keepAwake);
    static bool KeepAwake();
};

}  // namespace sv
