#include "engine/render/RenderModule.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCodePrefill.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace sv {
namespace {

constexpr int kTemporaryTextureFrames = 4;  ///< Pooled textures unused this long are freed.

/// Runs one of the frame's hooks, taken by value as it may remove itself, logging what it throws rather than letting
/// it end the frame.
void RunLogged(std::function<void()> hook, const char* what) {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Error("{}: {}", what, e.what());
    }
}

}  // namespace

RenderModule::RenderModule(const DisplaySettings& settings)
    : _ownedDisplay(std::make_unique<Display>(settings)), _display(_ownedDisplay.get()) {}

RenderModule::RenderModule(Display& display) : _display(&display) {}

RenderModule::~RenderModule() = default;

void RenderModule::Shutdown() {
    if (_prefill) _prefill->Finish();
    _overlays.clear();
    detail::ReleaseRenderCaches();
}

namespace detail {

std::shared_ptr<Material>& CopyMaterialSlot() {
    static std::shared_ptr<Material> slot;
    return slot;
}
std::shared_ptr<Material>& DefaultParticleMaterialSlot() {
    static std::shared_ptr<Material> slot;
    return slot;
}
std::shared_ptr<Material>& DefaultRibbonMaterialSlot() {
    static std::shared_ptr<Material> slot;
    return slot;
}
std::shared_ptr<Shader>& BlitShaderSlot() {
    static std::shared_ptr<Shader> slot;
    return slot;
}

void ReleaseRenderCaches() {
    CopyMaterialSlot().reset();
    DefaultParticleMaterialSlot().reset();
    DefaultRibbonMaterialSlot().reset();
    BlitShaderSlot().reset();
    Shader::ReleaseLibrary();
    Shader::ClearGlobals();
    RenderTexture::ReleaseTemporaryPool();
    RenderPipeline::Instance().ReleaseCaches();
    gpu::Device::ReleaseShared();
}

}  // namespace detail

void RenderModule::FitScreenStandIn() {
    gpu::Device& device = gpu::Device::Get();
    glm::ivec2 size = _display->DrawableSize();
    if (_surfaceSize == glm::ivec2(0)) _surfaceSize = size;
    bool needed = _display->IsOffscreen() && size != _surfaceSize;
    bool current = _standIn.framebuffer != 0 && _standIn.generation == device.Generation();
    if (current && (!needed || _standIn.size != size)) {
        device.ForgetFramebuffer(_standIn.framebuffer);
        glDeleteFramebuffers(1, &_standIn.framebuffer);
        glDeleteRenderbuffers(1, &_standIn.color);
        glDeleteRenderbuffers(1, &_standIn.depth);
        _standIn = {};
        current = false;
    }
    if (needed && !current) {
        _standIn.size = size;
        _standIn.generation = device.Generation();
        glGenRenderbuffers(1, &_standIn.color);
        glBindRenderbuffer(GL_RENDERBUFFER, _standIn.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &_standIn.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _standIn.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glGenFramebuffers(1, &_standIn.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _standIn.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _standIn.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _standIn.depth);
        device.RestoreFramebuffer();
    }
    device.SetScreenFramebuffer(needed ? _standIn.framebuffer : 0);
}

void RenderModule::RenderCameras() {
    DrawCameras(Engine::HasCurrent() ? Time::DeltaTime() : 0.0f,
                Engine::HasCurrent() ? Time::UnscaledDeltaTime() : 0.0f);
}

int RenderModule::WarmUp() {
    if (!gpu::Device::Available()) return 0;
    RenderPipeline::ApplyQualityKeywords();
    // The count of point lights holds for the scene's life (its quality's and its own): the variants of other
    // counts that earlier scenes linked (a day race's beside the menu's) would hold some 2.5 MB of the driver's each.
    RenderPipeline::ReleaseOtherPointLightVariants();
    const int compiled = Shader::WarmUp();
    // What the walk below reaches that the prefill at the first frame did not (or all of it, when none ran) is made
    // on the prefill's threads first, and the walk then finds its code.
    RecordAndPrefill();
    // Linked, the programs need the compiler no more: its table of the language's built-in functions (some 6 MB in
    // the software rasteriser's driver) goes before the draws below generate their code, and is made again only
    // when a program is next compiled, rather than being held through the race that its programs draw.
    glReleaseShaderCompiler();
    FitScreenStandIn();
    // Not a frame the player sees: its counts are left out of the frame's.
    const Graphics::Statistics counted = Graphics::CurrentFrame();
    RenderPipeline& pipeline = RenderPipeline::Instance();
    // Registered for this pass alone; drawing makes and destroys no objects, so the pointers hold until the end.
    std::vector<Renderer*> hidden = HiddenRenderers();
    for (Renderer* r : hidden) r->Register();
    pipeline.SetWarmingUp(true);
    DrawCamerasAndOverlays();
    pipeline.SetWarmingUp(false);
    for (Renderer* r : hidden) r->Unregister();
    // A draw above may have linked a variant that no material asked for.
    glReleaseShaderCompiler();
    gpu::Device::Get().SetScissor(false);
    Graphics::CurrentFrame() = counted;
    return compiled;
}

void RenderModule::PrefillDrawCode() {
    _prefillAtNextDraw = DrawCodePrefill::Wanted();
}

int RenderModule::RecordAndPrefill() {
    if (!gpu::Device::Available() || !DrawCodePrefill::Wanted()) return 0;
    RenderPipeline::ApplyQualityKeywords();
    FitScreenStandIn();
    const Graphics::Statistics counted = Graphics::CurrentFrame();
    RenderPipeline& pipeline = RenderPipeline::Instance();
    if (!_prefill) _prefill = std::make_unique<DrawCodePrefill>();
    // What the recorded cameras set for their shaders (the sky's reflection, the sun's shadow map) is put back
    // after them: the draws made next see the values they would have seen without the prefill.
    Shader::GlobalState globals = Shader::SaveGlobals();
    // Each new draw goes to a thread as it is recorded, up to the machine's threads but the main one's: the threads
    // generate code while the walk goes on; a walk that finds no new draw (a later load of the same scenes' looks)
    // starts none.
    _prefill->StartRecording(int(std::max(2u, std::thread::hardware_concurrency()) - 1));
    // The pictures asked for before the cameras, taken as they will be after the threads, in the frame's state
    // rather than the warm-up's: only their draws are recorded here.
    MakeDrawsBeforeCameras(true);
    // The walk of `WarmUp`, with each draw recorded instead of made.
    std::vector<Renderer*> hidden = HiddenRenderers();
    for (Renderer* r : hidden) r->Register();
    pipeline.SetWarmingUp(true);
    DrawCamerasAndOverlays();
    _prefill->StopRecording();
    pipeline.SetWarmingUp(false);
    for (Renderer* r : hidden) r->Unregister();
    Shader::RestoreGlobals(std::move(globals));
    gpu::Device::Get().SetScissor(false);
    Graphics::CurrentFrame() = counted;
    if (!_prefill->Running()) return 0;
    return _prefill->Finish();
}

std::vector<Renderer*> RenderModule::HiddenRenderers() {
    std::vector<Renderer*> hidden;
    if (!Engine::HasCurrent()) return hidden;
    SceneManager& scenes = Engine::Current().Scenes();
    std::vector<Scene*> loaded = scenes.Scenes();
    loaded.push_back(&scenes.Persistent());
    for (Scene* scene : loaded) {
        for (GameObject* root : scene->roots) {
            for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
                if (r->_registryIndex < 0) hidden.push_back(r);
            }
        }
    }
    return hidden;
}

void RenderModule::DrawCameras(float seconds, float unscaledSeconds) {
    FitScreenStandIn();
    if (Engine::HasCurrent()) {
        ParticleSystem::SimulateAll(seconds, unscaledSeconds);
        TrailRenderer::RecordAll();
    }
    DrawCamerasAndOverlays();
}

void RenderModule::DrawCamerasAndOverlays() {
    gpu::Device& device = gpu::Device::Get();
    RenderPipeline& pipeline = RenderPipeline::Instance();
    pipeline.BeginFrame();

    Camera::CollectCameras(_cameras);
    bool screenCovered = false;
    for (Camera* c : _cameras) {
        if (!c->targetTexture && c->rect == glm::vec4(0, 0, 1, 1) &&
            (c->clearFlags == CameraClearFlags::Skybox || c->clearFlags == CameraClearFlags::SolidColor)) {
            screenCovered = true;
            break;
        }
    }
    // Nothing clears the back buffer this frame; it starts black rather than with old pictures. Where no camera
    // draws on the screen, the clear waits until the cameras are done: made before them, it would be a pass of its
    // own, which the software rasteriser's threads all wake for as the first camera binds its target.
    const bool clearScreen = !screenCovered && !pipeline.IsWarmingUp();
    const bool camerasDrawOnScreen =
        std::any_of(_cameras.begin(), _cameras.end(), [](const Camera* c) { return !c->targetTexture; });
    if (clearScreen && camerasDrawOnScreen) {
        Graphics::SetRenderTarget(nullptr);
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
    }
    // Raised before the first camera's image steps, whose first read of its picture waits for the rasteriser; a
    // frame with none does the work after its cameras. It comes after the camera's callbacks, which lay out and
    // draw the world and camera canvases: texts laid out in the same order add their glyphs to the shared atlas
    // in the same places.
    bool workDone = pipeline.IsWarmingUp() || _whileSceneDraws.empty();
    auto doWork = [this, &workDone] {
        if (!std::exchange(workDone, true)) RunWhileSceneDraws();
    };
    struct Disarm {
        RenderPipeline& pipeline;
        ~Disarm() { pipeline.onBeforeImageSteps = nullptr; }
    } disarm{pipeline};
    if (!workDone) pipeline.onBeforeImageSteps = doWork;
    _cameraIds.clear();
    _nextFrameCameraIds.clear();
    for (Camera* c : _cameras) _cameraIds.push_back(c->Id());
    for (ObjectId id : _cameraIds) {
        if (auto* c = static_cast<Camera*>(Object::Find(id)); c && c->IsActiveAndEnabled()) c->onBeginFrame.Raise(*c);
    }
    std::erase_if(_cameraIds, [this](ObjectId id) {
        const auto* c = static_cast<const Camera*>(Object::Find(id));
        if (!c || !DrawsAfterOverlays(*c)) return false;
        _nextFrameCameraIds.push_back(id);
        return true;
    });
    const bool recordPictures = !pipeline.IsWarmingUp() && Engine::HasCurrent();
    const std::uint64_t frame = recordPictures ? Time::FrameCount() : 0;
    if (recordPictures) {
        std::erase_if(_nextFramePictures, [frame](const NextFramePicture& p) { return p.frame + 1 < frame; });
    }
    auto render = [&](ObjectId id) {
        // A camera destroyed or disabled by an earlier camera's callback this frame is skipped.
        auto* c = static_cast<Camera*>(Object::Find(id));
        if (!c || !c->IsActiveAndEnabled()) return;
        // The target as the frame began: a camera whose picture is shown through its own passes holds it only from
        // then until its draw.
        const std::shared_ptr<RenderTexture> target = c->targetTexture;
        try {
            c->Render();
        } catch (const std::exception& e) {
            Log::Error("camera {}: {}", c->Path(), e.what());
            return;
        }
        // Kept for every camera that draws into a texture, so that one drawn in its place this frame (a cut) may
        // draw ahead in the next.
        if (!target) return;
        std::erase_if(_nextFramePictures, [id](const NextFramePicture& p) { return p.camera == id; });
        // A warm-up's draws (every renderer shown, one pixel of each target) leave no picture to show.
        if (recordPictures) {
            _nextFramePictures.push_back({id, target->Id(), frame, c->scissorRect, c->undrawnRects});
        }
    };
    for (ObjectId id : _cameraIds) render(id);
    if (clearScreen && !camerasDrawOnScreen) {
        Graphics::SetRenderTarget(nullptr);
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
    }
    pipeline.onBeforeImageSteps = nullptr;
    doWork();
    if (!_overlays.empty()) {
        Graphics::SetRenderTarget(nullptr);
        for (std::size_t i = 0; i < _overlays.size(); ++i) RunLogged(_overlays[i].draw, "overlay");
    }
    // Submitted while the rasteriser draws the screen: their pictures are the next frame's.
    for (ObjectId id : _nextFrameCameraIds) render(id);
    device.BindFramebuffer(0);
}

bool RenderModule::DrawsAfterOverlays(const Camera& camera) const {
    if (!camera.drawsForNextFrame || !camera.targetTexture || !camera.targetTexture->IsCreated()) return false;
    if (RenderPipeline::Instance().IsWarmingUp() || !Engine::HasCurrent()) return false;
    const std::uint64_t frame = Time::FrameCount();
    const ObjectId id = camera.Id();
    const ObjectId target = camera.targetTexture->Id();
    auto within = [](glm::vec4 inner, glm::vec4 outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.z <= outer.x + outer.z &&
               inner.y + inner.w <= outer.y + outer.w;
    };
    auto apart = [](glm::vec4 a, glm::vec4 b) {
        return a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
    };
    // Each part the picture left out must lie outside what this frame draws, or within a part it leaves out too.
    auto drewAllShownNow = [&](const NextFramePicture& p) {
        if (!within(camera.scissorRect, p.scissorRect)) return false;
        return std::all_of(p.undrawnRects.begin(), p.undrawnRects.end(), [&](glm::vec4 left) {
            return apart(left, camera.scissorRect) ||
                   std::any_of(camera.undrawnRects.begin(), camera.undrawnRects.end(),
                               [&](glm::vec4 now) { return within(left, now); });
        });
    };
    return std::any_of(_nextFramePictures.begin(), _nextFramePictures.end(), [&](const NextFramePicture& p) {
        return p.camera == id && p.target == target && p.frame + 1 == frame && drewAllShownNow(p);
    });
}

void RenderModule::Present() {
    if (!_screenshots.empty()) {
        Bitmap picture = ReadBackBuffer();
        for (auto& path : _screenshots) {
            if (!picture.WritePng(path)) Log::Error("screenshot {} could not be written", path.string());
        }
        _screenshots.clear();
    }
    if (presentEnabled) _display->Swap();
    Graphics::EndFrameStatistics();
    RenderTexture::TrimTemporaryPool(kTemporaryTextureFrames);
    Renderer::AdvanceRenderFrame();
}

void RenderModule::Render() {
    if (Engine::HasCurrent()) {
        _undrawnSeconds += Time::DeltaTime();
        _undrawnUnscaledSeconds += Time::UnscaledDeltaTime();
    }
    if (++_framesSinceDrawn < std::max(1, drawInterval) && _screenshots.empty()) {
        // A picture asked for is taken in a frame that is not drawn too: its cameras may show it in the next.
        MakeDrawsBeforeCameras(false);
        return;
    }
    _framesSinceDrawn = 0;
    if (std::exchange(_prefillAtNextDraw, false)) RecordAndPrefill();
    MakeDrawsBeforeCameras(false);
    DrawCameras(std::exchange(_undrawnSeconds, 0.0f), std::exchange(_undrawnUnscaledSeconds, 0.0f));
    Present();
}

void RenderModule::DrawBeforeCameras(const Object& owner, std::function<void()> draw) {
    _drawsBeforeCameras.push_back({owner.Id(), std::move(draw)});
}

void RenderModule::MakeDrawsBeforeCameras(bool keep) {
    if (_drawsBeforeCameras.empty()) return;
    // A draw may ask for another, which waits for the next frame.
    std::vector<DrawBefore> draws = keep ? _drawsBeforeCameras : std::exchange(_drawsBeforeCameras, {});
    for (const DrawBefore& d : draws) {
        if (!Object::Find(d.owner)) continue;
        try {
            d.draw();
        } catch (const std::exception& e) {
            Log::Error("draw before the cameras: {}", e.what());
        }
    }
}

Bitmap RenderModule::ReadBackBuffer() {
    gpu::Device& device = gpu::Device::Get();
    device.BindFramebuffer(0);
    glm::ivec2 size = _display->DrawableSize();
    Bitmap picture(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    gpu::CheckErrors("back buffer read-back");
    return picture;
}

void RenderModule::RequestScreenshot(std::filesystem::path path) {
    _screenshots.push_back(std::move(path));
}

int RenderModule::AddOverlay(std::function<void()> draw, int order) {
    int id = _nextOverlay++;
    _overlays.push_back({id, order, std::move(draw)});
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderModule::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

int RenderModule::AddWhileSceneDraws(std::function<void()> work) {
    int id = _nextOverlay++;
    _whileSceneDraws.push_back({id, std::move(work)});
    return id;
}

void RenderModule::RemoveWhileSceneDraws(int id) {
    std::erase_if(_whileSceneDraws, [id](const Work& w) { return w.id == id; });
}

void RenderModule::RunWhileSceneDraws() {
    for (std::size_t i = 0; i < _whileSceneDraws.size(); ++i)
        RunLogged(_whileSceneDraws[i].run, "work while the scene draws");
}

}  // namespace sv
