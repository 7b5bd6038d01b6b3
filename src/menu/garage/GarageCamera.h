#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace sv {

class Camera;
class Material;
class MenuBackgroundCamera;
class RenderTexture;
class RenderTextureDepth;
class Shader;
class Texture;
class Transform;

/// The orbit camera of the garage viewer. It circles a pivot (its parent) placed on the car, renders into its own
/// textures instead of the screen and, with post-processing on, adds a depth-of-field blur, an exposure and a
/// vignette. The depth of field reads the colour pass's own depth buffer, so the showroom is drawn once a frame, and
/// it is applied as the screens' raw image draws the picture (`GetPictureMaterial`): the finished picture goes straight
/// into the frame rather than through a full-screen texture of its own.
class GarageCamera : public Component {
public:
    enum class Location : int { Garage = 0, Shop = 1, PendingPrize = 2 };
    enum class OffsetXType : int { None = 0, Right = 1, Left = 2 };
    enum class LookAtOffsetType : int { Normal = 0, CarSelector = 1, Shop = 2 };
    /// Divisor of the screen size for the textures.
    enum class DownsamplingRatio : int { None = 1, X2 = 2, X4 = 4, X8 = 8 };

    static constexpr float kAutoRotateDegreesPerSecond = 10.0f;
    static constexpr float kOffsetXUnitsPerSecond = 10.0f;
    static constexpr float kBlurRadiusScale = 0.5f / 2048.0f;  ///< Blur radius per texture pixel of width.
    static constexpr float kBlurTextureScale = 0.25f;          ///< The blur's texture size to the colour's.
    /// Taps either side of the blur's centre, and their spacing in blur radii (PostProBlur).
    static constexpr float kBlurTapsEachSide = 4.0f;
    static constexpr float kBlurTapSpacing = 4.0f;
    /// The most taps the pass across takes, as a multiple of the nine-tap blur's.
    static constexpr float kBlurAcrossMaxTapsFactor = 2.0f;
    /// The vignette's power that the composite draws as its own curve, without a power at each pixel.
    static constexpr float kVignetteShaderPower = 10.0f;

    Ref<Transform> carPreview;  ///< The point the camera orbits.
    /// The menu's background camera; while it is frozen (a window blurs it) the orbit stands still. May be empty.
    Ref<MenuBackgroundCamera> backgroundCamera;
    Location location = Location::Garage;
    bool preventUpdating = false;  ///< The cinematics place the camera themselves.
    bool rotateAutoEnabled = false;
    float minCameraDistance = 4.0f;
    float maxCameraDistance = 16.0f;  ///< Room for the framing of a narrow picture.
    float minCameraHeight = 2.0f;
    float maxCameraHeight = 6.0f;
    float offsetXRight = 1.75f;  ///< Units the camera slides sideways for the right framing.
    float offsetXLeft = -1.75f;
    OffsetXType offsetXType = OffsetXType::None;
    glm::vec3 lookAtOffsetNormal{0.0f, 0.5f, 0.0f};
    glm::vec3 lookAtOffsetCarSelector{0.0f, -0.2f, 0.0f};
    glm::vec3 lookAtOffsetShop{0.0f, 0.5f, 0.0f};
    LookAtOffsetType lookAtOffsetType = LookAtOffsetType::Normal;
    /// Factor on the tangent of half the vertical field of view while the camera serves the garage's panels: above 1
    /// it takes in more around the car (a narrow screen shows less across at the same field of view).
    float fieldOfViewScale = 1.0f;
    DownsamplingRatio qualityTextureDownsampling = DownsamplingRatio::None;
    int qualityAntialiasing = 1;  ///< Samples of the colour texture.
    bool enablePostpro = true;    ///< Replaced by the quality level before the first frame.
    float exposure = 1.0f;
    float blurRadius = 0.005f;
    float nearFocusRange = 5.0f;                 ///< Units in front of the focus that stay sharp.
    float farFocusRange = 10.0f;                 ///< Units behind it.
    float vignettePower = kVignetteShaderPower;  ///< Higher keeps more of the middle untouched.
    float vignetteThreshold = 0.2f;
    std::shared_ptr<Shader> shaderPostPro;
    std::shared_ptr<Shader> shaderBlurH;
    std::shared_ptr<Shader> shaderBlurV;

    GarageCamera() = default;
    GarageCamera(const GarageCamera& other);
    ~GarageCamera() override;

    Camera* cameraColor() const;

    /// Releases and makes again the textures and the materials.
    void UpdateResources();
    void ReleaseRenderTextures();
    glm::vec2 GetScreenSize() const;
    glm::vec2 GetTextureColorSize() const;
    /// The blurred copy is smooth over tens of pixels: a quarter of the colour texture's size holds it unchanged.
    glm::vec2 GetTextureBlurSize() const { return GetTextureColorSize() * kBlurTextureScale; }
    /// The colour texture the picture is drawn from; null before set-up.
    std::shared_ptr<RenderTexture> GetRenderTextureOutput() const { return _rtColor; }
    /// The material that draws the colour texture with the post-processing, for a raw image; null when
    /// post-processing is off (the colour texture is the picture).
    std::shared_ptr<Material> GetPictureMaterial() const;
    /// Every texture made and not yet released.
    const std::vector<std::shared_ptr<RenderTexture>>& AllRenderTextures() const { return _allRts; }

    /// Leaves undrawn the bottom `share` of the picture's height, which opaque interface hides (the banner's strip),
    /// but for the rows the depth of field's blur reaches up from; 0 draws it all. The pictures leave those rows
    /// out of their own quads, and the blur's two passes the rows of their copies that nothing shown reads.
    void SetHiddenBelow(float share);
    /// Tells the camera whether the pictures that show its texture this frame show it at one texel a pixel, each
    /// pixel's centre on a texel's, which lets the depth of field's composite read the colour point-sampled.
    void SetShownTexelAPixel(bool texelAPixel);
    /// How far the depth of field's blur reaches, in shares of the picture's height.
    float BlurReach() const;
    /// How far a shown pixel of the picture reads the colour texture around it, in shares of its width and height:
    /// the depth of field's blur and the bilinear reads.
    glm::vec2 ReadReach() const;

    /// The picture is drawn for the next frame to show (`Camera::drawsForNextFrame`): the showroom turns slowly and
    /// a frame's lag goes unseen. After a cut (another car shown, or the camera jumping further than
    /// `kCutDistance` in a frame) the next frame shows it as it then stands instead of the picture from before.
    void ShowNextFrameAtOnce() { _atOnce = true; }
    static constexpr float kCutDistance = 1.0f;  ///< World units the camera moves in a frame that make a cut.

    /// Gives the composite's `material` the vignette of `power` and `threshold` (what the far corners keep, 0 .. 1).
    static void SetVignette(Material& material, float power, float threshold);

    void RotateCamera(float degrees) { _rotateDegrees += degrees; }
    void SetCameraRotation(float degrees) { _rotateDegrees = degrees; }
    void AddCameraHeight(float height) { SetCameraHeight(_rotateHeight + height); }
    void SetCameraHeight(float height);
    void AnimateCameraHeight(float targetHeight, float duration);
    void AddCameraDistance(float distance) { SetCameraDistance(_rotateDistance + distance); }
    void SetCameraDistance(float distance);
    void AnimateCameraDistance(float targetDistance, float duration);
    /// The animation routines behind the two above, without their zero-duration test.
    Routine AnimateHeightRoutine(float targetHeight, float duration);
    Routine AnimateDistanceRoutine(float targetDistance, float duration);

    float rotateDegrees() const { return _rotateDegrees; }
    float rotateHeight() const { return _rotateHeight; }
    float rotateDistance() const { return _rotateDistance; }
    float currentOffsetX() const { return _currentOffsetX; }

    /// One frame's placement (algorithm of the orbit); public so that tests can drive it.
    void PlaceCamera(float deltaTime);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// Sets what the frame's picture leaves out (what the interface hides) and how the composite reads it.
    void OnFrameBegins(Camera& camera);
    void OnColorRendered(Camera& camera);

    Ref<Camera> _cameraColor;
    std::shared_ptr<RenderTexture> _rtColor;
    std::shared_ptr<RenderTextureDepth> _rtDepth;  ///< The colour texture's depth buffer, with post-processing on.
    std::shared_ptr<RenderTexture> _rtBlurPing;
    std::shared_ptr<RenderTexture> _rtBlurPong;
    std::vector<std::shared_ptr<RenderTexture>> _allRts;
    std::shared_ptr<Material> _materialBlurH;
    std::shared_ptr<Material> _materialBlurV;
    std::shared_ptr<Material> _materialPostPro;
    float _rotateDistance = 7.0f;
    float _rotateHeight = 2.5f;
    float _rotateDegrees = 0.0f;
    float _currentOffsetX = 0.0f;
    float _baseFieldOfView = 0.0f;  ///< Degrees: the colour camera's own, found when the camera was created.
    glm::ivec2 _builtForScreen{0};
    float _hiddenBelow = 0.0f;       ///< The share of the picture's height last given to SetHiddenBelow.
    bool _shownTexelAPixel = false;  ///< As last given to SetShownTexelAPixel, in `_shownTexelAPixelFrame`.
    std::uint64_t _shownTexelAPixelFrame = ~0ull;
    bool _pointSampled = false;          ///< Whether this frame's composite reads the colour point-sampled.
    bool _atOnce = true;                 ///< The next frame draws its picture in its place (`ShowNextFrameAtOnce`).
    glm::vec3 _lastFramePosition{0.0f};  ///< The camera's position as the frame before began.
};

}  // namespace sv
