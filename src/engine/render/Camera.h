#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace sv {

class RenderTexture;
class Shader;

enum class CameraClearFlags : std::uint8_t {
    Skybox,      ///< The scene's sky where nothing else is drawn; depth cleared.
    SolidColor,  ///< backgroundColor and depth cleared.
    Depth,       ///< Only depth cleared: draws over what earlier cameras drew.
    Nothing,
};

/// Draws the scene's renderers on its layers from its transform's pose (looking along +z).
///
/// Order: cameras draw by `depth`, then by creation. Per camera: onPreRender (it may change the target), the
/// scene, onPostRender, then the image steps in the order added. Each step that reads the picture gets the picture
/// so far and where to put its result (the last one gets the camera's real destination; nullptr is the screen); one
/// drawn over the picture gets where the picture lies.
class Camera : public Component {
public:
    static constexpr int kLayerCount = 32;

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    float depth = 0.0f;               ///< Lower draws first.
    std::uint32_t cullingMask = ~0u;  ///< Bit per layer.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Per layer: things farther than this (world units to their bounds) are not drawn; 0 uses the far plane.
    std::array<float, kLayerCount> layerCullDistances{};
    /// Things wholly farther than this (world units to their bounds) are filtered without anisotropy; 0 sets no
    /// limit. Given for a view of 1000 pixels per radian and scaled with the square root of the view's own, since
    /// a surface's texture footprint under one pixel grows with the square of its distance over those. Where one
    /// pixel spans many repeats of a texture, anisotropy adds nothing to the picture, and the software rasteriser's
    /// anisotropic filter then takes time that grows with the square of that span (a road running to the horizon
    /// could hold a frame for minutes).
    float anisotropyDistance = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< Half the view height, world units.
    float fieldOfView = 60.0f;      ///< Vertical, degrees.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Normalised viewport: x, y, width, height within the target; origin bottom left.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// The part of the viewport that is drawn: x, y, width, height, 0..1 within it. The clear still covers the whole
    /// viewport; nothing is drawn outside. Unlike `rect` it leaves the projection as it is: for a picture that opaque
    /// interface partly hides.
    glm::vec4 scissorRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Parts of the viewport (x, y, width, height, 0..1 within it; whole pixels inward) whose pixels nothing shows,
    /// as where opaque interface hides the camera's picture: the clear takes them at the nearest depth, so that the
    /// rasteriser shades nothing drawn there. What they hold afterwards is unspecified.
    std::vector<glm::vec4> undrawnRects;
    /// Draw into this instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Draws its target's picture for the next frame to show, after this frame's other cameras and overlays: what
    /// shows the picture shows it a frame late, and the camera's draws are submitted while the rasteriser draws
    /// this frame's screen rather than before it. Where its target holds no picture of the frame just before (its
    /// first frame, a new target, a frame not drawn) or that picture left out a part that this frame draws (its
    /// `scissorRect` and `undrawnRects` as `onBeginFrame` leaves them), it draws in its place instead, so that
    /// nothing shows a stale or empty picture. Only for a camera with a target texture, which it may hold from its
    /// `onBeginFrame` to its draw alone.
    bool drawsForNextFrame = false;
    bool allowMSAA = true;
    /// 0 takes the aspect ratio from the viewport in pixels.
    float aspectOverride = 0.0f;

    /// Raised for each enabled camera as a drawn frame's drawing begins, before any camera draws: where the parts
    /// of the picture that the frame shows are set (`scissorRect`, `undrawnRects`).
    Event<Camera&> onBeginFrame;
    Event<Camera&> onPreRender;
    Event<Camera&> onPostRender;
    /// After the transparent queue and before the image steps (interface drawn in the camera's space).
    Event<Camera&> onRenderOverlay;

    using ImageStep = std::function<void(RenderTexture& source, RenderTexture* destination)>;
    /// A step that draws over the picture where it lies (a darkening blended onto it) rather than reading it:
    /// handed the target that holds the picture then (nullptr: the screen, where a blit covers the camera's rect).
    using OverPictureStep = std::function<void(RenderTexture* target)>;
    /// Adds an image step owned by `owner`; it runs while the owner lives (and, for a component, is enabled).
    void AddImageStep(const Object& owner, ImageStep step);
    /// Adds a step drawn over the picture, under the same rules. While no live step reads the picture, the camera
    /// draws straight to its target, with no texture between, and these steps draw over it there; otherwise each
    /// draws over the picture as the steps before it left it.
    void AddImageStepOverPicture(const Object& owner, OverPictureStep step);
    void RemoveImageSteps(const Object& owner);
    bool HasImageSteps() const;
    /// Whether a live step reads the picture, which the camera then draws into a texture.
    bool HasImageStepsReadingPicture() const;

    /// Draws every renderer with `shader`; with a tag, only those whose shader has the same value of that tag.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& ReplacementShader() const { return _replacement; }
    const std::string& ReplacementTag() const { return _replacementTag; }

    /// Copies every setting of another camera (not its callbacks, image steps or enabled state).
    void CopyFrom(const Camera& other);

    /// Draws now, whether enabled or not ("render on request"). Needs a display.
    void Render();

    // Geometry. Screen points are pixels of the target (origin bottom left) with z the distance in front of the
    // camera in world units; viewport points are 0..1 within the camera's rectangle.
    glm::ivec4 PixelRect() const;
    int PixelWidth() const { return PixelRect().z; }
    int PixelHeight() const { return PixelRect().w; }
    float Aspect() const;
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    FrustumPlanes GetFrustumPlanes() const;
    /// The pose and matrices for drawing into a target of `pixels`.
    CameraView MakeView() const;

    /// The first enabled camera on an object tagged "MainCamera", else nullptr.
    static Camera* Main();
    /// Enabled cameras on active objects, in drawing order.
    static std::vector<Camera*> AllCameras();
    /// The same into a list the caller keeps (no allocation once it has grown).
    static void CollectCameras(std::vector<Camera*>& out);

    struct ImageStepEntry {
        ObjectId owner;
        ImageStep step;  ///< A step that reads the picture; empty for one drawn over it.
        OverPictureStep overPicture;
    };
    /// Used by the drawing code: steps by index (a step may add or remove steps while running).
    std::size_t ImageStepCount() const { return _imageSteps.size(); }
    /// Runs step `index` when its owner is alive and enabled; false when it was skipped. A step drawn over the
    /// picture draws over `destination`, where the picture then lies, and leaves `source` alone.
    bool RunImageStep(std::size_t index, RenderTexture* source, RenderTexture* destination);
    bool IsImageStepLive(std::size_t index) const;
    bool ImageStepReadsPicture(std::size_t index) const;
    std::uint64_t Sequence() const { return _sequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    std::vector<ImageStepEntry> _imageSteps;
    std::shared_ptr<Shader> _replacement;
    std::string _replacementTag;
    std::uint64_t _sequence = 0;
    bool _registered = false;
};

}  // namespace sv
