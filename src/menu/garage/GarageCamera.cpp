#include "menu/garage/GarageCamera.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/math/Quaternions.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIModule.h"
#include "visuals/BlurPasses.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/MenuBackgroundCamera.h"

namespace sv {

namespace {

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

std::shared_ptr<RenderTexture> MakeTexture(glm::ivec2 size, int depthBits, int msaa, bool sampleableDepth = false) {
    RenderTextureDescriptor d;
    d.width = std::max(1, size.x);
    d.height = std::max(1, size.y);
    d.depthBufferBits = depthBits;
    d.msaaSamples = std::max(1, msaa);
    d.sampleableDepth = sampleableDepth;
    auto texture = std::make_shared<RenderTexture>(d);
    texture->SetWrapMode(TextureWrap::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}

}  // namespace

GarageCamera::GarageCamera(const GarageCamera& other)
    : Component(other),
      carPreview(other.carPreview),
      backgroundCamera(other.backgroundCamera),
      location(other.location),
      preventUpdating(other.preventUpdating),
      rotateAutoEnabled(other.rotateAutoEnabled),
      minCameraDistance(other.minCameraDistance),
      maxCameraDistance(other.maxCameraDistance),
      minCameraHeight(other.minCameraHeight),
      maxCameraHeight(other.maxCameraHeight),
      offsetXRight(other.offsetXRight),
      offsetXLeft(other.offsetXLeft),
      offsetXType(other.offsetXType),
      lookAtOffsetNormal(other.lookAtOffsetNormal),
      lookAtOffsetCarSelector(other.lookAtOffsetCarSelector),
      lookAtOffsetShop(other.lookAtOffsetShop),
      lookAtOffsetType(other.lookAtOffsetType),
      fieldOfViewScale(other.fieldOfViewScale),
      qualityTextureDownsampling(other.qualityTextureDownsampling),
      qualityAntialiasing(other.qualityAntialiasing),
      enablePostpro(other.enablePostpro),
      exposure(other.exposure),
      blurRadius(other.blurRadius),
      nearFocusRange(other.nearFocusRange),
      farFocusRange(other.farFocusRange),
      vignettePower(other.vignettePower),
      vignetteThreshold(other.vignetteThreshold),
      shaderPostPro(other.shaderPostPro),
      shaderBlurH(other.shaderBlurH),
      shaderBlurV(other.shaderBlurV),
      _rotateDistance(other._rotateDistance),
      _rotateHeight(other._rotateHeight),
      _rotateDegrees(other._rotateDegrees) {}

GarageCamera::~GarageCamera() = default;

Camera* GarageCamera::cameraColor() const {
    return _cameraColor.Get();
}

void GarageCamera::Awake() {
    if (Camera* camera = GetComponent<Camera>()) {
        _cameraColor = *camera;
        _baseFieldOfView = camera->fieldOfView;
        camera->onBeginFrame.Subscribe(this, &GarageCamera::OnFrameBegins);
        camera->onPostRender.Subscribe(this, &GarageCamera::OnColorRendered);
    }
}

void GarageCamera::Start() {
    enablePostpro = GameQualitySettings::IsGaragePostProEnabled();
    UpdateResources();
}

void GarageCamera::OnDestroy() {
    // The textures are large (screen sized); they go with the viewer rather than waiting for the last holder.
    ReleaseRenderTextures();
}

void GarageCamera::ReleaseRenderTextures() {
    while (!_allRts.empty()) {
        _allRts.front()->Release();
        _allRts.erase(_allRts.begin());
    }
    _rtColor.reset();
    _rtDepth.reset();
    _rtBlurPing.reset();
    _rtBlurPong.reset();
    if (Camera* camera = _cameraColor.Get()) camera->targetTexture.reset();
}

glm::vec2 GarageCamera::GetScreenSize() const {
    return {float(Screen::Width()), float(Screen::Height())};
}

glm::vec2 GarageCamera::GetTextureColorSize() const {
    return GetScreenSize() / float(static_cast<int>(qualityTextureDownsampling));
}

std::shared_ptr<Material> GarageCamera::GetPictureMaterial() const {
    return enablePostpro && _rtBlurPong ? _materialPostPro : nullptr;
}

void GarageCamera::UpdateResources() {
    ReleaseRenderTextures();
    _builtForScreen = {Screen::Width(), Screen::Height()};
    const glm::ivec2 size = glm::ivec2(GetTextureColorSize());
    // With post-processing the depth of field samples the depth the colour pass leaves behind.
    _rtColor = MakeTexture(size, 24, qualityAntialiasing, enablePostpro);
    _allRts.push_back(_rtColor);
    if (enablePostpro) {
        _rtDepth = _rtColor->DepthTexture();
        const glm::ivec2 blurSize = glm::ivec2(GetTextureBlurSize());
        _rtBlurPing = MakeTexture(blurSize, 0, 1);
        _rtBlurPong = MakeTexture(blurSize, 0, 1);
        _allRts.push_back(_rtBlurPing);
        _allRts.push_back(_rtBlurPong);
    }
    if (Camera* camera = _cameraColor.Get()) camera->targetTexture = _rtColor;
    if (shaderPostPro) _materialPostPro = std::make_shared<Material>(shaderPostPro);
    if (shaderBlurH) {
        _materialBlurH = std::make_shared<Material>(shaderBlurH);
        WarmBothBlurs(*_materialBlurH);
    }
    if (shaderBlurV) {
        _materialBlurV = std::make_shared<Material>(shaderBlurV);
        _materialBlurV->SetVector("_BlurDirection", kBlurUpAndDown);
        SetBlurTapPairs(*_materialBlurV, kBlurTapsEachSide);
    }
}

float GarageCamera::BlurReach() const {
    const glm::vec2 colour = GetTextureColorSize();
    const glm::vec2 blur = GetTextureBlurSize();
    if (colour.x <= 0.0f || blur.y <= 0.0f) return 0.0f;
    // The vertical pass steps its taps in widths of the blurred copy, which its aspect turns into heights; each
    // bilinear read of that copy (by the vertical pass and by the composite) adds a texel.
    const float radius = blurRadius * colour.x * kBlurRadiusScale;
    return kBlurTapsEachSide * kBlurTapSpacing * radius * blur.x / blur.y + 2.0f / blur.y;
}

glm::vec2 GarageCamera::ReadReach() const {
    const glm::vec2 colour = GetTextureColorSize();
    if (colour.x <= 0.0f || colour.y <= 0.0f) return glm::vec2(0.0f);
    // A bilinear read of the colour texture takes the texels beside the one read.
    const glm::vec2 texel = 1.0f / colour;
    if (!enablePostpro || !_rtBlurPong) return texel;
    // The pass across reads the colour texture as far as its taps reach, and the composite reads the blurred copy
    // a texel of that copy around the pixel.
    const glm::vec2 blur = GetTextureBlurSize();
    const float across = kBlurTapsEachSide * kBlurTapSpacing * blurRadius * colour.x * kBlurRadiusScale;
    return {across + 2.0f / blur.x + texel.x, BlurReach() + texel.y};
}

void GarageCamera::OnFrameBegins(Camera& camera) {
    // Drawn for the next frame, its draws overlap the rasteriser's drawing of the interface; but a cut shows at once.
    const glm::vec3 position = camera.transform().Position();
    if (glm::distance(position, _lastFramePosition) > kCutDistance) _atOnce = true;
    _lastFramePosition = position;
    camera.drawsForNextFrame = !std::exchange(_atOnce, false);
    camera.undrawnRects.clear();
    // A picture that shows the texture at one texel a pixel reads each texel at its centre, where a bilinear read
    // gives the texel itself: the composite then reads the colour point-sampled, as it reads the depth, which costs
    // the rasteriser a fraction of a bilinear read. The load's warm-up draws the composite as home's picture reads it,
    // which has its code generated then. Chosen as the frame begins: the picture it shows may be the frame before's.
    _pointSampled = Graphics::IsWarmingUp() || (_shownTexelAPixel && _shownTexelAPixelFrame == Time::FrameCount());
    if (_rtColor) _rtColor->SetFilterMode(_pointSampled ? FilterMode::Point : FilterMode::Bilinear);
    UIModule* ui = UIModule::Current();
    if (!ui || !_rtColor) return;
    // What the interface hides of the picture is left undrawn, but for the margin that the shown pixels read.
    const glm::vec2 reach = ReadReach();
    for (const Rect& hidden : ui->UnshownTexels(*_rtColor)) {
        const glm::vec2 from = hidden.Min() + reach;
        const glm::vec2 to = hidden.Max() - reach;
        if (to.x > from.x && to.y > from.y)
            camera.undrawnRects.emplace_back(from.x, from.y, to.x - from.x, to.y - from.y);
    }
}

void GarageCamera::SetVignette(Material& material, float power, float threshold) {
    material.SetFloat("_VignettePower", power);
    material.SetFloat("_VignetteThreshold", threshold);
    // Any other power than the shader's own curve is taken at each pixel, at the cost of a power there.
    constexpr std::string_view kAnyPower = "GARAGE_VIGNETTE_ANY_POWER";
    if (power == kVignetteShaderPower) {
        material.DisableKeyword(kAnyPower);
    } else {
        material.EnableKeyword(kAnyPower);
    }
}

void GarageCamera::SetShownTexelAPixel(bool texelAPixel) {
    _shownTexelAPixel = texelAPixel;
    _shownTexelAPixelFrame = Time::FrameCount();
}

void GarageCamera::SetHiddenBelow(float share) {
    Camera* camera = _cameraColor.Get();
    if (!camera) return;
    float below = std::clamp(share, 0.0f, 1.0f);
    _hiddenBelow = below;
    // The blur reads the colour texture around each pixel it shows: the rows it reaches keep being drawn.
    if (enablePostpro && below > 0.0f) below = std::max(0.0f, below - BlurReach());
    camera->scissorRect = {0.0f, below, 1.0f, 1.0f - below};
}

void GarageCamera::SetCameraHeight(float height) {
    _rotateHeight = std::clamp(height, minCameraHeight, maxCameraHeight);
}

void GarageCamera::SetCameraDistance(float distance) {
    _rotateDistance = std::clamp(distance, minCameraDistance, maxCameraDistance);
}

void GarageCamera::AnimateCameraHeight(float targetHeight, float duration) {
    if (duration > 0.0f) {
        StartRoutine(AnimateHeightRoutine(targetHeight, duration));
    } else {
        SetCameraHeight(targetHeight);
    }
}

void GarageCamera::AnimateCameraDistance(float targetDistance, float duration) {
    if (duration > 0.0f) {
        StartRoutine(AnimateDistanceRoutine(targetDistance, duration));
    } else {
        SetCameraDistance(targetDistance);
    }
}

Routine GarageCamera::AnimateHeightRoutine(float targetHeight, float duration) {
    const float start = _rotateHeight;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        SetCameraHeight(start + (targetHeight - start) * (elapsed / duration));
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
    SetCameraHeight(targetHeight);
}

Routine GarageCamera::AnimateDistanceRoutine(float targetDistance, float duration) {
    const float start = _rotateDistance;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        SetCameraDistance(start + (targetDistance - start) * (elapsed / duration));
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
    SetCameraDistance(targetDistance);
}

void GarageCamera::LateUpdate() {
    // A window resized to another shape would stretch the picture: the textures follow the screen.
    if (_builtForScreen != glm::ivec2(Screen::Width(), Screen::Height())) UpdateResources();
    if (!preventUpdating) PlaceCamera(Time::DeltaTime());
}

void GarageCamera::PlaceCamera(float deltaTime) {
    Transform* pivot = transform().Parent();
    Transform* target = carPreview.Get();
    if (!pivot || !target) return;
    const MenuBackgroundCamera* background = backgroundCamera.Get();
    const bool frozen = background && background->IsBackgroundFreeze();
    if (rotateAutoEnabled && !frozen && location != Location::Shop && location != Location::PendingPrize) {
        _rotateDegrees += deltaTime * kAutoRotateDegreesPerSecond;
    }
    if (Camera* camera = _cameraColor.Get(); camera && _baseFieldOfView > 0.0f) {
        const float scale = location == Location::Garage ? fieldOfViewScale : 1.0f;
        camera->fieldOfView = glm::degrees(2.0f * std::atan(std::tan(glm::radians(_baseFieldOfView) * 0.5f) * scale));
    }
    pivot->SetPosition(target->Position());
    pivot->SetRotation(EulerToQuat({0.0f, -_rotateDegrees, 0.0f}));
    transform().SetLocalPosition({0.0f, _rotateHeight, _rotateDistance});
    glm::vec3 aim{0.0f};
    switch (lookAtOffsetType) {
        case LookAtOffsetType::Normal: aim = lookAtOffsetNormal; break;
        case LookAtOffsetType::CarSelector: aim = lookAtOffsetCarSelector; break;
        case LookAtOffsetType::Shop: aim = lookAtOffsetShop; break;
    }
    const glm::vec3 lookAt = pivot->Position() + aim;
    transform().SetRotation(LookRotation(lookAt - transform().Position()));
    float shift = 0.0f;
    switch (offsetXType) {
        case OffsetXType::None: shift = 0.0f; break;
        case OffsetXType::Right: shift = offsetXRight; break;
        case OffsetXType::Left: shift = offsetXLeft; break;
    }
    const float step = deltaTime * kOffsetXUnitsPerSecond;
    _currentOffsetX += std::clamp(shift - _currentOffsetX, -step, step);
    // The camera slides sideways in the pivot's frame after aiming, so the car shows off centre.
    transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(_currentOffsetX, 0.0f, 0.0f));
}

void GarageCamera::OnColorRendered(Camera& camera) {
    if (!enablePostpro || !_rtBlurPing || !_rtBlurPong || !_materialPostPro) return;
    const float nearPlane = camera.nearClipPlane;
    const float farPlane = camera.farClipPlane;
    // The viewer keeps its car at the world origin: the distance to it is the focus.
    const float focus = InverseLerp(nearPlane, farPlane, glm::length(camera.transform().Position()));
    const float range = std::max(farPlane - nearPlane, 1e-3f);
    Material& post = *_materialPostPro;
    post.SetFloat("_Exposure", exposure);
    post.SetFloat("_FocusDistance", focus);
    post.SetFloat("_NearFocusRange", nearFocusRange / range);
    post.SetFloat("_FarFocusRange", farFocusRange / range);
    SetVignette(post, vignettePower, vignetteThreshold);
    post.SetFloat("_Ilu", focus);
    post.SetFloat("_Near", nearPlane);
    post.SetFloat("_Far", farPlane);
    post.SetTexture("_BlurTex", _rtBlurPong);
    post.SetTexture("_DepthTex", _rtDepth);
    const float radius = blurRadius * float(_rtColor->Width()) * kBlurRadiusScale;
    Shader::SetGlobalFloat("_BlurRadius", radius);
    // The pass across also shrinks the colour texture to the blurred copy's size. Nine taps there stand several
    // texels apart and a narrow light shows as a row of copies: it takes a tap for each texel of the copy instead
    // (within a bound on its cost); the pass up and down then reads the copy itself, at two texels a step.
    const float reachInCopyTexels = kBlurTapsEachSide * kBlurTapSpacing * radius * float(_rtBlurPing->Width());
    SetBlurTapPairs(*_materialBlurH, std::clamp(std::ceil(reachInCopyTexels), kBlurTapsEachSide,
                                                kBlurTapsEachSide * kBlurAcrossMaxTapsFactor));
    // The pass across shrinks the colour texture and reads it filtered, whatever the composite reads.
    _rtColor->SetFilterMode(FilterMode::Bilinear);
    _rtBlurPing->DiscardContents();
    _rtBlurPong->DiscardContents();
    // Under the hidden rows the picture's edge samples two rows of the blurred copy, and the pass up and down reads
    // the pass across's rows as far as its reach and a row more: the rows below those are left unwritten.
    const float blurRow = 1.0f / float(_rtBlurPong->Height());
    const float upAndDownFrom = std::max(0.0f, _hiddenBelow - 2.0f * blurRow);
    const float acrossFrom = std::max(0.0f, _hiddenBelow - BlurReach() - blurRow);
    Graphics::Blit(_rtColor.get(), _rtBlurPing.get(), _materialBlurH.get(), acrossFrom);
    Graphics::Blit(_rtBlurPing.get(), _rtBlurPong.get(), _materialBlurV.get(), upAndDownFrom);
    if (_pointSampled) _rtColor->SetFilterMode(FilterMode::Point);
    // The composite itself runs as the picture draws (the material's values above).
}

}  // namespace sv
