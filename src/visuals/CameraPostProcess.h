#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateDynamicResolution(float dt);
    void UpdateLensFlare(float dt);
    void PreRender(Camera& camera);
    void PostRender(Camera& camera);
    void ImageStep(RenderTexture& source, RenderTexture* destination);
    /// The vignette and the colour multiply blended onto the picture on `target` (nullptr: the screen).
    void DrawOverPicture(RenderTexture* target);
    /// The composite's colour multiply as it stands this frame.
    glm::vec4 ColorMultiplier() const;
    /// The ping-pong blur; a `frozen` one (drawn once, under a screen that stays) takes as many taps as its reach
    /// needs to look smooth, where each frame's takes nine.
    void BlurInto(RenderTexture& source, float radius, RenderTexture& ping, RenderTexture& pong, bool frozen);
    void MotionBlur(RenderTexture& source);
    /// The speed blur in two passes: taps close together into `fine`, then taps of it spread over the smear.
    void RadialBlur(RenderTexture& source, RenderTexture& fine, RenderTexture& destination);
    /// The last pass; `withRadialBlur` when the speed blur's passes drew this frame.
    void Composite(RenderTexture& source, RenderTexture* destination, bool withRadialBlur);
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
