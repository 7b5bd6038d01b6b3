#include "engine/ui/UIModule.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace sv {
namespace {

UIModule* gCurrent = nullptr;
/// Overlays draw after the scene's own (debug) overlays.
constexpr int kOverlayOrder = 100;
/// Frames a canvas may go undrawn before its buffers are freed.
constexpr std::uint64_t kCacheFrames = 30;

/// Whether the canvas whose draw list is kept under `key` (its `ObjectId::Key`) still exists.
bool CanvasExists(std::uint64_t key) {
    return Object::Find(ObjectId{std::uint32_t(key), std::uint32_t(key >> 32)}) != nullptr;
}

void ApplyStencil(const UIBatch& b) {
    switch (b.stencil) {
        case UIStencil::None: glDisable(GL_STENCIL_TEST); return;
        case UIStencil::Test:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glStencilMask(0x00);
            return;
        case UIStencil::Push:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, b.stencilRef - 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glStencilMask(0xFF);
            return;
        case UIStencil::Pop:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            glStencilMask(0xFF);
            return;
    }
}

}  // namespace

UIModule::UIModule() {
    gCurrent = this;
}

UIModule::~UIModule() {
    if (_overlayModule) {
        _overlayModule->RemoveOverlay(_overlayId);
        _overlayModule->RemoveWhileSceneDraws(_aheadId);
    }
    if (gCurrent == this) gCurrent = nullptr;
}

UIModule* UIModule::Current() {
    return gCurrent;
}

void UIModule::Shutdown() {
    _overlayModule = nullptr;
    _caches.clear();
}

glm::ivec2 UIModule::ScreenSize() const {
    if (_screenOverride) return *_screenOverride;
    return {Screen::Width(), Screen::Height()};
}

void UIModule::LayoutCanvases() {
    const glm::ivec2 screen = ScreenSize();
    const std::vector<Canvas*> canvases = Canvas::RootCanvases();
    std::vector<RectTransform*> roots;
    roots.reserve(canvases.size());
    for (Canvas* canvas : canvases) {
        if (canvas->renderMode != CanvasRenderMode::WorldSpace) {
            glm::ivec2 pixels = screen;
            if (canvas->renderMode == CanvasRenderMode::ScreenSpaceCamera && !_screenOverride) {
                if (Camera* cam = canvas->worldCamera.Get(); cam && cam->IsActiveAndEnabled()) {
                    pixels = {cam->PixelRect().z, cam->PixelRect().w};
                }
            }
            if (pixels.x <= 0 || pixels.y <= 0) continue;
            float scale = 1.0f;
            if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
                scale = scaler->ScaleFor(pixels);
            }
            canvas->FitToScreen(pixels, scale);
        }
        roots.push_back(&canvas->Rect());
    }
    // Fitting a canvas reads the screen alone, so every tree can be fitted before the layouts run.
    LayoutRebuilder::RebuildDriven(roots);
}

void UIModule::Layout() {
    LayoutCanvases();
    EnsureHooks();
}

void UIModule::Render() {
    // Drawing happens inside the render module's frame (overlays and camera steps), before it presents.
    EnsureHooks();
    const std::uint64_t frame = Time::FrameCount();
    // A destroyed canvas's list goes at once: its batches hold every texture it drew and its mesh the driver's
    // buffers, which would otherwise stay through the frames of the next scene's load (a menu's car pictures
    // beside a race's build).
    std::erase_if(_caches, [frame](const auto& entry) {
        return entry.second.lastUsedFrame + kCacheFrames < frame || !CanvasExists(entry.first);
    });
}

void UIModule::EnsureHooks() {
    if (!Engine::HasCurrent()) return;
    if (!_overlayModule) {
        if (RenderModule* rm = Engine::Current().GetModule<RenderModule>()) {
            _overlayModule = rm;
            _overlayId = rm->AddOverlay(
                [] {
                    if (UIModule* ui = UIModule::Current()) ui->DrawOverlays(nullptr);
                },
                kOverlayOrder);
            // Building the overlays' lists needs none of the scene's pixels: done while the rasteriser draws them,
            // it is off the frame's path. What changes a canvas after it is caught as the overlays draw, whose
            // build then finds the list unchanged or makes it anew, as it would have.
            _aheadId = rm->AddWhileSceneDraws([] {
                if (UIModule* ui = UIModule::Current(); ui && gpu::Device::Available()) ui->BuildOverlayLists(true);
            });
        }
    }
    if (!_overlayModule) return;
    for (Camera* camera : Camera::AllCameras()) {
        std::uint64_t key = camera->Id().Key();
        if (std::find(_hookedCameras.begin(), _hookedCameras.end(), key) != _hookedCameras.end()) continue;
        _hookedCameras.push_back(key);
        camera->onRenderOverlay.Subscribe(*camera, [](Camera& c) {
            if (UIModule* ui = UIModule::Current()) ui->DrawCameraCanvases(c);
        });
    }
    std::erase_if(_hookedCameras, [](std::uint64_t key) {
        return !Object::Find(ObjectId{std::uint32_t(key & 0xffffffffu), std::uint32_t(key >> 32)});
    });
}

std::vector<Canvas*> UIModule::OverlayCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::RootCanvases()) {
        bool overlay = c->renderMode == CanvasRenderMode::ScreenSpaceOverlay ||
                       (c->renderMode == CanvasRenderMode::ScreenSpaceCamera && !c->worldCamera.Get());
        if (overlay) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

const UIDrawList* UIModule::DrawListOf(const Canvas& canvas) const {
    auto it = _caches.find(canvas.Id().Key());
    return it == _caches.end() ? nullptr : &it->second.list;
}

const UIDrawList& UIModule::BuildDrawList(Canvas& canvas, std::vector<Canvas*>* nested) {
    CanvasCache& cache = _caches[canvas.Id().Key()];
    cache.lastUsedFrame = Time::FrameCount();
    if (CanvasBatcher::Build(canvas, cache.list, nested)) ++_rebuilds;
    return cache.list;
}

std::vector<Rect> UIModule::UnshownTexels(const Texture& texture) {
    std::vector<Rect> unshown;
    int covers = 0;
    const std::uint64_t frame = Time::FrameCount();
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        CanvasCache& cache = _caches[canvases[i]->Id().Key()];
        if (cache.builtForCamerasFrame != frame) {
            cache.nested.clear();
            BuildDrawList(*canvases[i], &cache.nested);
            cache.builtForCamerasFrame = frame;
        }
        const UIDrawList& list = cache.list;
        canvases.insert(canvases.end(), cache.nested.begin(), cache.nested.end());
        for (const UIBatch& batch : list.batches) {
            if (batch.texture.get() == &texture && !batch.opaque) return {};
        }
        for (const UIDrawList::HiddenTexels& hidden : list.hiddenTexels) {
            if (hidden.texture.get() != &texture) continue;
            ++covers;
            unshown = hidden.uv;
        }
    }
    if (covers != 1) return {};
    return unshown;
}

void UIModule::DrawList(CanvasCache& cache, const glm::mat4& canvasToWorld, bool inPixels) {
    const UIDrawList& list = cache.list;
    if (list.batches.empty()) return;
    if (!cache.mesh) {
        cache.mesh = std::make_shared<Mesh>();
        cache.mesh->MarkDynamic();
    }
    if (cache.uploadedSignature != list.signature) {
        Mesh& m = *cache.mesh;
        m.Clear();
        m.SetVertices(list.positions);
        m.SetColors(list.colors);
        m.SetUV(list.uv0);
        m.SetUV2(list.uv1);
        m.SetTangents(list.clips);
        m.SetTriangles(list.indices, 0, false);
        cache.uploadedSignature = list.signature;
    }
    static const int mainTex = Shader::PropertyToID("_MainTex");
    static const int looksId = Shader::PropertyToID("_Looks");
    MaterialPropertyBlock block;
    std::vector<glm::vec4> looks;
    // Drawn at about its own size, a picture's smaller levels add nothing that its largest does not show, and the
    // software rasteriser samples a mipmapped picture at several times the cost of a plain bilinear read.
    const float pixelsPerUnit = inPixels ? glm::length(glm::vec3(canvasToWorld[0])) : 0.0f;
    gpu::Device& device = gpu::Device::Get();
    for (const UIBatch& b : list.batches) {
        device.topLevelOnly = pixelsPerUnit > 0.0f && b.texelsPerUnit <= kTopLevelTexelsPerPixel * pixelsPerUnit;
        const std::shared_ptr<Material> chosen = BatchMaterial(b.material, b.texture != nullptr, b.opaque);
        Material* material = chosen.get();
        if (!b.colorWrite) material = &StateVariant(chosen, StateChange::NoColor);
        if (b.opaque && chosen->state.blend) material = &StateVariant(chosen, StateChange::NoBlend);
        block.Clear();
        if (b.texture) {
            block.SetTexture(mainTex, b.texture);
        } else {
            block.SetTexture(mainTex, PlainTexture());
        }
        if (!b.looks.empty()) {
            // Read as they are drawn, as a material's own values would be.
            looks.clear();
            for (const std::shared_ptr<Material>& look : b.looks) {
                const auto packed = Text::PackLook(*look);
                looks.insert(looks.end(), packed.begin(), packed.end());
            }
            block.SetVectorArray(looksId, looks);
        }
        ApplyStencil(b);
        Graphics::DrawMeshRange(*cache.mesh, canvasToWorld, *material, 0, b.firstIndex, b.indexCount, &block);
    }
    device.topLevelOnly = false;
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
}

void UIModule::WarmUpGraphics(Canvas& canvas, const glm::mat4& canvasToWorld) {
    if (!_warmUpMesh) {
        const glm::vec3 positions[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        const glm::vec4 colors[] = {glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
        const glm::vec2 uv[] = {{0, 0}, {0, 1}, {1, 1}};
        const glm::vec4 clips[3] = {};
        const std::uint32_t indices[] = {0, 1, 2};
        _warmUpMesh = std::make_shared<Mesh>();
        // Laid out as the canvases' batches are, which are rebuilt often: the driver then meets no new layout
        // when a batch first draws with a shader.
        _warmUpMesh->MarkDynamic();
        _warmUpMesh->SetVertices(positions);
        _warmUpMesh->SetColors(colors);
        _warmUpMesh->SetUV(uv);
        _warmUpMesh->SetUV2(uv);
        _warmUpMesh->SetTangents(clips);
        _warmUpMesh->SetTriangles(indices, 0, false);
    }
    static const int mainTex = Shader::PropertyToID("_MainTex");
    std::vector<std::pair<const Material*, const Texture*>> drawn;
    MaterialPropertyBlock block;
    glDisable(GL_STENCIL_TEST);
    for (Graphic* graphic : canvas.gameObject().GetComponentsInChildren<Graphic>(true)) {
        std::shared_ptr<Texture> texture = graphic->MainTexture();
        const std::shared_ptr<Material> own = graphic->MaterialForRendering();
        std::shared_ptr<Material> materials[] = {BatchMaterial(own, texture != nullptr, /*opaque=*/false), nullptr};
        // An opaque picture without a material of its own draws with the opaque one where it covers its canvas.
        if (graphic->opaque && !own) materials[1] = BatchMaterial(own, /*textured=*/true, /*opaque=*/true);
        if (!texture) texture = PlainTexture();
        for (const std::shared_ptr<Material>& material : materials) {
            const std::pair<const Material*, const Texture*> key(material.get(), texture.get());
            if (!material || std::find(drawn.begin(), drawn.end(), key) != drawn.end()) continue;
            drawn.push_back(key);
            block.Clear();
            block.SetTexture(mainTex, texture);
            // Sampled with its smaller levels and without, as it is drawn small or at about its own size.
            for (const bool topLevelOnly : {false, true}) {
                gpu::Device::Get().topLevelOnly = topLevelOnly;
                Graphics::DrawMeshNow(*_warmUpMesh, canvasToWorld, *material, 0, &block);
            }
            gpu::Device::Get().topLevelOnly = false;
        }
    }
}

std::shared_ptr<Material> UIModule::BatchMaterial(const std::shared_ptr<Material>& own, bool textured, bool opaque) {
    if (own) return own;
    if (!_defaultMaterial) _defaultMaterial = std::make_shared<Material>(Shader::Find("UI"));
    if (!_untexturedMaterial) {
        _untexturedMaterial = std::make_shared<Material>(_defaultMaterial->GetShader());
        _untexturedMaterial->EnableKeyword("UI_UNTEXTURED");
    }
    if (opaque) {
        // Made for the first such picture: a material alive at the load's warm-up has its program linked there.
        if (!_opaqueMaterial) _opaqueMaterial = std::make_shared<Material>(Shader::Find("UIOpaque"));
        return _opaqueMaterial;
    }
    return textured ? _defaultMaterial : _untexturedMaterial;
}

std::shared_ptr<Texture> UIModule::PlainTexture() {
    if (!_plainTexture) {
        constexpr int kSide = 4;
        const std::vector<std::uint8_t> white(std::size_t(kSide * kSide * 4), 255);
        _plainTexture = Texture2D::FromPixels(kSide, kSide, white);
        _plainTexture->SetWrapMode(TextureWrap::Clamp);
        _plainTexture->SetFilterMode(FilterMode::Trilinear);
    }
    return _plainTexture;
}

Material& UIModule::StateVariant(const std::shared_ptr<Material>& source, StateChange change) {
    StateVariantSlot& slot = _variants[{source.get(), change}];
    if (!slot.variant || slot.source.lock() != source || slot.shader.lock() != source->GetShader()) {
        slot.variant = std::make_shared<Material>(*source);
        slot.source = source;
        slot.shader = source->GetShader();
    }
    slot.variant->CopyPropertiesFrom(*source);
    slot.variant->state = source->state;
    if (change == StateChange::NoColor) slot.variant->state.colorWrite = false;
    if (change == StateChange::NoBlend) slot.variant->state.blend = false;
    return *slot.variant;
}

void UIModule::DrawCanvas(Canvas& canvas, const glm::mat4& canvasToWorld, bool inPixels) {
    BuildDrawList(canvas);
    DrawList(_caches[canvas.Id().Key()], canvasToWorld, inPixels);
    if (Graphics::IsWarmingUp()) WarmUpGraphics(canvas, canvasToWorld);
}

std::vector<Canvas*> UIModule::BuildOverlayLists(bool ahead) {
    // Root canvases build their lists, which reports nested canvases with their own sorting.
    // Those the cameras found built this frame are drawn as built.
    const std::uint64_t frame = Time::FrameCount();
    auto build = [&](Canvas& canvas, std::vector<Canvas*>& nested) {
        CanvasCache& cache = _caches[canvas.Id().Key()];
        if (cache.builtForCamerasFrame == frame) {
            if (!ahead) cache.builtForCamerasFrame = 0;
            nested.insert(nested.end(), cache.nested.begin(), cache.nested.end());
        } else {
            BuildDrawList(canvas, &nested);
        }
    };
    std::vector<Canvas*> order = OverlayCanvases();
    std::vector<Canvas*> all;
    for (std::size_t i = 0; i < order.size(); ++i) {
        all.push_back(order[i]);
        std::vector<Canvas*> nested;
        build(*order[i], nested);
        for (std::size_t n = 0; n < nested.size(); ++n) {
            all.push_back(nested[n]);
            std::vector<Canvas*> deeper;
            build(*nested[n], deeper);
            nested.insert(nested.end(), deeper.begin(), deeper.end());
        }
    }
    return all;
}

void UIModule::DrawOverlays(RenderTexture* target) {
    if (!gpu::Device::Available()) return;
    glm::ivec2 size =
        target ? glm::ivec2(target->Width(), target->Height()) : glm::ivec2(Screen::Width(), Screen::Height());
    if (size.x <= 0 || size.y <= 0) return;
    Graphics::SetRenderTarget(target);
    Graphics::SetViewProjection(glm::mat4(1.0f), glm::ortho(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f));
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    // A variant holds its source's values (textures among them): it goes with its source.
    std::erase_if(_variants, [](const auto& entry) { return entry.second.source.expired(); });

    // Every list draws in sorting order.
    std::vector<Canvas*> all = BuildOverlayLists(false);
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // A root canvas that an opaque picture covers whole hides every canvas drawn before it: those cost full-screen
    // fills that never show.
    // A warm-up draws those too: a loading screen covers the canvases it warms.
    std::size_t first = 0;
    for (std::size_t i = Graphics::IsWarmingUp() ? 0 : all.size(); i-- > 0;) {
        if (all[i]->IsRootCanvas() && _caches[all[i]->Id().Key()].list.coversCanvas) {
            first = i;
            break;
        }
    }
    _hiddenCanvases = int(first);
    for (std::size_t i = first; i < all.size(); ++i) {
        DrawList(_caches[all[i]->Id().Key()], all[i]->transform().LocalToWorld(), /*inPixels=*/true);
        if (Graphics::IsWarmingUp() && all[i]->IsRootCanvas())
            WarmUpGraphics(*all[i], all[i]->transform().LocalToWorld());
    }
    if (target) target->MarkDrawn();
}

void UIModule::DrawCameraCanvases(Camera& camera) {
    const std::uint32_t mask = camera.cullingMask;
    bool viewChanged = false;
    for (Canvas* c : Canvas::RootCanvases()) {
        if (c->renderMode == CanvasRenderMode::WorldSpace) {
            if (!(mask & (1u << c->gameObject().Layer()))) continue;
            DrawCanvas(*c, c->transform().LocalToWorld());
        } else if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera && c->worldCamera.Get() == &camera) {
            glm::ivec4 px = camera.PixelRect();
            Graphics::SetViewProjection(glm::mat4(1.0f), glm::ortho(0.0f, float(px.z), 0.0f, float(px.w), -1.0f, 1.0f));
            viewChanged = true;
            DrawCanvas(*c, c->transform().LocalToWorld(), /*inPixels=*/true);
        }
    }
    if (viewChanged) {
        CameraView view = camera.MakeView();
        Graphics::SetViewProjection(view.view, view.projection);
    }
}

}  // namespace sv
