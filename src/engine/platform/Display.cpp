#include "engine/platform/Display.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {
namespace {

Display* gCurrent = nullptr;
std::uint32_t gGenerations = 0;
glm::ivec2 gFallbackSize{0, 0};

constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;
/// Long enough for any frame the game draws; a wait that ends on it lets the game go on as before.
constexpr GLuint64 kFrameWaitNanoseconds = 2'000'000'000;
constexpr const char* kShaderCacheVariable = "MESA_SHADER_CACHE_DIR";

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

/// Whether the driver's cache of generated code, in `folder`, holds no file yet (its own bookkeeping included).
bool HoldsNoCode(const char* folder) {
    if (const char* disabled = std::getenv("MESA_SHADER_CACHE_DISABLE");
        disabled && (std::strcmp(disabled, "true") == 0 || std::strcmp(disabled, "1") == 0)) {
        return false;
    }
    if (!folder) return false;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return !ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) return false;
    }
    return !ec;
}

[[noreturn]] void Fail(const std::string& what) {
    throw DisplayError(OneLine(what + ": " + SDL_GetError()));
}

}  // namespace

Display::Display(const DisplaySettings& settings) : _vsync(settings.vsync), _offscreen(settings.offscreen) {
    if (gCurrent) throw DisplayError("a display exists already; the game has one window");

    if (settings.offscreen) {
        const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver && std::strcmp(driver, "offscreen") != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (const char* env = SDL_getenv("SDL_VIDEODRIVER"); env && std::strcmp(env, "offscreen") == 0) {
        _offscreen = true;
    }
    // The software rasteriser generates machine code for each shader and draw state the first time it draws
    // them, which is most of the work of loading a race; its on-disk cache keeps that code from one start to the
    // next, in the game's cache folder. A folder the user set stands.
    if (!std::getenv(kShaderCacheVariable)) ::setenv(kShaderCacheVariable, Paths::CacheFolder().c_str(), 0);
    _emptyShaderCache = HoldsNoCode(std::getenv(kShaderCacheVariable));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no display");

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (_offscreen) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(OneLine("no window: " + error));
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(OneLine("no OpenGL ES 3.0 context: " + error));
    }
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("no OpenGL ES 3.0 context: the driver offers an older version");
    }
    _window = window;
    _context = context;
    _generation = ++gGenerations;
    gCurrent = this;
    SetVsync(settings.vsync);
    Log::Info("display: {} on {}, {}x{}{}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), DrawableSize().x, DrawableSize().y,
              _offscreen ? " (offscreen)" : "");
}

Display::~Display() {
    if (gCurrent == this) gCurrent = nullptr;
    if (_lastFrameDone) glDeleteSync(static_cast<GLsync>(_lastFrameDone));
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<WorkerContext> Display::MakeWorkerContext() {
    // The attributes set for the display's context still stand: the worker's surface and context are of its kind.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        Log::Info("display: no window for a worker context: {}", OneLine(SDL_GetError()));
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) Log::Info("display: no worker context: {}", OneLine(SDL_GetError()));
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context)) != 0) {
        // Without its own context back the main thread could draw nothing: that is no state to go on in.
        throw DisplayError(
            OneLine(std::string("the display's context cannot be made current again: ") + SDL_GetError()));
    }
    if (!context) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<WorkerContext>(window, context);
}

WorkerContext::~WorkerContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
}

bool WorkerContext::MakeCurrent(std::string& error) {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context)) == 0) return true;
    error = OneLine(SDL_GetError());
    return false;
}

void WorkerContext::Release() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
}

Display* Display::Current() {
    return gCurrent;
}

glm::ivec2 Display::DrawableSize() const {
    glm::ivec2 size{0, 0};
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &size.x, &size.y);
    return size;
}

glm::ivec2 Display::WindowSize() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(static_cast<SDL_Window*>(_window), &size.x, &size.y);
    return size;
}

void Display::SetVsync(bool enabled) {
    _vsync = enabled;
    // Adaptive sync first; not every driver has it, and the offscreen one has neither (that is fine).
    if (enabled && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(enabled ? 1 : 0);
}

void Display::Resize(int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(_window), std::max(1, width), std::max(1, height));
}

void Display::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(_window), title.c_str());
}

void Display::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
    // An offscreen surface has nothing to swap, so the swap does not hand the frame to the driver: without a
    // flush the software rasteriser would gather frame after frame of draws, tens of megabytes of them, until
    // something else made it draw.
    if (_offscreen) glFlush();
    // Nothing else bounds how far the game runs ahead of the driver: the software rasteriser queues each frame handed
    // to it, in the memory its draws were sorted into, while its threads are busy, so that while other work shares
    // the processor, frame after frame piles up (the whole career's peak some 30 MB higher). The frame before this
    // one must be done first.
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (GLsync before = static_cast<GLsync>(_lastFrameDone)) {
        glClientWaitSync(before, 0, kFrameWaitNanoseconds);
        glDeleteSync(before);
    }
    _lastFrameDone = done;
}

int Screen::Width() {
    if (Display* d = Display::Current()) return d->DrawableSize().x;
    return gFallbackSize.x;
}

int Screen::Height() {
    if (Display* d = Display::Current()) return d->DrawableSize().y;
    return gFallbackSize.y;
}

void Screen::SetFallbackSize(int width, int height) {
    gFallbackSize = {width, height};
}

namespace {
bool gKeepAwake = false;
}

void Screen::SetKeepAwake(bool keepAwake) {
    gKeepAwake = keepAwake;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Screen::KeepAwake() {
    return gKeepAwake;
}

}  // namespace sv
