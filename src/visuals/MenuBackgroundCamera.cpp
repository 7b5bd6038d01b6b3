/*
 * Blurs and tints a camera's picture as the background of a menu, then holds it as a still image.
 * EnableForegroundCameraAndBlur() starts a routine that unfreezes the live picture, moves blur
 * radius and tint towards their targets frame by frame, and freezes the result. Meanwhile
 * PreRender() sends the camera into a reduced texture, and ImageStep() runs the two blur passes
 * and the tint. The flag _updateRT links the two sides: Unfreeze() sets it, Freeze() clears it.
 * Two smaller components crop an image to the screen's aspect and reset a camera's viewport.
 */
#include "visuals/MenuBackgroundCamera.h"

#include <algorithm>
#include <cmath>

#include "core/AndroidBackButtonBinding.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "visuals/BlurPasses.h"

namespace sv {

namespace {

// White multiplies to no change, so it stands for an untinted picture.
constexpr glm::vec4 kNoTint{1.0f, 1.0f, 1.0f, 1.0f};

void SetObjectActive(Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

// Copies the settings alone. Camera reference, textures, working materials and transition state
// are left out, so the copy builds its own in Start().
MenuBackgroundCamera::MenuBackgroundCamera(const MenuBackgroundCamera& other)
    : Component(other),
      backgroundCanvas(other.backgroundCanvas),
      foregroundCamera(other.foregroundCamera),
      foregroundRawImage(other.foregroundRawImage),
      uiDefaultOpaqueMaterial(other.uiDefaultOpaqueMaterial),
      backgroundColor(other.backgroundColor),
      backgroundBlur(other.backgroundBlur),
      animationDuration(other.animationDuration),
      androidBackButtonInhibitor(other.androidBackButtonInhibitor),
      blurHShader(other.blurHShader),
      blurVShader(other.blurVShader) {}

MenuBackgroundCamera::~MenuBackgroundCamera() = default;

void MenuBackgroundCamera::Start() {
    _camera = GetComponent<Camera>();
    if (Camera* camera = _camera.Get()) {
        camera->targetTexture = nullptr;
        // Remembered because Freeze() sets the mask to 0 and Unfreeze() needs the original value
        // back.
        _cameraCullingMask = camera->cullingMask;
        camera->onPreRender.Subscribe(*this, [this](Camera& c) { PreRender(c); });
        camera->onPostRender.Subscribe(*this, [this](Camera& c) { PostRender(c); });
    }
    _lastSeenScreen = {Screen::Width(), Screen::Height()};
    BuildResources(_lastSeenScreen);
}

void MenuBackgroundCamera::BuildResources(glm::ivec2 screen) {
    // This method runs again on every change of screen size. Materials that exist are kept, as
    // they carry the tint and blur radius reached so far.
    if (!_rtMaterial) {
        _rtMaterial = std::make_shared<Material>(Shader::Find("PostProTint"));
        _rtMaterial->SetColor(kNoTint);
    }
    // The still picture carries its tint already, so the image draws it plainly.
    if (!_imageMaterial && uiDefaultOpaqueMaterial)
        _imageMaterial = std::make_shared<Material>(*uiDefaultOpaqueMaterial);
    if (!blurHShader) blurHShader = Shader::Find("PostProBlur");
    if (!blurVShader) blurVShader = Shader::Find("PostProBlur");
    if (!_blurHMaterial && blurHShader) {
        _blurHMaterial = std::make_shared<Material>(blurHShader);
        SetBlurTapPairs(*_blurHMaterial, kBlurNineTapPairs);
    }
    if (!_blurVMaterial && blurVShader) {
        _blurVMaterial = std::make_shared<Material>(blurVShader);
        // Both passes may use the same shader; the direction set here is what makes this one
        // vertical. The horizontal material sets none and relies on the shader's own default.
        _blurVMaterial->SetVector("_BlurDirection", kBlurUpAndDown);
        SetBlurTapPairs(*_blurVMaterial, kBlurNineTapPairs);
    }
    // Half of each side is a quarter of the pixels: 1920 x 1080 becomes 960 x 540. Integer
    // division turns a side of 1 into 0, which the check below treats as a screen without pixels.
    glm::ivec2 half(screen.x / 2, screen.y / 2);
    // Compared before _screen is overwritten. The screen size decides, not the halved one: going
    // from 1920 to 1921 keeps the textures but still retakes a frozen picture.
    bool changed = screen != _screen;
    _screen = screen;
    if (half.x <= 0 || half.y <= 0) {
        // A screen without pixels: no textures, and the camera copies straight through.
        _rtQuarter1.reset();
        _rtQuarter2.reset();
    } else if (!_rtQuarter1 || _rtQuarter1->Width() != half.x || _rtQuarter1->Height() != half.y) {
        RenderTextureDescriptor d;
        d.width = half.x;
        d.height = half.y;
        d.depthBufferBits = 0;
        // The two are created and reset together, so testing _rtQuarter1 is enough to know that
        // both exist.
        _rtQuarter1 = std::make_shared<RenderTexture>(d);
        _rtQuarter2 = std::make_shared<RenderTexture>(d);
        for (auto* rt : {_rtQuarter1.get(), _rtQuarter2.get()}) {
            rt->SetWrapMode(TextureWrap::Clamp);
            rt->SetFilterMode(FilterMode::Bilinear);
        }
    }
    if (RawImage* image = foregroundRawImage.Get()) {
        image->SetMaterial(_imageMaterial);
        image->SetColor(kNoTint);
    }
    _initialized = true;
    // A still picture of another size no longer fits the screen: take it again.
    if (changed && _frozen && _rtQuarter1) StartRoutine(Retake());
    UpdateImageStep();
}

void MenuBackgroundCamera::LateUpdate() {
    if (!_initialized) return;
    glm::ivec2 screen(Screen::Width(), Screen::Height());
    if (screen != _lastSeenScreen) {
        _lastSeenScreen = screen;
        BuildResources(screen);
    }
    UpdateImageStep();
}

void MenuBackgroundCamera::OnDisable() {
    if (Camera* camera = _camera.Get()) {
        camera->RemoveImageSteps(*this);
        camera->targetTexture = nullptr;
    }
    // The flag has to match what the camera holds; otherwise UpdateImageStep() would not add the
    // step again after the component is enabled once more.
    _stepRegistered = false;
}

glm::vec4 MenuBackgroundCamera::currentTint() const {
    return _rtMaterial ? _rtMaterial->Color() : kNoTint;
}

void MenuBackgroundCamera::SetTint(glm::vec4 tint) {
    // The material is the one place where the tint is kept; currentTint() reads it back as the
    // start of the next transition.
    if (_rtMaterial) _rtMaterial->SetColor(tint);
}

void MenuBackgroundCamera::EnableForegroundCameraAndBlur(bool enableCamera, bool enableBlur) {
    foregroundCameraEnabled = enableCamera;
    blurEnabled = enableBlur;
    // A transition still running must end first, or two routines would write blur and tint in the
    // same frame.
    StopRoutine(_transition);
    _transition = StartRoutine(Transition(enableCamera, enableBlur));
}

void MenuBackgroundCamera::Unfreeze() {
    // Enabled for the length of the transition: Freeze() disables it again at the end, in both of
    // its branches.
    if (AndroidBackButtonInhibitor* inhibitor = androidBackButtonInhibitor.Get()) inhibitor->SetEnabled(true);
    if (Canvas* canvas = backgroundCanvas.Get()) canvas->SetEnabled(true);
    if (Camera* camera = _camera.Get()) camera->cullingMask = _cameraCullingMask;
    SetObjectActive(foregroundCamera.Get(), false);
    SetObjectActive(foregroundRawImage.Get(), false);
    _frozen = false;
    _updateRT = true;
    UpdateImageStep();
}

void MenuBackgroundCamera::Freeze() {
    // Without the foreground camera or the textures there is nothing to hold still: the branch
    // below drops the old picture, and the background stays live with its canvas and culling mask
    // untouched.
    if (foregroundCameraEnabled && _rtQuarter1) {
        if (Canvas* canvas = backgroundCanvas.Get()) canvas->SetEnabled(false);
        if (Camera* camera = _camera.Get()) camera->cullingMask = 0;
        SetObjectActive(foregroundCamera.Get(), true);
        SetObjectActive(foregroundRawImage.Get(), true);
        // The still copy is the last blurred picture with its tint; the copy it replaces goes with the assignment.
        Graphics::Blit(_rtQuarter1.get(), _rtQuarter2.get(), _rtMaterial.get());
        // The picture becomes a texture of its own, so the render textures can be discarded or
        // rebuilt while it is on screen.
        _frozenPicture = _rtQuarter2->ToTexture2D(false);
        if (RawImage* image = foregroundRawImage.Get()) {
            image->texture = _frozenPicture;
            image->SetVerticesDirty();
        }
        _frozen = true;
    } else {
        _frozenPicture.reset();
        if (RawImage* image = foregroundRawImage.Get()) image->texture = nullptr;
    }
    if (AndroidBackButtonInhibitor* inhibitor = androidBackButtonInhibitor.Get()) inhibitor->SetEnabled(false);
    // From here on PreRender() no longer redirects the camera, and ImageStep() copies without
    // blurring.
    _updateRT = false;
    UpdateImageStep();
}

Routine MenuBackgroundCamera::Transition(bool enableCamera, bool enableBlur) {
    Unfreeze();
    // Starts from the values reached, not from the ends of the range, so a transition that
    // interrupts another continues without a jump.
    float startBlur = _currentBlur;
    glm::vec4 startTint = currentTint();
    float targetBlur = enableBlur ? backgroundBlur : 0.0f;
    glm::vec4 targetTint = enableBlur ? backgroundColor : kNoTint;
    (void)enableCamera;
    float elapsed = 0.0f;
    // The test uses the time before this frame's step, so the last pass is the one that goes
    // beyond the duration, and its clamped t of 1 lands exactly on the targets. A duration of 0
    // still makes one pass.
    while (elapsed <= animationDuration) {
        elapsed += Time::DeltaTime();
        float t = animationDuration > 0.0f ? std::clamp(elapsed / animationDuration, 0.0f, 1.0f) : 1.0f;
        // From blur 0 to 4 over 0.5 seconds, 0.125 seconds in: t is 0.25 and the blur 1.
        _currentBlur = startBlur + (targetBlur - startBlur) * t;
        SetTint(glm::mix(startTint, targetTint, t));
        if (_blurHMaterial) _blurHMaterial->SetFloat("_BlurRadius", _currentBlur);
        if (_blurVMaterial) _blurVMaterial->SetFloat("_BlurRadius", _currentBlur);
        // Also waits after the last pass, so that a frame can be drawn with the final values
        // before Freeze() copies the picture.
        co_await NextFrame{};
    }
    Freeze();
}

Routine MenuBackgroundCamera::Retake() {
    // One frame of the live background through the blur, then frozen again with the new picture.
    bool camera = foregroundCameraEnabled;
    Unfreeze();
    // Gives the camera a frame to fill the textures, which may just have been rebuilt and hold no
    // picture yet.
    co_await NextFrame{};
    foregroundCameraEnabled = camera;
    Freeze();
}

void MenuBackgroundCamera::UpdateImageStep() {
    Camera* camera = _camera.Get();
    if (!camera) return;
    // The picture only needs a step while it is blurred or on its way: otherwise the camera draws straight out.
    bool wanted = _initialized && IsBackgroundFreeze() && _rtQuarter1;
    // Runs every LateUpdate(), so the step is added or removed only when the need changes; the
    // flag prevents a second registration.
    if (wanted && !_stepRegistered) {
        camera->AddImageStep(*this, [this](RenderTexture& s, RenderTexture* d) { ImageStep(s, d); });
        _stepRegistered = true;
    } else if (!wanted && _stepRegistered) {
        camera->RemoveImageSteps(*this);
        _stepRegistered = false;
    }
}

void MenuBackgroundCamera::PreRender(Camera& camera) {
    if (_initialized && _updateRT && _rtQuarter1) {
        // The camera's target is lent for one render: PostRender() takes it away again.
        camera.targetTexture = _rtQuarter1;
        _rtQuarter1->DiscardContents();
        _rtQuarter2->DiscardContents();
    }
}

void MenuBackgroundCamera::PostRender(Camera& camera) {
    if (_initialized) camera.targetTexture = nullptr;
}

void MenuBackgroundCamera::ImageStep(RenderTexture& source, RenderTexture* destination) {
    if (!(_initialized && IsBackgroundFreeze() && _rtQuarter1)) {
        Graphics::Blit(&source, destination);
        return;
    }
    if (_updateRT) {
        _rtQuarter2->MarkRestoreExpected();
        // Each pass reads one texture and writes the other, as a pass cannot sample the texture it
        // draws into. The blurred picture ends up in _rtQuarter1 without tint; Freeze() reads it
        // from there and adds the tint itself.
        Graphics::Blit(&source, _rtQuarter2.get(), _blurHMaterial.get());
        Graphics::Blit(_rtQuarter2.get(), _rtQuarter1.get(), _blurVMaterial.get());
        Graphics::Blit(_rtQuarter1.get(), destination, _rtMaterial.get());
    } else {
        Graphics::Blit(&source, destination);
        SetObjectActive(foregroundCamera.Get(), true);
    }
}

// Returns x, y, width and height of the centred part of the picture to show. An element of aspect
// 1 on a screen of aspect 2 gives r = 0.5 and the middle half of the width, {0.25, 0, 0.5, 1}; an
// element of aspect 4 gives r = 2 and the middle half of the height, {0, 0.25, 1, 0.5}.
glm::vec4 Raw3DImageAspectRatioAutoAdjust::CropFor(float elementAspect, float screenAspect) {
    float r = screenAspect > 0.0f ? elementAspect / screenAspect : 1.0f;
    if (r <= 1.0f) return {(1.0f - r) * 0.5f, 0.0f, r, 1.0f};
    return {0.0f, (1.0f - 1.0f / r) * 0.5f, 1.0f, 1.0f / r};
}

void Raw3DImageAspectRatioAutoAdjust::Awake() {
    _rawImage = GetComponent<RawImage>();
    // Read once; Update() keeps using this value even if the screen changes shape later.
    _screenAspectRatio = Screen::Aspect();
}

void Raw3DImageAspectRatioAutoAdjust::Update() {
    RawImage* image = _rawImage.Get();
    if (!image) return;
    glm::vec2 size = image->Rect().Size();
    // An element not laid out yet may have no area; this keeps the division below away from zero.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    glm::vec4 crop = CropFor(size.x / size.y, _screenAspectRatio);
    sv::Rect uv{crop.x, crop.y, crop.z, crop.w};
    // Exact comparison is enough, since the same size gives the same result each frame. It avoids
    // marking the vertices dirty when nothing changed.
    if (uv.x == image->uvRect.x && uv.y == image->uvRect.y && uv.width == image->uvRect.width &&
        uv.height == image->uvRect.height) {
        return;
    }
    image->uvRect = uv;
    image->SetVerticesDirty();
}

void CameraFixedAspectRatioPreview::Apply() {
    // The narrowed preview exists only for editing; the game always shows the full viewport.
    if (Camera* camera = GetComponent<Camera>()) camera->rect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
}

}  // namespace sv
