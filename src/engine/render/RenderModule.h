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
class DrawCodePrefill;
class Renderer;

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
    /// Compiles what the scenes can draw (`Shader::WarmUp`), then has every enabled camera and overlay make each
    /// draw it can reach once, into its real targets with its real materials and states but one pixel of each
    /// target (`RenderPipeline::SetWarmingUp`): the software rasteriser generates code per program and draw state
    /// on a state's first draw, which would hold that frame for tens of milliseconds. The cameras also reach the
    /// renderers that the scenes hold but do not show yet (disabled, or on inactive objects: the templates copies
    /// are made from, what is switched on later), so that showing one later generates no code. Meant for the end of
    /// a scene's load, after its first frame, while the loading screen shows; the targets keep their pictures but
    /// for that one pixel, and the next frame draws them anew. Returns the programs compiled.
    int WarmUp();
    /// On a first start (`DrawCodePrefill::Wanted`), for a scene's load, when its scenes have loaded: the next drawn
    /// frame, before its cameras draw (the scenes have started by then), finds the draws that `WarmUp` will make,
    /// without making them, and has the driver generate their code on several threads at once into its cache, where
    /// the frame's own draws and those of `WarmUp` then find it. Changes nothing that is drawn; without a context for
    /// a thread the load goes on as it would have.
    void PrefillDrawCode();
    /// Has `draw` made once, at the drawing step of the frame (before its cameras), while `owner` lives: for a
    /// picture that a component takes once and the cameras then show. A first start's prefill at that frame
    /// (`PrefillDrawCode`) records the draws of `draw` with its walk's, so that their code too is generated on its
    /// threads; `draw` is then made after them, and finds that code.
    void DrawBeforeCameras(const Object& owner, std::function<void()> draw);
    void Present();
    /// Presenting can be switched off for capture runs.
    bool presentEnabled = true;
    /// Draws one frame in this many (at least 1), and always a frame whose picture was asked for: runs that only
    /// need the game's behaviour and a few pictures (journeys) spend most of their time on the software
    /// rasteriser otherwise. Particles still advance by the whole time between drawn frames.
    int drawInterval = 1;

    /// Reads the back buffer as drawn so far this frame (read before Present: a swap may leave it undefined).
    Bitmap ReadBackBuffer();
    /// Saves the next presented frame's picture, taken just before the swap.
    void RequestScreenshot(std::filesystem::path path);

    /// Something drawn over all cameras (screen-space interface), lower order first. Returns an id for removal.
    int AddOverlay(std::function<void()> draw, int order = 0);
    void RemoveOverlay(int id);
    /// Main-thread work of a drawn frame that needs none of its pixels (the interface's draw lists), done while the
    /// rasteriser's threads draw the scene rather than after the frame has waited for them: called in the order
    /// added, once a frame, before the image steps of the first camera that has some (the first reads its picture,
    /// a wait; `RenderPipeline::onBeforeImageSteps`), else after the cameras, and always before the overlays. Not
    /// called in a warm-up. Returns an id for removal.
    int AddWhileSceneDraws(std::function<void()> work);
    void RemoveWhileSceneDraws(int id);

private:
    struct Overlay {
        int id;
        int order;
        std::function<void()> draw;
    };
    struct Work {
        int id;
        std::function<void()> run;
    };

    void RunWhileSceneDraws();

    void FitScreenStandIn();
    /// The cameras and overlays; particles advance by the given time.
    void DrawCameras(float seconds, float unscaledSeconds);
    void DrawCamerasAndOverlays();
    /// Whether `camera` draws after this frame's overlays: it draws for the next frame and the frame just before
    /// left in its target a picture of every part that this one shows.
    bool DrawsAfterOverlays(const Camera& camera) const;
    /// Makes the draws asked for by `DrawBeforeCameras` of owners that still live; `keep` leaves them asked for.
    void MakeDrawsBeforeCameras(bool keep);
    /// The renderers of the loaded scenes that are not registered for drawing: disabled, or on inactive objects.
    static std::vector<Renderer*> HiddenRenderers();
    /// The walk of `WarmUp` with its draws recorded, then those not made before made on the prefill's threads,
    /// waited for. Returns the draws made.
    int RecordAndPrefill();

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
    std::vector<Work> _whileSceneDraws;
    std::vector<Camera*> _cameras;  ///< This frame's, kept to spare an allocation a frame.
    std::vector<ObjectId> _cameraIds;
    std::vector<ObjectId> _nextFrameCameraIds;  ///< This frame's cameras drawn after the overlays.
    /// A picture that a camera drawing for the next frame left in its target, and the parts it drew.
    struct NextFramePicture {
        ObjectId camera;
        ObjectId target;
        std::uint64_t frame = 0;  ///< `Time::FrameCount` of the frame that drew it.
        glm::vec4 scissorRect{0.0f};
        std::vector<glm::vec4> undrawnRects;
    };
    std::vector<NextFramePicture> _nextFramePictures;
    bool _prefillAtNextDraw = false;
    std::unique_ptr<DrawCodePrefill> _prefill;  ///< What `PrefillDrawCode` has had made, made on first use.
    struct DrawBefore {
        ObjectId owner;
        std::function<void()> draw;
    };
    std::vector<DrawBefore> _drawsBeforeCameras;
    std::vector<std::filesystem::path> _screenshots;
    int _nextOverlay = 1;
    int _framesSinceDrawn = 0;
    float _undrawnSeconds = 0.0f;          ///< Scaled time of the frames skipped since the last drawn one.
    float _undrawnUnscaledSeconds = 0.0f;  ///< The same, unscaled.
};

}  // namespace sv
