// The resources and the passes of the race camera's image effects.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Maths.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "visuals/BlurPasses.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

constexpr const char* kDepthCameraName = "Depth camera";
constexpr float kBlurReferenceWidth = 2048.0f;  ///< Blur radii are given for a texture this wide.
constexpr int kFrameBlurTapPairs = 4;           ///< Taps each side of a blur drawn every frame.
/// A frozen background's blur reaches some thirty texels each side: in nine taps each would show as a faint copy
/// of the scene, a grid over the whole backdrop. Drawn once, it takes a tap every this many texels instead: close
/// enough that the copies merge, and few enough that the frame the screen comes up in is not a hitch.
constexpr float kFrozenBlurTapTexels = 2.0f;
constexpr int kFrozenBlurMaxTapPairs = 32;
/// The speed blur smears each pixel over three steps towards the vanishing point: enough to streak the scenery at
/// speed and still show what lies ahead. Each of its two passes takes four taps, sixteen points along the smear in all;
/// its shader takes as many.
constexpr float kRadialStepsSpanned = 3.0f;
constexpr int kRadialTapsPerPass = 4;
/// The speed blur's fine pass: jittered taps, and no amount, which only the spread pass's picture carries.
constexpr const char* kRadialBlurFineKeyword = "RADIAL_BLUR_FINE";

/// The blurs' textures: half the colour texture's size, colour only.
RenderTextureDescriptor HalfSize(glm::ivec2 colorSize) {
    RenderTextureDescriptor half;
    half.width = colorSize.x / 2;
    half.height = colorSize.y / 2;
    half.depthBufferBits = 0;
    return half;
}

/// The colour texture the scene is drawn into: with depth, multisampled as the camera's effects ask.
RenderTextureDescriptor ColorDescriptor(glm::ivec2 size, int antialiasing) {
    RenderTextureDescriptor color;
    color.width = size.x;
    color.height = size.y;
    color.depthBufferBits = 24;
    color.msaaSamples = std::max(1, antialiasing);
    return color;
}

/// Keeps `rt` at `d` while it is needed (made anew when the description changed), and frees its memory but keeps
/// the object while it is not. True when a new texture was made.
bool Keep(std::shared_ptr<RenderTexture>& rt, const RenderTextureDescriptor& d, bool needed) {
    if (!needed) {
        if (rt) rt->Release();
        return false;
    }
    if (rt && rt->Descriptor() == d) return false;
    rt = std::make_shared<RenderTexture>(d);
    rt->SetWrapMode(TextureWrap::Clamp);
    rt->SetFilterMode(FilterMode::Bilinear);
    return true;
}

/// The largest size up to `pixels` that is no power of two, nor twice one (the blurs work at half size). The
/// software rasteriser makes a pass's code anew for a texture whose size is a power of two: kept off them, the
/// colour texture at any scale the dynamic resolution reaches samples with the code made at the load.
int OffPowersOfTwo(int pixels) {
    auto power = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    while (pixels > 3 && (power(pixels) || power(pixels / 2))) --pixels;
    return pixels;
}

std::shared_ptr<Material> MaterialFor(std::shared_ptr<Material>& slot, std::shared_ptr<Shader>& shader,
                                      const char* fallbackName) {
    if (!shader) shader = Shader::Find(fallbackName);
    if (!slot && shader) slot = std::make_shared<Material>(shader);
    return slot;
}

void SetKeyword(Material& m, const char* keyword, bool on) {
    if (on) {
        m.EnableKeyword(keyword);
    } else {
        m.DisableKeyword(keyword);
    }
}

}  // namespace

void CameraPostProcess::BuildResources(glm::ivec2 screen) {
    if (!_cameraDepth) {
        Transform* child = nullptr;
        for (Transform* c : transform().Children()) {
            if (c->gameObject().name == kDepthCameraName) child = c;
        }
        if (!child) child = &GameObject::Create(kDepthCameraName, &transform()).transform();
        Camera* depth = child->gameObject().GetComponent<Camera>();
        if (!depth) {
            depth = &child->gameObject().AddComponent<Camera>();
            depth->SetEnabled(false);
        }
        _cameraDepth = depth;
    }
    if (!_cameraColor) {
        _cameraColor = GetComponent<Camera>();
        if (Camera* c = _cameraColor.Get()) c->targetTexture = nullptr;
        _callbacksBound = false;
    }
    Camera* camera = _cameraColor.Get();
    if (camera && !_callbacksBound) {
        camera->onBeginFrame.Subscribe(*this, [this](Camera& c) { OnFrameBegins(c); });
        camera->onPreRender.Subscribe(*this, [this](Camera& c) { PreRender(c); });
        camera->onPostRender.Subscribe(*this, [this](Camera& c) { PostRender(c); });
        _callbacksBound = true;
        _stepRegistered = StepKind::None;
    }
    // New passes name the blur of the frame's taps from the start, as BlurInto names its blur before each draw: the
    // load then compiles no variant of the shader that no pass draws.
    const bool newBlurs = !_materialBlurH || !_materialBlurV;
    MaterialFor(_materialBlurH, shaderBlurH, "PostProBlur");
    MaterialFor(_materialBlurV, shaderBlurV, "PostProBlur");
    for (Material* pass : {_materialBlurH.get(), _materialBlurV.get()}) {
        if (newBlurs && pass) SetBlurTapPairs(*pass, float(kFrameBlurTapPairs));
    }
    // The other passes are made once their effect is on, or may be switched on at this level, and not before: the
    // load's warm-up links the program of every material alive, whether anything draws it or not.
    if (enableMotionBlur) MaterialFor(_materialMotionBlur, shaderMotionBlur, "PostProMotionBlur");
    if (enableRadialBlur || GameQualitySettings::IsRadialBlurEnabled()) {
        // The fine pass names its variant from the start, for the load to compile it.
        const bool newFine = !_materialRadialBlurFine;
        MaterialFor(_materialRadialBlurFine, shaderRadialBlur, "PostProRadialBlur");
        if (newFine && _materialRadialBlurFine) _materialRadialBlurFine->EnableKeyword(kRadialBlurFineKeyword);
        MaterialFor(_materialRadialBlur, shaderRadialBlur, "PostProRadialBlur");
    }
    MaterialFor(_materialPostPro, shaderPostPro, "PostProComposite");
    DeclareCompositeVariants();
    // The same for the depth camera's replacement, which the warm-up links as it does every shader held outside the
    // library.
    if (!shaderDepth && (enableDOF || GameQualitySettings::IsDepthOfFieldEnabled())) {
        shaderDepth = Shader::Find("PostProDepth");
    }

    bool wanted = !Approximately(resolutionScale, 1.0f) || enableDOF || enableVignette || enableMotionBlur ||
                  enableRadialBlur || enableBackgroundBlur || enableLensFlare;
    glm::ivec2 colorSize(OffPowersOfTwo(int(std::floor(resolutionScale * float(screen.x)))),
                         OffPowersOfTwo(int(std::floor(resolutionScale * float(screen.y)))));
    glm::ivec2 halfSize = colorSize / 2;
    // Nothing to draw into on a screen without pixels: no textures of zero size, and the camera draws directly.
    bool drawable = halfSize.x > 0 && halfSize.y > 0;
    _isPostProRequired = wanted && drawable && _materialPostPro != nullptr;
    // Then the scene needs no colour texture: it stays on the screen, and the pass that darkens it blends there.
    _drawsOverPicture = _isPostProRequired && OnlyDarkens();
    _colorSize = colorSize;

    const RenderTextureDescriptor color = ColorDescriptor(colorSize, antialiasing);
    Keep(_rtColor, color, _isPostProRequired && !_drawsOverPicture);

    RenderTextureDescriptor depth = color;
    depth.format = RenderTextureFormat::Depth;
    depth.depthBufferBits = 16;
    depth.msaaSamples = 1;
    Keep(_rtDepth, depth, _isPostProRequired && enableDOF);

    const RenderTextureDescriptor half = HalfSize(colorSize);
    bool blurNeeded = _isPostProRequired && (enableDOF || enableBackgroundBlur);
    if (Keep(_rtBlurPing, half, blurNeeded)) {
        _rtBlurPong.reset();
        // A frozen background lived in the old pair: draw the scene once more and freeze it again.
        if (_backgroundBlurRendered) {
            _backgroundBlurRendered = false;
            if (camera) camera->cullingMask = _backgroundBlurRestoreMask;
        }
    }
    Keep(_rtBlurPong, _rtBlurPing ? _rtBlurPing->Descriptor() : half, blurNeeded);

    RenderTextureDescriptor accum = color;
    accum.depthBufferBits = 0;
    accum.msaaSamples = 1;
    bool motion = _isPostProRequired && enableMotionBlur;
    if (Keep(_rtAccum, accum, motion) || !enableMotionBlur) _blitRtAccum = true;
    Keep(_rtRadialBlurFine, half, _isPostProRequired && enableRadialBlur);
    Keep(_rtRadialBlur, half, _isPostProRequired && enableRadialBlur);

    RegisterImageStep(!_isPostProRequired ? StepKind::None
                      : _drawsOverPicture ? StepKind::OverPicture
                                          : StepKind::ReadsPicture);
}

bool CameraPostProcess::OnlyDarkens() const {
    if (!_materialVignetteBlend || !Approximately(resolutionScale, 1.0f) || antialiasing > 1) return false;
    if (enableDOF || enableMotionBlur || enableRadialBlur || enableBackgroundBlur || enableLensFlare ||
        enableRaindrops) {
        return false;
    }
    // A blend's factor stays within 0 .. 1: a multiply that brightens a channel needs the composite.
    const glm::vec4 multiplier = ColorMultiplier();
    if (glm::any(glm::lessThan(glm::vec3(multiplier), glm::vec3(0.0f))) ||
        glm::any(glm::greaterThan(glm::vec3(multiplier), glm::vec3(1.0f)))) {
        return false;
    }
    return true;
}

glm::vec4 CameraPostProcess::ColorMultiplier() const {
    return glm::mix(glm::vec4(1.0f), colorMult, _currentColorMult);
}

void CameraPostProcess::RegisterImageStep(StepKind kind) {
    Camera* camera = _cameraColor.Get();
    if (!camera || kind == _stepRegistered) return;
    // Without effects the camera draws straight to the screen: no step, so no copy either.
    camera->RemoveImageSteps(*this);
    RemoveShowing();
    if (kind == StepKind::ReadsPicture) {
        // Drawn before the interface, which the scene drawn for the next frame then follows.
        if (RenderModule* module = Engine::HasCurrent() ? Engine::Current().GetModule<RenderModule>() : nullptr) {
            _showingId = module->AddOverlay([this] { ShowPicture(); }, kShowingOverlayOrder);
        }
    } else if (kind == StepKind::OverPicture) {
        camera->AddImageStepOverPicture(*this, [this](RenderTexture* target) { DrawOverPicture(target); });
    }
    _stepRegistered = kind;
}

void CameraPostProcess::RemoveShowing() {
    RenderModule* module = Engine::HasCurrent() ? Engine::Current().GetModule<RenderModule>() : nullptr;
    if (_showingId != 0 && module) module->RemoveOverlay(_showingId);
    _showingId = 0;
}

bool CameraPostProcess::DrawsThroughTexture() const {
    return _isPostProRequired && !_drawsOverPicture && _rtColor;
}

void CameraPostProcess::OnFrameBegins(Camera& camera) {
    // Held from here to the scene's draw, which comes after the interface when the frame shows the one before's.
    if (DrawsThroughTexture()) camera.targetTexture = _rtColor;
}

void CameraPostProcess::ShowPicture() {
    const Camera* camera = _cameraColor.Get();
    // Nothing is shown of a camera that draws nothing this frame, nor before its first picture.
    if (!camera || !camera->IsActiveAndEnabled() || !DrawsThroughTexture() || _picture.serial == 0) return;
    ImageStep(*_rtColor, nullptr);
}

void CameraPostProcess::PreparePasses(Camera& camera) {
    _picture.frame = Engine::HasCurrent() ? Time::FrameCount() : 0;
    _picture.target = _rtColor->Id();
    _picture.view = camera.MakeView();
    ++_picture.serial;
    // The speed blur's strength goes with its step: at a step of zero (a car at rest) it would change no pixel, so
    // its passes are left out and the composite takes its variant without it.
    _picture.radialBlur = enableRadialBlur && radialBlurStep > 0.0f && _rtRadialBlurFine && _rtRadialBlur;
    if (_picture.radialBlur) SetRadialBlurValues();
    _picture.motionPoint = glm::vec2(0.5f);
    _picture.motionDirection = glm::vec2(0.0f, 1.0f);
    GameManager* game = GameManager::Current();
    Car* car = game ? game->GetLocalPlayerCar() : nullptr;
    if (enableMotionBlur && car) {
        const glm::vec3 at = car->transform().Position();
        const glm::vec2 p(_picture.view.WorldToViewportPoint(at));
        const glm::vec2 d = glm::vec2(_picture.view.WorldToViewportPoint(at + car->transform().Forward())) - p;
        const float length = glm::length(d);
        _picture.motionPoint = p;
        _picture.motionDirection = length > 1e-6f ? d / length : glm::vec2(0.0f, 1.0f);
    }
    if (enableLensFlare)
        _sunNormalizedPosition = {glm::vec2(_picture.view.WorldToViewportPoint(lensFlareSunPosition)), 0.0f};
    SetCompositeValues(camera, _picture.radialBlur);
}

void CameraPostProcess::DestroyTextures() {
    _rtColor.reset();
    _rtDepth.reset();
    _rtBlurPing.reset();
    _rtBlurPong.reset();
    _rtAccum.reset();
    _rtRadialBlurFine.reset();
    _rtRadialBlur.reset();
}

void CameraPostProcess::PreRender(Camera& camera) {
    if (!DrawsThroughTexture()) return;
    camera.targetTexture = _rtColor;
    PreparePasses(camera);
}

void CameraPostProcess::PostRender(Camera& camera) {
    camera.targetTexture = nullptr;
}

void CameraPostProcess::ImageStep(RenderTexture& source, RenderTexture* destination) {
    if (!_isPostProRequired) {
        Graphics::Blit(&source, destination);
        return;
    }
    if (Graphics::IsWarmingUp()) {
        WarmUpPasses(source, destination);
        return;
    }
    if (enableBackgroundBlur && _rtBlurPong) {
        if (!_backgroundBlurRendered) {
            BlurInto(source, backgroundBlurRadius, *_rtBlurPing, *_rtBlurPong, true);
            _backgroundBlurRendered = true;
            if (Camera* camera = _cameraColor.Get()) {
                _backgroundBlurRestoreMask = camera->cullingMask;
                camera->cullingMask = 0;
            }
        } else {
            _rtBlurPong->MarkRestoreExpected();
        }
        DrawFrozenBackground(_rtBlurPong, destination);
        return;
    }
    // Each picture is taken into the accumulation once, though a frame drawn in its place is shown again by the next.
    if (enableMotionBlur && _rtAccum && std::exchange(_accumulated, _picture.serial) != _picture.serial) {
        MotionBlur(source);
    }
    if (enableDOF && _rtBlurPing && _rtBlurPong) BlurInto(source, dofBlurRadius, *_rtBlurPing, *_rtBlurPong, false);
    if (_picture.radialBlur && _rtRadialBlurFine && _rtRadialBlur)
        RadialBlur(source, *_rtRadialBlurFine, *_rtRadialBlur);
    Composite(source, destination);
}

void CameraPostProcess::DrawOverPicture(RenderTexture* target) {
    Material* m = _materialVignetteBlend.get();
    if (!m) return;
    if (Graphics::IsWarmingUp()) {
        // The passes a later frame may switch to read the scene from a colour texture: one made as theirs would be
        // has their code generated now, as when the scene was drawn into it.
        std::shared_ptr<RenderTexture> color;
        Keep(color, ColorDescriptor({std::max(2, _colorSize.x), std::max(2, _colorSize.y)}, antialiasing), true);
        WarmUpPasses(*color, target);
        return;
    }
    // No vignette at all at a power of 0, as in the composite.
    m->SetFloat("_VignettePower", enableVignette ? vignettePower : 0.0f);
    m->SetFloat("_VignetteThreshold", vignetteThreshold);
    m->SetColor("_ColorMult", ColorMultiplier());
    Graphics::Blit(static_cast<Texture*>(nullptr), target, m);
}

void CameraPostProcess::WarmUpPasses(RenderTexture& source, RenderTexture* destination) {
    // Made as BuildResources makes them: the rasteriser's code depends on the textures' formats and sampling.
    const RenderTextureDescriptor half = HalfSize({std::max(2, source.Width()), std::max(2, source.Height())});
    std::shared_ptr<RenderTexture> ping;
    std::shared_ptr<RenderTexture> pong;
    std::shared_ptr<RenderTexture> radialFine;
    std::shared_ptr<RenderTexture> radial;
    Keep(ping, half, true);
    Keep(pong, half, true);
    Keep(radialFine, half, true);
    Keep(radial, half, true);
    // The depth of field's blur, of nine taps, and the frozen background's of the results and the pause, as many as
    // its reach takes: each names its blur, so each has its own code.
    BlurInto(source, dofBlurRadius, *ping, *pong, false);
    BlurInto(source, backgroundBlurRadius, *ping, *pong, true);
    DrawFrozenBackground(pong, destination);
    if (GameQualitySettings::IsRadialBlurEnabled()) {
        SetRadialBlurValues();
        RadialBlur(source, *radialFine, *radial);
    }
    Material& m = *_materialPostPro;
    m.SetTexture("_ColorTex", std::shared_ptr<Texture>(std::shared_ptr<Texture>(), &source));
    for (const std::vector<std::string>& set : _compositeVariants) {
        auto has = [&set](const char* keyword) { return std::find(set.begin(), set.end(), keyword) != set.end(); };
        for (const char* keyword : {kDofKeyword, kRadialBlurKeyword, kRaindropsKeyword, kLensFlareKeyword}) {
            SetKeyword(m, keyword, has(keyword));
        }
        m.SetTexture("_BlurTex", has(kDofKeyword) ? pong : _rtBlurPong);
        m.SetTexture("_RadialBlurTex", has(kRadialBlurKeyword) ? radial : _rtRadialBlur);
        Graphics::Blit(static_cast<Texture*>(nullptr), destination, &m);
        // And point-sampled, as Composite reads it at one texel a pixel: the rasteriser's code follows the filter.
        if (!enableRaindrops) {
            const FilterMode filter = source.Filter();
            source.SetFilterMode(FilterMode::Point);
            Graphics::Blit(static_cast<Texture*>(nullptr), destination, &m);
            source.SetFilterMode(filter);
        }
    }
    m.SetTexture("_ColorTex", nullptr);
    m.SetTexture("_BlurTex", _rtBlurPong);
    m.SetTexture("_RadialBlurTex", _rtRadialBlur);
    // And the pass that darkens the scene where it was drawn, for the frames that need nothing else.
    if (Material* blend = _materialVignetteBlend.get())
        Graphics::Blit(static_cast<Texture*>(nullptr), destination, blend);
}

void CameraPostProcess::DrawFrozenBackground(const std::shared_ptr<RenderTexture>& blurred,
                                             RenderTexture* destination) {
    Material* frozen = _materialFrozen.get();
    if (!frozen) {
        Graphics::Blit(blurred.get(), destination);
        return;
    }
    // The engine's copy would cost a piece of code of its own for this texture and destination, at every start.
    frozen->SetTexture("_ColorTex", blurred);
    Graphics::Blit(static_cast<Texture*>(nullptr), destination, frozen);
    frozen->SetTexture("_ColorTex", nullptr);
}

void CameraPostProcess::BlurInto(RenderTexture& source, float radius, RenderTexture& ping, RenderTexture& pong,
                                 bool frozen) {
    if (!_materialBlurH || !_materialBlurV) return;
    float r = float(ping.Width()) * (1.0f / kBlurReferenceWidth) * radius;
    int pairs = kFrameBlurTapPairs;
    if (frozen) {
        // Nine taps span four steps of 4r each side (in widths across, and as far on the screen up and down).
        const float reachTexels = 16.0f * r * float(ping.Width());
        pairs =
            std::clamp(int(std::ceil(reachTexels / kFrozenBlurTapTexels)), kFrameBlurTapPairs, kFrozenBlurMaxTapPairs);
    }
    _materialBlurH->SetFloat("_BlurRadius", r);
    _materialBlurV->SetFloat("_BlurRadius", r);
    SetBlurTapPairs(*_materialBlurH, float(pairs));
    SetBlurTapPairs(*_materialBlurV, float(pairs));
    _materialBlurV->SetVector("_BlurDirection", kBlurUpAndDown);
    ping.DiscardContents();
    pong.DiscardContents();
    Graphics::Blit(&source, &ping, _materialBlurH.get());
    Graphics::Blit(&ping, &pong, _materialBlurV.get());
}

void CameraPostProcess::MotionBlur(RenderTexture& source) {
    if (!_materialMotionBlur) return;
    if (_blitRtAccum) {
        Graphics::Blit(&source, _rtAccum.get());
        _blitRtAccum = false;
    }
    Material& m = *_materialMotionBlur;
    m.SetTexture("_MainTex", _rtAccum);
    m.SetFloat("_AccumOrig", 1.0f - motionBlurAmount);
    m.SetFloat("_Contrast", motionBlurContrast);
    m.SetFloat("_Brightness", motionBlurBrightness);
    const glm::vec2 point = _picture.motionPoint;
    const glm::vec2 direction = _picture.motionDirection;
    m.SetVector("_FocusViewportPoint", {point.x, point.y, 0.0f, 0.0f});
    m.SetVector("_FocusViewportDirection", {direction.x, direction.y, 0.0f, 0.0f});
    _rtAccum->MarkRestoreExpected();
    Graphics::Blit(&source, _rtAccum.get(), &m);
}

void CameraPostProcess::SetRadialBlurValues() {
    if (!_materialRadialBlurFine || !_materialRadialBlur) return;
    for (Material* m : {_materialRadialBlurFine.get(), _materialRadialBlur.get()}) {
        m->SetFloat("_StepBlur", radialBlurStep);
        m->SetFloat("_MinDistanceBlur", radialBlurMinDistance);
        m->SetFloat("_MaxDistanceBlur", radialBlurMaxDistance);
        m->SetFloat("_VerticalFactor", radialBlurVerticalFactor);
        m->SetVector("_CenterScreenCoords",
                     {radialBlurCenterScreenCoords.x, radialBlurCenterScreenCoords.y, 0.0f, 0.0f});
        m->SetVector("_VanishingPointScreenCoords",
                     {radialBlurVanishingPointScreenCoords.x, radialBlurVanishingPointScreenCoords.y, 0.0f, 0.0f});
    }
    // The fine pass fills the gaps between the spread pass's taps: its taps, a sixteenth of the smear apart and
    // jittered by up to one spacing (its variant's), cover a quarter of it.
    const float spread = kRadialStepsSpanned / float(kRadialTapsPerPass);
    _materialRadialBlurFine->SetFloat("_TapSpacing", spread / float(kRadialTapsPerPass));
    _materialRadialBlur->SetFloat("_TapSpacing", spread);
}

void CameraPostProcess::RadialBlur(RenderTexture& source, RenderTexture& fine, RenderTexture& destination) {
    if (!_materialRadialBlurFine || !_materialRadialBlur) return;
    fine.DiscardContents();
    destination.DiscardContents();
    Graphics::Blit(&source, &fine, _materialRadialBlurFine.get());
    Graphics::Blit(&fine, &destination, _materialRadialBlur.get());
}

bool CameraPostProcess::ReadsTexelAPixel(const Texture& image, const RenderTexture* destination) const {
    // Rain drops bend the coordinates off the texels' centres.
    if (enableRaindrops) return false;
    glm::ivec2 target(0);
    if (destination) {
        target = {destination->Width(), destination->Height()};
    } else if (const Camera* camera = _cameraColor.Get()) {
        // The camera's rect on the screen: while its picture waits to be drawn, its target is the colour texture.
        target = glm::ivec2(
            glm::round(glm::vec2(Screen::Width(), Screen::Height()) * glm::vec2(camera->rect.z, camera->rect.w)));
    }
    return image.Width() == target.x && image.Height() == target.y;
}

void CameraPostProcess::DeclareCompositeVariants() {
    if (!_materialPostPro) return;
    // The camera states turn the depth of field and the radial blur on and off through a race, where the quality has
    // them (and the vignette, which needs no variant of its own); rain drops and the flare stay as the track's
    // weather set them.
    const bool dof = GameQualitySettings::IsDepthOfFieldEnabled();
    const bool radial = GameQualitySettings::IsRadialBlurEnabled();
    const int key = (dof ? 1 : 0) | (radial ? 2 : 0) | (enableRaindrops ? 4 : 0) | (enableLensFlare ? 8 : 0);
    if (key == _compositeVariantsKey) return;
    _compositeVariantsKey = key;
    std::vector<std::vector<std::string>> sets;
    for (bool withDof : {false, true}) {
        for (bool withRadial : {false, true}) {
            if ((withDof && !dof) || (withRadial && !radial)) continue;
            std::vector<std::string>& set = sets.emplace_back();
            if (withDof) set.emplace_back(kDofKeyword);
            if (withRadial) set.emplace_back(kRadialBlurKeyword);
            if (enableRaindrops) set.emplace_back(kRaindropsKeyword);
            if (enableLensFlare) set.emplace_back(kLensFlareKeyword);
        }
    }
    _materialPostPro->SetKeywordSetsToWarm(sets);
    _compositeVariants = std::move(sets);
    // The first set is the composite's without depth of field or speed blur: without rain drops and the flare too,
    // it is the variant the frozen background's material draws with.
    // Nor can the picture be darkened where it was drawn with either on.
    if (!enableRaindrops && !enableLensFlare) {
        if (!_materialFrozen) _materialFrozen = std::make_shared<Material>(_materialPostPro->GetShader());
        MaterialFor(_materialVignetteBlend, shaderVignetteBlend, "PostProVignetteBlend");
    } else {
        _materialFrozen.reset();
        _materialVignetteBlend.reset();
    }
}

void CameraPostProcess::SetCompositeValues(const Camera& camera, bool withRadialBlur) {
    if (!_materialPostPro) return;
    Material& m = *_materialPostPro;
    if (enableDOF) {
        float focus = dofFocusDistance;
        if (Transform* target = dofAutoFocus.Get())
            focus = glm::length(target->Position() - camera.transform().Position());
        float nearPlane = camera.nearClipPlane;
        float farPlane = camera.farClipPlane;
        float range = std::max(farPlane - nearPlane, 1e-3f);
        float goal = InverseLerp(nearPlane, farPlane, focus);
        _dofCurrentFocusNormalized = MoveTowards(_dofCurrentFocusNormalized, goal, Time::DeltaTime());
        m.EnableKeyword(kDofKeyword);
        m.SetFloat("_DOFFocusDistance", _dofCurrentFocusNormalized);
        m.SetFloat("_DOFNearFocusRange", dofNearFocusRange / range);
        m.SetFloat("_DOFFarFocusRange", dofFarFocusRange / range);
        m.SetFloat("_DOFExposure", dofExposure);
    } else {
        m.DisableKeyword(kDofKeyword);
    }
    SetKeyword(m, kRadialBlurKeyword, withRadialBlur);
    // No vignette at all at a power of 0.
    m.SetFloat("_VignettePower", enableVignette ? vignettePower : 0.0f);
    m.SetFloat("_VignetteThreshold", vignetteThreshold);
    SetKeyword(m, kRaindropsKeyword, enableRaindrops);
    m.SetColor("_ColorMult", glm::mix(glm::vec4(1.0f), colorMult, _currentColorMult));
    SetKeyword(m, kLensFlareKeyword, enableLensFlare);
    if (enableLensFlare) {
        m.SetColor("_LensFlareConfig",
                   {_sunNormalizedPosition.x, _sunNormalizedPosition.y, lensFlareSunSize, _lensFlareIntensity});
    }
}

void CameraPostProcess::Composite(RenderTexture& source, RenderTexture* destination) {
    Material& m = *_materialPostPro;
    std::shared_ptr<Texture> image = enableMotionBlur && _rtAccum ? std::shared_ptr<Texture>(_rtAccum)
                                     : (_rtColor.get() == &source)
                                         ? std::shared_ptr<Texture>(_rtColor)
                                         : std::shared_ptr<Texture>(std::shared_ptr<Texture>(), &source);
    m.SetTexture("_ColorTex", image);
    m.SetTexture("_DepthTex", _rtDepth);
    m.SetTexture("_BlurTex", _rtBlurPong);
    m.SetTexture("_RadialBlurTex", _rtRadialBlur);
    // The material reads the picture from "_ColorTex": no source is bound. Where each pixel takes one texel, a
    // bilinear read gives the texel itself, and a point-sampled one is cheaper to the software rasteriser.
    const bool texelAPixel = ReadsTexelAPixel(*image, destination);
    const FilterMode filter = image->Filter();
    if (texelAPixel) image->SetFilterMode(FilterMode::Point);
    Graphics::Blit(static_cast<Texture*>(nullptr), destination, &m);
    // The speed blur and the frozen background read it filtered.
    image->SetFilterMode(filter);
    // A picture borrowed from the engine must not outlive this step.
    if (image.get() == &source && image != _rtColor) m.SetTexture("_ColorTex", nullptr);
}

}  // namespace sv
