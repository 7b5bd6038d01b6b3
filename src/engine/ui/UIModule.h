#pragma once

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Engine.h"
#include "engine/ui/CanvasBatcher.h"

namespace sv {

class Camera;
class Canvas;
class Material;
class Mesh;
class RenderModule;
class RenderTexture;
class Shader;
class Texture;
class Texture2D;

/// Fits, lays out and draws the UI. In the layout phase every root canvas on screen is fitted to the screen (scaled
/// by its CanvasScaler) and its layouts rebuilt; in the drawing phase, after the cameras, the overlay canvases are
/// drawn in sorting order (their lists built first while the rasteriser draws the scene, and brought up to date as
/// they are drawn), camera canvases in their camera's overlay step and world canvases in every camera that
/// sees their layer. A canvas whose graphics did not change reuses its vertex buffer.
class UIModule : public EngineModule {
public:
    UIModule();
    ~UIModule() override;

    static UIModule* Current();

    /// Lays the UI out for a screen of this size instead of the display's (capturing pictures of other shapes).
    void SetScreenSizeOverride(std::optional<glm::ivec2> pixels) { _screenOverride = pixels; }
    glm::ivec2 ScreenSize() const;

    void Layout() override;
    void Render() override;
    void Shutdown() override;

    /// Fits and lays out every root canvas now (the layout phase does this each frame).
    void LayoutCanvases();
    /// Draws the overlay canvases (and camera canvases without a camera) into `target`, nullptr the screen.
    void DrawOverlays(RenderTexture* target);
    /// Draws one canvas now, with the view and projection already set; for custom passes. `inPixels`: the canvas'
    /// units map through `canvasToWorld` onto the target's pixels (an orthographic view of the target's size).
    void DrawCanvas(Canvas& canvas, const glm::mat4& canvasToWorld, bool inPixels = false);
    /// A picture drawn nowhere smaller than this many texels to a pixel samples its largest level alone.
    static constexpr float kTopLevelTexelsPerPixel = 1.6f;

    /// Screen-space root canvases of the loaded scenes, in drawing order (sorting order, then scene order).
    std::vector<Canvas*> OverlayCanvases() const;
    /// The draw list last built for a canvas, or nullptr; for tests and statistics.
    const UIDrawList* DrawListOf(const Canvas& canvas) const;
    /// Builds (or reuses) a canvas' draw list without drawing it. Nested canvases with their own sorting order are
    /// appended to `nested` when given.
    const UIDrawList& BuildDrawList(Canvas& canvas, std::vector<Canvas*>* nested = nullptr);
    /// The parts of `texture` (texture coordinates) that no canvas shows as its lists now stand: what opaque
    /// graphics hide of a covering picture of it, when that picture is the texture's only use in every list. Empty
    /// when any other graphic draws it. Builds (or reuses) the lists, as drawing them then does.
    std::vector<Rect> UnshownTexels(const Texture& texture);
    /// How many draw lists were rebuilt since the module started.
    std::uint64_t RebuildCount() const { return _rebuilds; }
    /// Canvases the last overlay pass left undrawn because an opaque picture above covered them.
    int HiddenCanvasCount() const { return _hiddenCanvases; }

private:
    struct CanvasCache {
        UIDrawList list;
        std::shared_ptr<Mesh> mesh;
        std::uint64_t uploadedSignature = 0;
        std::uint64_t lastUsedFrame = 0;
        /// The frame whose cameras found the list built (`UnshownTexels`), with the nested canvases it reported:
        /// the overlays then draw it as it was built, for the cameras must have seen what they draw.
        std::uint64_t builtForCamerasFrame = 0;
        std::vector<Canvas*> nested;
    };

    /// How a batch is drawn differently from what its material says.
    enum class StateChange { NoColor, NoBlend };
    struct StateVariantSlot {
        std::weak_ptr<Material> source;
        std::weak_ptr<Shader> shader;
        std::shared_ptr<Material> variant;
    };

    void EnsureHooks();
    /// The overlay canvases, nested ones after the canvas that reported them, each list built (or reused) for this
    /// frame, or taken as the cameras found it built (`ahead`: left so for the overlays to draw as built).
    std::vector<Canvas*> BuildOverlayLists(bool ahead);
    void DrawList(CanvasCache& cache, const glm::mat4& canvasToWorld, bool inPixels);
    /// For `RenderModule::WarmUp`: each material and texture that a graphic of the canvas may draw with, those
    /// switched off or not yet shown included, draws a stand-in triangle.
    void WarmUpGraphics(Canvas& canvas, const glm::mat4& canvasToWorld);
    /// The same material with one change of state: a mask drawn only into the stencil (no colour writes), or an
    /// opaque picture with a material of its own (no blending, which gives the same pixels at full alpha and which
    /// the rasteriser fills faster). Kept while its source lives and refreshed with its values at each draw.
    Material& StateVariant(const std::shared_ptr<Material>& source, StateChange change);
    void DrawCameraCanvases(Camera& camera);
    /// The material a batch draws with: its graphics' own, else the one for an opaque picture that covers its
    /// canvas, else the interface's default, which a graphic without a picture takes in its untextured variant.
    std::shared_ptr<Material> BatchMaterial(const std::shared_ptr<Material>& own, bool textured, bool opaque);
    /// What a graphic without a picture but with a material of its own samples: white, sampled as interface
    /// pictures are (clamped, trilinear, on power-of-two sides with their mips), so that the software rasteriser
    /// draws both with one generated program rather than one for each sampling.
    std::shared_ptr<Texture> PlainTexture();

    std::unordered_map<std::uint64_t, CanvasCache> _caches;  ///< By canvas object key.
    std::optional<glm::ivec2> _screenOverride;
    std::vector<std::uint64_t> _hookedCameras;
    int _overlayId = 0;
    int _aheadId = 0;  ///< `RenderModule::AddWhileSceneDraws`: the overlays' lists built while the scene draws.
    RenderModule* _overlayModule = nullptr;
    std::uint64_t _rebuilds = 0;
    int _hiddenCanvases = 0;
    std::shared_ptr<Material> _defaultMaterial;
    std::shared_ptr<Material> _untexturedMaterial;  ///< The default's UI_UNTEXTURED variant.
    std::shared_ptr<Material> _opaqueMaterial;      ///< For opaque pictures that cover their canvas.
    std::shared_ptr<Mesh> _warmUpMesh;              ///< One triangle with a canvas mesh's vertex streams.
    std::shared_ptr<Texture2D> _plainTexture;       ///< See PlainTexture.
    std::map<std::pair<const Material*, StateChange>, StateVariantSlot> _variants;
};

}  // namespace sv
