#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Display.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Engine.h"

namespace sv {

class Camera;

/// Draws every enabled camera of the loaded scenes in order in the frame's camera phase, then the overlays,
/// then presents. Owns the display. Works headless with the offscreen video driver.
class RenderModule : public EngineModule {
public:
    explicit RenderModule(const DisplaySettings& settings = {});
    /// Draws into a display that the caller keeps (tests share one).
    explicit RenderModule(Display& display);
    ~RenderModule() override;

    Display& GetDisplay() { return *_display; }

    void Render() override;
    void Shutdown() override;

    /// The cameras and overlays, without presenting (a test reads the back buffer afterwards).
    void RenderCameras();
    void Present();
    /// Presenting can be switched off for capture runs.
    bool presentEnabled = true;

    /// Reads the back buffer as drawn so far this frame (read before Present: a swap may leave it undefined).
    Bitmap ReadBackBuffer();
    /// Saves the next presented frame's picture, taken just before the swap.
    void RequestScreenshot(std::filesystem::path path);

    /// Something drawn over all cameras (screen-space interface), lower order first. Returns an id for removal.
    int AddOverlay(std::function<void()> draw, int order = 0);
    void RemoveOverlay(int id);

private:
    struct Overlay {
        int id;
        int order;
        std::function<void()> draw;
    };

    void FitScreenStandIn();

    std::unique_ptr<Display> _ownedDisplay;
    /// An offscreen window keeps the surface it was made with; after a resize the screen is drawn into this
    /// framebuffer of the drawable's size instead.
    struct ScreenStandIn {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        glm::ivec2 size{0};
        std::uint32_t generation = 0;
    } _standIn;
    glm::ivec2 _surfaceSize{0};
    Display* _display = nullptr;
    std::vector<Overlay> _overlays;
    std::vector<Camera*> _cameras;  ///< This frame's, kept to spare an allocation a frame.
    std::vector<ObjectId> _cameraIds;
    std::vector<std::filesystem::path> _screenshots;
    int _nextOverlay = 1;
};

}  // namespace sv
