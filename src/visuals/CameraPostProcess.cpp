/*
 * Keeps the per-frame state of a camera's picture effects and of a simpler fixed-scale renderer.
 * In CameraPostProcess, Update advances the fades, the resolution scale and the sun's visibility.
 * LateUpdate then makes sure the textures exist, sets up the depth camera, and decides whether the
 * scene may be drawn for the next frame. That decision rests on the camera's last position,
 * direction and step, so it must run once per frame. OnDisable hands the camera back without
 * callbacks, target or altered culling mask. CameraDynamicResolution draws through one scaled
 * texture set up in Start.
 */
#include "visuals/CameraPostProcess.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/constants.hpp>

#include "engine/math/Maths.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/RenderPreferences.h"

namespace sv {

namespace {
constexpr int kFlareSamples = 9;          ///< The sun's centre and eight points round it.
constexpr float kFlareWindowMin = -0.2f;  ///< The sun counts while within this window of the screen.
constexpr float kFlareWindowMax = 1.2f;
}  // namespace

CameraPostProcess::CameraPostProcess() = default;

// Copies the settings and shaders only. Textures, camera references, timers and fades keep their
// initial values, so a copy does not share render targets with its source. A new setting has to be
// added to this list by hand, or copies will silently get its default.
CameraPostProcess::CameraPostProcess(const CameraPostProcess& other)
    : Component(other),
      enableDynamicResolution(other.enableDynamicResolution),
      resolutionScale(other.resolutionScale),
      antialiasing(other.antialiasing),
      enableDOF(other.enableDOF),
      dofBlurRadius(other.dofBlurRadius),
      dofFocusDistance(other.dofFocusDistance),
      dofAutoFocus(other.dofAutoFocus),
      dofNearFocusRange(other.dofNearFocusRange),
      dofFarFocusRange(other.dofFarFocusRange),
      dofExposure(other.dofExposure),
      enableVignette(other.enableVignette),
      vignettePower(other.vignettePower),
      vignetteThreshold(other.vignetteThreshold),
      enableRaindrops(other.enableRaindrops),
      enableLensFlare(other.enableLensFlare),
      lensFlareSunPosition(other.lensFlareSunPosition),
      lensFlareSunSize(other.lensFlareSunSize),
      enableColorMult(other.enableColorMult),
      colorMult(other.colorMult),
      enableMotionBlur(other.enableMotionBlur),
      motionBlurAmount(other.motionBlurAmount),
      motionBlurContrast(other.motionBlurContrast),
      motionBlurBrightness(other.motionBlurBrightness),
      enableRadialBlur(other.enableRadialBlur),
      radialBlurStep(other.radialBlurStep),
      radialBlurMinDistance(other.radialBlurMinDistance),
      radialBlurMaxDistance(other.radialBlurMaxDistance),
      radialBlurVerticalFactor(other.radialBlurVerticalFactor),
      radialBlurCenterScreenCoords(other.radialBlurCenterScreenCoords),
      radialBlurVanishingPointScreenCoords(other.radialBlurVanishingPointScreenCoords),
      enableBackgroundBlur(other.enableBackgroundBlur),
      backgroundBlurRadius(other.backgroundBlurRadius),
      shaderDepth(other.shaderDepth),
      shaderPostPro(other.shaderPostPro),
      shaderBlurH(other.shaderBlurH),
      shaderBlurV(other.shaderBlurV),
      shaderMotionBlur(other.shaderMotionBlur),
      shaderRadialBlur(other.shaderRadialBlur),
      shaderVignetteBlend(other.shaderVignetteBlend) {}

CameraPostProcess::~CameraPostProcess() {
    RemoveShowing();
}

void CameraPostProcess::Start() {
    if (!enableDynamicResolution) {
        resolutionScale = 1.0f;
    } else {
        std::optional<float> stored =
            RenderPreferences::Current().GetFloat(RenderPreferences::kDynamicResolutionScaleKey);
        // A stored value from another build or edited by hand must still be a scale the controller would pick.
        bool usable = stored && std::isfinite(*stored);
        // The finite test is needed besides the clamp, because a NaN fails both of the clamp's
        // comparisons and would come out unchanged. A missing value gives kDefaultScale, and one
        // above kMaxScale is cut to it.
        resolutionScale = usable ? std::clamp(*stored, kMinScale, kMaxScale) : kDefaultScale;
    }
    BuildResources({Screen::Width(), Screen::Height()});
}

void CameraPostProcess::OnEnable() {
    _callbacksBound = false;
}

void CameraPostProcess::OnDisable() {
    if (enableDynamicResolution) {
        // Saved so that the next Start resumes from the scale reached here.
        RenderPreferences::Current().SetFloat(RenderPreferences::kDynamicResolutionScaleKey, resolutionScale);
    }
    if (Camera* camera = _cameraColor.Get()) {
        camera->onBeginFrame.UnsubscribeAll(*this);
        camera->onPreRender.UnsubscribeAll(*this);
        camera->onPostRender.UnsubscribeAll(*this);
        camera->RemoveImageSteps(*this);
        // The camera lets go of the target before DestroyTextures runs below, so it is not left
        // pointing at a texture that has been given up.
        camera->targetTexture = nullptr;
        camera->drawsForNextFrame = false;
        // The mask is put back only if the background blur had replaced it; otherwise the saved
        // value means nothing.
        if (_backgroundBlurRendered) camera->cullingMask = _backgroundBlurRestoreMask;
    }
    RemoveShowing();
    _picture = {};
    _accumulated = 0;
    // Makes the first picture after enabling count as a cut, since nothing from before may be
    // shown then.
    _atOnce = true;
    _backgroundBlurRendered = false;
    _stepRegistered = StepKind::None;
    _callbacksBound = false;
    DestroyTextures();
    if (Camera* depth = _cameraDepth.Get()) depth->SetEnabled(false);
}

void CameraPostProcess::Update() {
    float dt = Time::DeltaTime();
    // The weight moves up or down with time and stops at 0 and 1, so switching the colour on or
    // off fades instead of jumping.
    _currentColorMult =
        std::clamp(_currentColorMult + dt * kColorMultPerSecond * (enableColorMult ? 1.0f : -1.0f), 0.0f, 1.0f);
    // Restores the mask once. Clearing the flag leaves later changes to the mask by other code
    // alone.
    if (!enableBackgroundBlur && _backgroundBlurRendered) {
        _backgroundBlurRendered = false;
        if (Camera* camera = _cameraColor.Get()) camera->cullingMask = _backgroundBlurRestoreMask;
    }
    UpdateDynamicResolution(dt);
    if (enableLensFlare) UpdateLensFlare(dt);
}

void CameraPostProcess::UpdateDynamicResolution(float dt) {
    _elapsedSinceStart += dt;
    float timeScale = Time::TimeScale();
    // Measuring pauses during the warm-up, while time stands still and under the background blur.
    // Both timers are reset, so a slow or fast spell has to be unbroken to count.
    bool running =
        enableDynamicResolution && !enableBackgroundBlur && timeScale > 0.0f && _elapsedSinceStart > kWarmUpSeconds;
    if (!running) {
        _dynamicResolutionDownsizeElapsed = 0.0f;
        _dynamicResolutionUpsizeElapsed = 0.0f;
        return;
    }
    // Follows the frame time gradually, so a single slow frame hardly moves the rate. At time
    // scale 0.5 a steady 60 frames a second gives a scaled frame time of 0.00833, and 0.5 /
    // 0.00833 is again 60.
    _fpsDeltaTime += (dt - _fpsDeltaTime) * kFpsSmoothing;
    // The frame time is scaled time, so dividing the scale back in gives the real rate in slow motion too.
    float fps = _fpsDeltaTime > 0.0f ? timeScale / _fpsDeltaTime : 0.0f;
    // Rates from kLowFps to kHighFps enter neither branch and leave both timers as they are.
    if (fps < kLowFps) {
        _dynamicResolutionUpsizeElapsed = 0.0f;
        _dynamicResolutionDownsizeElapsed += dt;
        if (_dynamicResolutionDownsizeElapsed > kSustainSeconds) {
            resolutionScale = std::clamp(resolutionScale - kScaleStep, kMinScale, kMaxScale);
            // The timer starts again, so a further step down needs another full slow spell.
            _dynamicResolutionDownsizeElapsed = 0.0f;
            // While this is set the scale does not go up again, which stops it from swinging
            // between a size that is too slow and one that is fast enough.
            _didDownsizeResolution = true;
        }
    } else if (fps > kHighFps) {
        _dynamicResolutionDownsizeElapsed = 0.0f;
        _dynamicResolutionUpsizeElapsed += dt;
        if (_dynamicResolutionUpsizeElapsed > kSustainSeconds && !_didDownsizeResolution) {
            resolutionScale = std::clamp(resolutionScale + kScaleStep, kMinScale, kMaxScale);
            _dynamicResolutionUpsizeElapsed = 0.0f;
        }
    }
}

// Gives the share of nine rays towards the sun that meet nothing: with three blocked the result is
// 6 / 9, about 0.67. No camera, an empty view, or a sun outside the window or behind the camera
// gives 0.
float CameraPostProcess::SunVisibility() const {
    Camera* camera = _cameraColor.Get();
    if (!camera) return 0.0f;
    float width = float(camera->PixelWidth());
    float height = float(camera->PixelHeight());
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    glm::vec3 screen = camera->WorldToScreenPoint(lensFlareSunPosition);
    glm::vec2 sun(screen.x / width, screen.y / height);
    bool inWindow =
        sun.x > kFlareWindowMin && sun.x < kFlareWindowMax && sun.y > kFlareWindowMin && sun.y < kFlareWindowMax;
    // A point behind the camera can still project into the window, so the depth is tested too.
    if (!inWindow || screen.z <= 0.0f) return 0.0f;
    glm::vec3 eye = camera->transform().Position();
    int free = 0;
    for (int i = 0; i < kFlareSamples; ++i) {
        glm::vec2 p = sun;
        if (i > 0) {
            // Points 1 to 8 stand 45 degrees apart: i = 1 is straight up and i = 3 is to the
            // right. The offset is a fraction of the screen, so in pixels the ring is wider than
            // high on a wide screen.
            float a = glm::radians(45.0f * float(i - 1));
            p += lensFlareSunSize * glm::vec2(std::sin(a), std::cos(a));
        }
        glm::vec3 world = camera->ScreenToWorldPoint({p.x * width, p.y * height, screen.z});
        // From the camera towards the sample: the sample's position less the camera's.
        RaycastHit hit;
        // Only whether something was hit counts; the details in hit are not used.
        if (!Physics::Raycast(eye, world - eye, camera->farClipPlane, Physics::kDefaultRaycastLayers, hit)) ++free;
    }
    return float(free) / float(kFlareSamples);
}

void CameraPostProcess::UpdateLensFlare(float dt) {
    // Where the sun lies is taken as each picture is drawn, from the view that draws it (`PreparePasses`).
    _lensFlareIntensity = MoveTowards(_lensFlareIntensity, SunVisibility(), kFlareFadePerSecond * dt);
}

void CameraPostProcess::LateUpdate() {
    // At Low quality the radial blur is switched off again every frame, whoever turned it on.
    enableRadialBlur = enableRadialBlur && GameQualitySettings::IsRadialBlurEnabled();
    BuildResources({Screen::Width(), Screen::Height()});
    Camera* depth = depthCamera();
    Camera* color = _cameraColor.Get();
    if (enableDOF && depth && color && _rtDepth) {
        // The copy comes first because it would overwrite the depth, target and shader set after
        // it.
        depth->CopyFrom(*color);
        depth->depth = color->depth - 1.0f;
        depth->targetTexture = _rtDepth;
        depth->SetReplacementShader(shaderDepth, "RenderType");
        depth->SetEnabled(true);
    } else if (depth) {
        depth->SetEnabled(false);
    }
    // Runs before the next line, which passes the decision on so that both cameras draw for the
    // same frame.
    if (color) ChooseWhereSceneDraws(*color);
    if (depth) depth->drawsForNextFrame = color && color->drawsForNextFrame;
}

// Decides whether this camera's scene may be drawn a frame ahead. It may not after a cut, after a
// change of effects, or when the scene does not go through the texture.
void CameraPostProcess::ChooseWhereSceneDraws(Camera& camera) {
    const glm::vec3 position = camera.transform().Position();
    const glm::vec3 forward = camera.transform().Forward();
    // A camera that follows a car moves on as it moved: a jump from that path, or a sharp turn, is a cut.
    const glm::vec3 step = position - _lastPosition;
    // Rounding can take the dot product of two equal directions just above 1, where acos gives
    // NaN; the clamp prevents that.
    bool jumped = glm::degrees(std::acos(std::clamp(glm::dot(forward, _lastForward), -1.0f, 1.0f))) > kCutDegrees;
    // Compares this step with the last one, not the positions: a camera moving steadily by 2 units
    // a frame scores 0, and a sudden step of 30 along the same line scores 28.
    if (_lastStep) jumped = jumped || glm::distance(step, *_lastStep) > kCutDistance;
    // A step across a cut says nothing about the camera's speed, so it is dropped and the next
    // frame is judged by its turn alone.
    _lastStep = jumped ? std::nullopt : std::optional<glm::vec3>(step);
    _lastPosition = position;
    _lastForward = forward;
    // What the passes keep between pictures, or what they read besides the picture, must start from this frame's.
    const int key = PictureKey();
    // The exchange stores the new key and returns the old one, so a change is noticed exactly
    // once.
    if (std::exchange(_pictureKey, key) != key) _atOnce = true;
    // The exchange stands first so that the request is used up even when the camera also jumped;
    // after the || it could be skipped and force a second cut a frame later.
    const bool cut = std::exchange(_atOnce, false) || jumped;
    camera.drawsForNextFrame = DrawsThroughTexture() && !cut;
    // The earlier picture counts only if it was made exactly one frame ago and in the present
    // target; a rebuilt texture has another id.
    _showsPictureBefore = camera.drawsForNextFrame && Engine::HasCurrent() &&
                          _picture.frame + 1 == Time::FrameCount() && _picture.target == _rtColor->Id();
}

// One bit per condition, so different combinations cannot give the same key. Depth of field
// through the texture is 1 + 8 = 9, and adding motion blur makes it 11.
int CameraPostProcess::PictureKey() const {
    return (enableDOF ? 1 : 0) | (enableMotionBlur ? 2 : 0) | (enableBackgroundBlur ? 4 : 0) |
           (DrawsThroughTexture() ? 8 : 0);
}

bool CameraPostProcess::ShowsPictureOfFrameBefore() const {
    // The flag stays set until the next LateUpdate, so the picture's age is tested again at the
    // moment of asking.
    return _showsPictureBefore && _picture.frame + 1 == Time::FrameCount();
}

// Projects with the view that drew the picture on screen. While that picture is a frame old, the
// live camera has already moved on, and things placed with it would drift from the scene.
glm::vec3 CameraPostProcess::ShownWorldToViewportPoint(glm::vec3 world) const {
    if (ShowsPictureOfFrameBefore()) return _picture.view.WorldToViewportPoint(world);
    const Camera* camera = _cameraColor.Get();
    return camera ? camera->WorldToViewportPoint(world) : glm::vec3(0.0f);
}

Camera* CameraPostProcess::depthCamera() const {
    return _cameraDepth.Get();
}

void CameraDynamicResolution::Start() {
    _camera = GetComponent<Camera>();
    Camera* camera = _camera.Get();
    if (!camera) return;
    camera->targetTexture = nullptr;
    // Rounds to whole pixels: a scale of 0.75 on a 1920 x 1080 screen gives 1440 x 810.
    int w = int(std::lround(scale * float(Screen::Width())));
    int h = int(std::lround(scale * float(Screen::Height())));
    // A texture of the right size is kept; one of another size is dropped and made anew below.
    if (_rt && (_rt->Width() != w || _rt->Height() != h)) _rt.reset();
    if (!_rt && w > 0 && h > 0) {
        RenderTextureDescriptor d;
        d.width = w;
        d.height = h;
        d.depthBufferBits = 24;
        _rt = std::make_shared<RenderTexture>(d);
        _rt->SetWrapMode(TextureWrap::Clamp);
        _rt->SetFilterMode(FilterMode::Bilinear);
    }
    // With a size of zero there is no texture, and the camera goes on without callbacks or an
    // image step.
    if (!_rt) return;
    // Drawn into the texture, then the texture onto the screen by the image step.
    camera->onPreRender.Subscribe(*this, [this](Camera& c) {
        if (_rt) c.targetTexture = _rt;
    });
    // The camera holds the texture only between these two callbacks.
    camera->onPostRender.Subscribe(*this, [](Camera& c) { c.targetTexture = nullptr; });
    camera->AddImageStep(
        *this, [](RenderTexture& source, RenderTexture* destination) { Graphics::Blit(&source, destination); });
}

void CameraDynamicResolution::OnDestroy() {
    if (Camera* camera = _camera.Get()) {
        // The pre-render callback captures this component, so it has to be removed before the
        // component is gone.
        camera->onPreRender.UnsubscribeAll(*this);
        camera->onPostRender.UnsubscribeAll(*this);
        camera->RemoveImageSteps(*this);
        camera->targetTexture = nullptr;
    }
}

}  // namespace sv
