#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"

namespace sv {

class Camera;
class Material;
class RenderTexture;
class Shader;
class Texture;
class Transform;

/// The race camera's image effects. The scene is drawn into a colour texture at a fraction of the screen and put
/// on the screen by one composite pass that adds depth of field, a vignette, a colour multiply, rain drops on the
/// lens and a sun flare, after optional passes for accumulated motion blur, a radial speed blur and a frozen,
/// blurred background behind the results. With only the vignette and the colour multiply on, at a scale of 1 and
/// without multisampling, the scene is drawn straight to the screen and a pass blends the two onto it instead. A
/// controller lowers the render scale while the frame rate stays low and keeps it across races. Everything is switched
/// through the public fields by the camera states, the car's boost, the weather and the results screens.
///
/// Through the colour texture the scene is drawn for the next frame (`Camera::drawsForNextFrame`): the passes, drawn
/// before the interface, show the picture the frame before drew, with what that frame's view gave them (the flare's
/// sun, the speed blur's vanishing point, the focus, the motion blur's direction), while the main thread submits
/// this frame's scene after the interface. What is placed over the picture takes the view that drew it
/// (`ShownWorldToScreenPoint`). A cut draws in its place: one asked for (`ShowNextFrameAtOnce`), the camera jumping
/// or turning sharply, the frozen background coming or going, the depth of field or the motion blur switched.
class CameraPostProcess : public Component {
public:
    bool enableDynamicResolution = true;
    float resolutionScale = 1.0f;  ///< Of the screen; replaced when the component starts.
    int antialiasing = 1;          ///< Multisample count of the colour texture.

    bool enableDOF = false;
    float dofBlurRadius = 0.005f;
    float dofFocusDistance = 50.0f;  ///< Units, when no focus object is set.
    Ref<Transform> dofAutoFocus;
    float dofNearFocusRange = 5.0f;  ///< Units.
    float dofFarFocusRange = 10.0f;
    float dofExposure = 1.0f;

    bool enableVignette = false;
    float vignettePower = 10.0f;
    float vignetteThreshold = 0.2f;

    bool enableRaindrops = false;

    bool enableLensFlare = false;
    glm::vec3 lensFlareSunPosition{808.0f, 368.0f, 2906.0f};  ///< World position of the sun.
    float lensFlareSunSize = 0.05f;                           ///< Sun radius, a fraction of the screen.

    bool enableColorMult = false;
    glm::vec4 colorMult{1.0f};

    bool enableMotionBlur = false;
    float motionBlurAmount = 0.8f;  ///< Share of the previous frames kept.
    float motionBlurContrast = 0.4f;
    float motionBlurBrightness = 0.1f;

    bool enableRadialBlur = false;
    float radialBlurStep = 0.01f;
    float radialBlurMinDistance = 0.0f;
    float radialBlurMaxDistance = 1.0f;
    float radialBlurVerticalFactor = 1.0f;
    glm::vec2 radialBlurCenterScreenCoords{0.5f, 0.35f};
    glm::vec2 radialBlurVanishingPointScreenCoords{0.5f, 0.65f};

    bool enableBackgroundBlur = false;
    float backgroundBlurRadius = 0.01f;

    std::shared_ptr<Shader> shaderDepth;
    std::shared_ptr<Shader> shaderPostPro;
    std::shared_ptr<Shader> shaderBlurH;
    std::shared_ptr<Shader> shaderBlurV;
    std::shared_ptr<Shader> shaderMotionBlur;
    std::shared_ptr<Shader> shaderRadialBlur;
    std::shared_ptr<Shader> shaderVignetteBlend;

    // Tuning of the controller and of the flare.
    static constexpr float kDefaultScale = 0.8f;
    static constexpr float kMinScale = 0.7f;
    static constexpr float kMaxScale = 1.0f;
    static constexpr float kScaleStep = 0.1f;
    static constexpr float kLowFps = 22.0f;
    static constexpr float kHighFps = 28.0f;
    static constexpr float kSustainSeconds = 2.0f;  ///< How long a rate must last before the scale moves.
    static constexpr float kWarmUpSeconds = 2.0f;   ///< The controller waits this long after the start.
    static constexpr float kFpsSmoothing = 0.1f;
    static constexpr float kFlareFadePerSecond = 2.0f;
    static constexpr float kColorMultPerSecond = 3.0f;

    // Shader contract.
    static constexpr const char* kDofKeyword = "POSTPRO_DOF_ENABLED";
    static constexpr const char* kRadialBlurKeyword = "POSTPRO_RADIAL_BLUR_ENABLED";
    static constexpr const char* kRaindropsKeyword = "POSTPRO_RAINDROPS_ENABLED";
    static constexpr const char* kLensFlareKeyword = "POSTPRO_LENSFLARE_ENABLED";

    CameraPostProcess();
    CameraPostProcess(const CameraPostProcess& other);
    ~CameraPostProcess() override;

    /// Makes, keeps or frees the cameras, materials and textures for the current switches and a screen of
    /// `screen` pixels (the frame's resource step calls it with the real screen).
    void BuildResources(glm::ivec2 screen);
    bool IsPostProRequired() const { return _isPostProRequired; }
    /// Whether the scene goes straight to the screen, with the vignette and the colour multiply blended onto it.
    bool DrawsOverPicture() const { return _drawsOverPicture; }
    /// Whether the scene goes into the colour texture, which the passes show before the interface.
    bool DrawsThroughTexture() const;
    float lensFlareIntensity() const { return _lensFlareIntensity; }
    glm::vec3 sunNormalizedPosition() const { return _sunNormalizedPosition; }
    float currentColorMult() const { return _currentColorMult; }
    bool didDownsizeResolution() const { return _didDownsizeResolution; }
    bool isBackgroundBlurRendered() const { return _backgroundBlurRendered; }

    // The working textures, for tests and tools; empty (or released) while their effect is off.
    const std::shared_ptr<RenderTexture>& colorTexture() const { return _rtColor; }
    const std::shared_ptr<RenderTexture>& depthTexture() const { return _rtDepth; }
    const std::shared_ptr<RenderTexture>& blurPingTexture() const { return _rtBlurPing; }
    const std::shared_ptr<RenderTexture>& blurPongTexture() const { return _rtBlurPong; }
    const std::shared_ptr<RenderTexture>& accumTexture() const { return _rtAccum; }
    const std::shared_ptr<RenderTexture>& radialBlurTexture() const { return _rtRadialBlur; }
    Camera* depthCamera() const;

    /// The share of nine rays from the camera to the sun and around it that nothing blocks (the flare's target).
    float SunVisibility() const;

    /// The frame after this one draws its picture in its place, not the one drawn for it: for a cut, so that no
    /// frame shows the view from before it.
    void ShowNextFrameAtOnce() { _atOnce = true; }
    /// Whether this frame shows the picture the frame before drew rather than its own; known from the camera's late
    /// update on.
    bool ShowsPictureOfFrameBefore() const;
    /// Where `world` lies in the camera's viewport (0..1, origin bottom left; z its distance ahead) in the picture
    /// this frame shows, placed by the view that drew it.
    glm::vec3 ShownWorldToViewportPoint(glm::vec3 world) const;

    // A camera that jumps this far (units) from where its motion was taking it, or turns this far (degrees) in a
    // frame, has cut: its picture is drawn in its place.
    static constexpr float kCutDistance = 1.0f;
    static constexpr float kCutDegrees = 20.0f;
    /// The passes' place among the overlays: before the interface's.
    static constexpr int kShowingOverlayOrder = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateDynamicResolution(float dt);
    void UpdateLensFlare(float dt);
    void OnFrameBegins(Camera& camera);
    void PreRender(Camera& camera);
    void PostRender(Camera& camera);
    /// Decides, once the camera has moved this frame, whether it draws its picture in its place.
    void ChooseWhereSceneDraws(Camera& camera);
    /// Sets the passes for the picture being drawn: what they take from its view and its frame.
    void PreparePasses(Camera& camera);
    /// Before the interface: the passes over the colour texture's picture, onto the screen.
    void ShowPicture();
    void ImageStep(RenderTexture& source, RenderTexture* destination);
    /// The vignette and the colour multiply blended onto the picture on `target` (nullptr: the screen).
    void DrawOverPicture(RenderTexture* target);
    /// The composite's colour multiply as it stands this frame.
    glm::vec4 ColorMultiplier() const;
    /// The ping-pong blur; a `frozen` one (drawn once, under a screen that stays) takes as many taps as its reach
    /// needs to look smooth, where each frame's takes nine.
    void BlurInto(RenderTexture& source, float radius, RenderTexture& ping, RenderTexture& pong, bool frozen);
    void MotionBlur(RenderTexture& source);
    /// The speed blur's settings, for the picture being drawn.
    void SetRadialBlurValues();
    /// The speed blur in two passes: taps close together into `fine`, then taps of it spread over the smear.
    void RadialBlur(RenderTexture& source, RenderTexture& fine, RenderTexture& destination);
    /// The composite's settings, for the picture being drawn; `withRadialBlur` when the speed blur draws over it.
    void SetCompositeValues(const Camera& camera, bool withRadialBlur);
    /// The last pass.
    void Composite(RenderTexture& source, RenderTexture* destination);
    /// Whether the composite reads `image` at one texel a pixel of `destination` (nullptr: the camera's rect on the
    /// screen), each pixel's coordinates on a texel's centre.
    bool ReadsTexelAPixel(const Texture& image, const RenderTexture* destination) const;
    /// For `RenderModule::WarmUp`: the passes a race can switch on, drawn once into textures made as their own
    /// are, and the composite in each keyword set it may use; nothing the next frame draws changes.
    void WarmUpPasses(RenderTexture& source, RenderTexture* destination);
    /// The frozen background's blur to `destination`, drawn through `_materialFrozen` where there is one, else copied.
    void DrawFrozenBackground(const std::shared_ptr<RenderTexture>& blurred, RenderTexture* destination);
    void DeclareCompositeVariants();
    void DestroyTextures();
    /// Whether the composite would only darken each pixel by the vignette and the colour multiply, which a pass
    /// blended onto the picture where the camera drew it does alike.
    bool OnlyDarkens() const;
    enum class StepKind : std::uint8_t { None, ReadsPicture, OverPicture };
    void RegisterImageStep(StepKind kind);
    void RemoveShowing();
    /// The switches that change what a picture holds or what the passes keep between pictures.
    int PictureKey() const;

    /// What the passes take from the frame that drew the picture in the colour texture.
    struct Picture {
        std::uint64_t frame = 0;  ///< `Time::FrameCount` as it was drawn; 0 for none.
        ObjectId target;          ///< The colour texture it was drawn into.
        CameraView view;
        std::uint64_t serial = 0;  ///< Counts the pictures drawn.
        bool radialBlur = false;   ///< Whether the speed blur's passes draw over it.
        glm::vec2 motionPoint{0.5f};
        glm::vec2 motionDirection{0.0f, 1.0f};
    };
    Picture _picture;
    std::uint64_t _accumulated = 0;  ///< The serial of the picture the motion blur last took in.
    bool _atOnce = true;
    bool _showsPictureBefore = false;
    int _pictureKey = -1;
    glm::vec3 _lastPosition{0.0f};
    std::optional<glm::vec3> _lastStep;  ///< The camera's last move; none after a cut.
    glm::vec3 _lastForward{0.0f, 0.0f, 1.0f};
    int _showingId = 0;  ///< The render module's overlay that shows the picture; 0 for none.

    Ref<Camera> _cameraColor;
    Ref<Camera> _cameraDepth;
    std::shared_ptr<RenderTexture> _rtColor;
    std::shared_ptr<RenderTexture> _rtDepth;
    std::shared_ptr<RenderTexture> _rtBlurPing;
    std::shared_ptr<RenderTexture> _rtBlurPong;
    std::shared_ptr<RenderTexture> _rtAccum;
    std::shared_ptr<RenderTexture> _rtRadialBlurFine;
    std::shared_ptr<RenderTexture> _rtRadialBlur;
    std::shared_ptr<Material> _materialBlurH;
    std::shared_ptr<Material> _materialBlurV;
    std::shared_ptr<Material> _materialMotionBlur;
    std::shared_ptr<Material> _materialRadialBlurFine;
    std::shared_ptr<Material> _materialRadialBlur;
    std::shared_ptr<Material> _materialPostPro;
    /// The composite without its effects (a colour multiply of one, no vignette), which draws the frozen background
    /// with the same pixels as a copy and the code of the composite's own variant without effects; only while that
    /// variant is among those the composite warms, that is with neither rain drops nor the flare.
    std::shared_ptr<Material> _materialFrozen;
    /// The vignette and the colour multiply blended onto the picture; made while no rain drops and no flare, which
    /// need the composite, are on.
    std::shared_ptr<Material> _materialVignetteBlend;
    glm::ivec2 _colorSize{0};  ///< The colour texture's pixels at the present scale, made or not.
    bool _isPostProRequired = false;
    bool _drawsOverPicture = false;
    bool _blitRtAccum = false;
    float _dofCurrentFocusNormalized = 0.0f;
    bool _backgroundBlurRendered = false;
    std::uint32_t _backgroundBlurRestoreMask = 0;
    bool _didDownsizeResolution = false;
    float _fpsDeltaTime = 0.0f;
    float _elapsedSinceStart = 0.0f;
    float _dynamicResolutionDownsizeElapsed = 0.0f;
    float _dynamicResolutionUpsizeElapsed = 0.0f;
    float _lensFlareIntensity = 0.0f;
    glm::vec3 _sunNormalizedPosition{0.0f};
    float _currentColorMult = 0.0f;
    StepKind _stepRegistered = StepKind::None;
    bool _callbacksBound = false;
    int _compositeVariantsKey = -1;  ///< What the composite's declared keyword sets were made for.
    std::vector<std::vector<std::string>> _compositeVariants;  ///< Those sets.
};

/// Draws a camera into a texture at a fixed share of the screen and copies it to the screen.
class CameraDynamicResolution : public Component {
public:
    float scale = 0.5f;

    const std::shared_ptr<RenderTexture>& texture() const { return _rt; }

    void Start() override;
    void OnDestroy() override;

private:
    Ref<Camera> _camera;
    std::shared_ptr<RenderTexture> _rt;
};

}  // namespace sv
