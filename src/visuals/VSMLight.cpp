#include "visuals/VSMLight.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/EventManager.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "racehud/camera/CarCamera.h"
#include "track/RoadLayers.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

constexpr const char* kKeyword = "VSM";
constexpr const char* kFloatKeyword = "VSM_FLOATING_POINT";
constexpr int kMinimumTexels = 16;
constexpr float kLightCameraDepth = -1000.0f;  ///< Renders before every other camera.
/// The map starts as far depth everywhere: nothing casts there, and the blur fades casters into it cleanly.
constexpr glm::vec4 kEmptyMap{1.0f, 1.0f, 0.0f, 0.0f};

/// Folds `value` into a running hash (the 64-bit mix of splitmix).
void Mix(std::uint64_t& hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ull;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebull;
    hash ^= hash >> 31;
}

void MixFloats(std::uint64_t& hash, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Mix(hash, std::bit_cast<std::uint32_t>(values[i]));
}

bool Dirty(const Bounds& candidate, const Bounds& current) {
    return glm::distance(candidate.Min(), current.Min()) > VSMLight::kRecentreDistance ||
           glm::distance(candidate.Max(), current.Max()) > VSMLight::kRecentreDistance;
}

}  // namespace

VSMLight::VSMLight(const VSMLight& other)
    : Component(other),
      eyeCameraOverride(other.eyeCameraOverride),
      isAutoUpdateEnabled(other.isAutoUpdateEnabled),
      isRealtimeRefreshing(other.isRealtimeRefreshing),
      desiredRefreshingInterval(other.desiredRefreshingInterval),
      targetBoundsSize(other.targetBoundsSize),
      rtDepthSize(other.rtDepthSize),
      shadowBias(other.shadowBias),
      shadowVarianceEpsilon(other.shadowVarianceEpsilon),
      shadowIntensity(other.shadowIntensity),
      enableBlur(other.enableBlur),
      blurRadius(other.blurRadius),
      rtBlurDownsampling(other.rtBlurDownsampling) {}

int VSMLight::DepthSize() const {
    // The quality preset sharpens the map at the top level; a change of level rebuilds it at the next frame.
    return std::max(kMinimumTexels, int(rtDepthSize) * std::max(1, QualitySettings::Current().shadowMapScale));
}
int VSMLight::PongSize() const {
    return std::max(kMinimumTexels, DepthSize() / std::max(1, int(rtBlurDownsampling)));
}
Camera* VSMLight::LightCamera() const {
    return _lightCamera.Get();
}

void VSMLight::Awake() {
    // The light camera belongs to the light: weather may add this component to a sun that has none.
    Camera* camera = GetComponent<Camera>();
    if (!camera) {
        camera = &gameObject().AddComponent<Camera>();
        camera->SetEnabled(false);
    }
    _lightCamera = *camera;
    if (!GameQualitySettings::IsVSMEnabled()) {
        Shader::DisableKeyword(kKeyword);
        SetEnabled(false);
        camera->SetEnabled(false);
    }
}

void VSMLight::OnEnable() {
    Shader::EnableKeyword(kKeyword);
    _isRTDirty = true;
    BuildResources();
    StartRoutine(MarkDirtySoon());
    EventManager::Subscribe(&EventManager::onGameManagerStarted, this, &VSMLight::OnGameManagerStarted);
}

void VSMLight::OnDisable() {
    Shader::DisableKeyword(kKeyword);
    if (Camera* camera = _lightCamera.Get()) {
        camera->targetTexture = nullptr;
        camera->SetEnabled(false);
    }
    ReleaseTextures();
    // Switched off means set up again when switched on: the view or the sizes may have changed meanwhile.
    _valid = false;
    EventManager::Unsubscribe(&EventManager::onGameManagerStarted, this, &VSMLight::OnGameManagerStarted);
}

Routine VSMLight::MarkDirtySoon() {
    co_await WaitSeconds{0.1f};
    _isRTDirty = true;
}

void VSMLight::OnGameManagerStarted() {
    if (!_valid) BuildResources();
}

void VSMLight::ReleaseTextures() {
    _rtDepth.reset();
    _rtPong.reset();
}

void VSMLight::SetTargetBoundsWithRenderers(const std::vector<Renderer*>& renderers) {
    _targetBounds = Bounds{};
    bool first = true;
    for (Renderer* r : renderers) {
        if (!r) continue;
        Bounds b = r->WorldBounds();
        if (first) {
            _targetBounds = b;
            first = false;
        } else {
            _targetBounds.Encapsulate(b);
        }
    }
}

void VSMLight::BuildResources() {
    CarCamera* rig = CarCamera::GetCarCamera();
    if (rig) _carCamera = *rig;
    Camera* eye = rig && rig->childCamera.Get() ? rig->childCamera.Get() : eyeCameraOverride.Get();
    if (!eye) return;
    _eyeCamera = *eye;
    Camera* light = _lightCamera.Get();
    if (!light) {
        light = GetComponent<Camera>();
        if (!light) light = &gameObject().AddComponent<Camera>();
        _lightCamera = *light;
    }
    light->SetEnabled(false);
    light->cullingMask = layers::Mask(layers::kVSMCaster) | layers::Mask(layers::kVSMDefault);
    light->clearFlags = CameraClearFlags::SolidColor;
    light->backgroundColor = kEmptyMap;
    light->orthographic = true;
    light->depth = kLightCameraDepth;
    light->aspectOverride = 1.0f;
    if (!_depthShader) _depthShader = Shader::Find("VSMDepth");
    if (!_blurHMaterial) {
        if (auto s = Shader::Find("VSMBlurH")) _blurHMaterial = std::make_shared<Material>(s);
    }
    if (!_blurVMaterial) {
        if (auto s = Shader::Find("VSMBlurV")) _blurVMaterial = std::make_shared<Material>(s);
    }
    bool sizeChanged = !_rtDepth || _rtDepth->Width() != DepthSize();
    bool pongChanged = enableBlur && (!_rtPong || _rtPong->Width() != PongSize());
    if (sizeChanged || pongChanged) {
        ReleaseTextures();
        _isRTDirty = true;
        Shader::EnableKeyword(kFloatKeyword);
        RenderTextureDescriptor d;
        d.width = d.height = DepthSize();
        d.format = RenderTextureFormat::RGHalf;
        d.depthBufferBits = 24;
        _rtDepth = std::make_shared<RenderTexture>(d);
        _rtDepth->SetWrapMode(TextureWrap::Clamp);
        _rtDepth->SetFilterMode(FilterMode::Bilinear);
        if (enableBlur) {
            RenderTextureDescriptor p = d;
            p.width = p.height = PongSize();
            p.depthBufferBits = 0;
            _rtPong = std::make_shared<RenderTexture>(p);
            _rtPong->SetWrapMode(TextureWrap::Clamp);
            _rtPong->SetFilterMode(FilterMode::Bilinear);
        }
    }
    light->targetTexture = _rtDepth;
    if (_depthShader) light->SetReplacementShader(_depthShader, "RenderType");
    if (!_subscribedToCamera) {
        light->onPreRender.Subscribe(this, &VSMLight::OnLightPreRender);
        light->onPostRender.Subscribe(this, &VSMLight::OnLightPostRender);
        _subscribedToCamera = true;
    }
    _valid = _eyeCamera.Get() && _lightCamera.Get() && _rtDepth && (!enableBlur || _rtPong);
}

void VSMLight::LateUpdate() {
    // Sizes set after the set-up (the weather sets them once the component exists) take effect here.
    if (_valid && (!_rtDepth || _rtDepth->Width() != DepthSize() ||
                   (enableBlur && (!_rtPong || _rtPong->Width() != PongSize())))) {
        BuildResources();
    }
    if (!_valid || !isAutoUpdateEnabled || !_eyeCamera.Get()) return;
    UpdateTargetBounds();
}

void VSMLight::UpdateTargetBounds() {
    Camera* eye = _eyeCamera.Get();
    Camera* light = _lightCamera.Get();
    if (!eye || !light) return;
    Plane ground({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));
    glm::vec3 eyePosition = eye->transform().Position();
    if (isRealtimeRefreshing) {
        float t = 0.0f;
        if (!ground.Raycast(Ray(eyePosition, eye->transform().Forward()), t)) return;
        Bounds candidate(eyePosition + eye->transform().Forward() * t, targetBoundsSize);
        if (Dirty(candidate, _targetBounds)) {
            _targetBounds = candidate;
            PlaceLightCamera();
        }
        // The map is drawn again only when what it is drawn from changed: drawn from the same, it would come out
        // the same, and its draw and its two blurs cost the frame three waits for the rasteriser's threads, on a few
        // tiles each. Once drawn, the texture and the values published with it keep it.
        _pendingSignature = MapSignature();
        _isRTDirty = _isRTDirty || _pendingSignature != _drawnSignature;
        light->SetEnabled(_isRTDirty);
        return;
    }
    // Footprint mode: the ground under the far corners of the view, enlarged in the direction of travel.
    std::array<glm::vec3, 4> corners{};
    const glm::vec2 viewport[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        Ray ray = eye->ViewportPointToRay(viewport[i]);
        float t = 0.0f;
        corners[std::size_t(i)] =
            ground.Raycast(ray, t) && t <= eye->farClipPlane ? ray.origin + ray.direction * t : eyePosition;
    }
    glm::vec3 lo = corners[0];
    glm::vec3 hi = corners[0];
    for (glm::vec3 c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    Bounds footprint;
    footprint.SetMinMax({lo.x, 0.0f, lo.z}, {hi.x, 20.0f, hi.z});
    bool leaving = !_targetBounds.Contains(footprint.Min()) || !_targetBounds.Contains(footprint.Max());
    _isRTDirty = _isRTDirty || leaving;
    light->SetEnabled(_isRTDirty);
    if (!_isRTDirty) return;
    CarCamera* rig = _carCamera.Get();
    float speed = rig ? rig->scrollSpeed : 0.0f;
    glm::vec3 travel = rig ? rig->scrollVector : glm::vec3(0.0f);
    float margin = std::max(10.0f, speed * desiredRefreshingInterval * 2.0f);
    glm::vec3 size(std::min(footprint.Size().x + margin, 150.0f), 20.2f, std::min(footprint.Size().z + margin, 150.0f));
    glm::vec3 centre = footprint.center + glm::vec3(travel.x, 0.0f, travel.z) * (margin * 0.4f);
    centre.y = 10.0f;
    _targetBounds = Bounds(centre, size);
    PlaceLightCamera();
}

void VSMLight::PlaceLightCamera() {
    Camera* light = _lightCamera.Get();
    if (!light) return;
    Transform& t = light->transform();
    t.SetPosition(_targetBounds.center);
    glm::vec3 lo = _targetBounds.Min();
    glm::vec3 hi = _targetBounds.Max();
    glm::vec3 localMax(0.0f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        localMax = glm::max(localMax, glm::abs(t.InverseTransformPoint(corner)));
    }
    float aspect = light->aspectOverride > 0.0f ? light->aspectOverride : 1.0f;
    float half = std::max(localMax.y, localMax.x / aspect);
    t.SetPosition(_targetBounds.center - t.Forward() * kCameraBack);
    light->orthographic = true;
    light->orthographicSize = half + 0.1f;
    light->nearClipPlane = 0.1f;
    light->farClipPlane = kLightFar;
    light->depth = kLightCameraDepth;
    light->clearFlags = CameraClearFlags::SolidColor;
    light->backgroundColor = kEmptyMap;
}

void VSMLight::OnLightPreRender(Camera& camera) {
    if (_valid && _depthShader) camera.SetReplacementShader(_depthShader, "RenderType");
}

void VSMLight::OnLightPostRender(Camera& camera) {
    if (!_valid || !_rtDepth) return;
    const glm::mat4 bias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f,
                         1.0f);
    glm::mat4 shadowMatrix = bias * camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    float radius = blurRadius * float(PongSize()) / 2048.0f;
    Shader::SetGlobalFloat("_BlurRadius", radius);
    if (enableBlur && _rtPong && _blurHMaterial && _blurVMaterial) {
        _blurHMaterial->SetFloat("_BlurRadius", radius);
        _blurVMaterial->SetFloat("_BlurRadius", radius);
        Graphics::Blit(_rtDepth.get(), _rtPong.get(), _blurHMaterial.get());
        Graphics::Blit(_rtPong.get(), _rtDepth.get(), _blurVMaterial.get());
    }
    Shader::SetGlobalMatrix("_ShadowMatrix", shadowMatrix);
    Shader::SetGlobalTexture("_ShadowTex", _rtDepth);
    Shader::SetGlobalFloat("_ShadowBias", shadowBias);
    Shader::SetGlobalFloat("_ShadowIntensity", shadowIntensity);
    Shader::SetGlobalFloat("_ShadowVarianceEpsilon", shadowVarianceEpsilon);
    // The load's warm-up draws without clearing, into one pixel, or records its draws instead of making them: the
    // next frame draws the map again.
    if (Graphics::IsWarmingUp()) {
        _isRTDirty = true;
        return;
    }
    _isRTDirty = false;
    _drawnSignature = _pendingSignature;
}

void VSMLight::UpdateSignatureEntries(std::uint32_t mask) {
    const std::vector<Renderer*>& registry = Renderer::All();
    const bool sameActivity = _signatureActivity == Component::ActivityVersion();
    const bool sameLayers = _signatureLayers == GameObject::LayerChanges();
    const bool sameRegistry = registry.size() == _signatureRegistry.size() &&
                              std::equal(registry.begin(), registry.end(), _signatureRegistry.begin());
    if (sameActivity && sameLayers && sameRegistry && _signatureMask == mask) return;
    _signatureActivity = Component::ActivityVersion();
    _signatureLayers = GameObject::LayerChanges();
    _signatureMask = mask;
    if (!sameActivity || !sameRegistry) {
        // While the activity stands, a renderer listed before is the one its entry was made from, with the same
        // transform and filter, and what was read of it holds. In a race the registry changes in about one frame in
        // five while the activity stands, and the registry moves its last renderer into the place of one that
        // leaves: a renderer is looked for where it was, then among the others, and only one not listed before is
        // looked up.
        std::vector<SignatureEntry> entries;
        entries.reserve(registry.size());
        for (std::size_t i = 0; i < registry.size(); ++i) {
            Renderer* r = registry[i];
            if (sameActivity) {
                auto kept = i < _signatureRegistry.size() && _signatureRegistry[i] == r
                                ? _signatureRegistry.begin() + std::ptrdiff_t(i)
                                : std::find(_signatureRegistry.begin(), _signatureRegistry.end(), r);
                if (kept != _signatureRegistry.end()) {
                    entries.push_back(_signatureEntries[std::size_t(kept - _signatureRegistry.begin())]);
                    continue;
                }
            }
            const MeshFilter* filter = dynamic_cast<const MeshRenderer*>(r) ? r->GetComponent<MeshFilter>() : nullptr;
            entries.push_back({r, &r->transform(), filter, r->gameObject().Layer()});
        }
        _signatureEntries.swap(entries);
        _signatureRegistry.assign(registry.begin(), registry.end());
    }
    if (!sameLayers) {
        for (SignatureEntry& entry : _signatureEntries) entry.layer = entry.renderer->gameObject().Layer();
    }
    // A renderer off the light's layers is not read in the frames' walks: what was read of it before may be stale
    // by the time it comes back.
    _casters.clear();
    for (std::size_t i = 0; i < _signatureEntries.size(); ++i) {
        SignatureEntry& entry = _signatureEntries[i];
        if ((mask & (1u << std::uint32_t(entry.layer & 31))) != 0) {
            _casters.push_back(std::uint32_t(i));
        } else {
            entry.read = false;
        }
    }
}

std::uint64_t VSMLight::CasterVersions(const SignatureEntry& entry) {
    std::uint64_t hash = 0;
    entry.transform->NoticePoseChanges();
    Mix(hash, entry.transform->PoseVersion());
    const MeshFilter* filter = entry.filter;
    if (!filter) return hash;
    if (Mesh* mesh = filter->sharedMesh.get()) {
        mesh->NoticeChanges();
        Mix(hash, mesh->ContentVersion());
    }
    for (const MeshFilter::FarLevel& level : filter->farLevels) {
        if (!level.mesh) continue;
        level.mesh->NoticeChanges();
        Mix(hash, level.mesh->ContentVersion());
    }
    return hash;
}

std::uint64_t VSMLight::MapSignature() {
    std::uint64_t hash = 0;
    const Camera* light = _lightCamera.Get();
    if (!light || !_rtDepth) return hash;
    // A new context holds no map (a rebuilt texture marks it dirty).
    Mix(hash, gpu::Device::CurrentGeneration());
    Mix(hash, enableBlur ? 1u : 0u);
    Mix(hash, std::bit_cast<std::uint32_t>(blurRadius));
    const glm::mat4 view = light->WorldToCameraMatrix();
    const glm::mat4 projection = light->ProjectionMatrix();
    MixFloats(hash, &view[0][0], 16);
    MixFloats(hash, &projection[0][0], 16);
    // The registered renderers are those enabled on active objects: one switched on or off changes the list.
    UpdateSignatureEntries(light->cullingMask);
    // The casters' poses and mesh contents have setters that count the changes of what they mark: while no marked
    // transform or mesh changed, the versions read before stand (a marked mesh that is destroyed counts too, as
    // another may come at its address). Nothing tells of a change of a caster's materials or meshes, public fields:
    // those are read in every frame, and the versions again where they changed.
    const bool versionsMoved =
        Transform::NoticedPoseChanges() != _seenPoseChanges || Mesh::NoticedChanges() != _seenMeshChanges;
    // Drawing the frame before has emptied the caches of the renderers and mesh filters, each read in turn: those
    // of the casters a few ahead are asked for while this one is mixed in, in two stages, the second reading what
    // the first has loaded. Asking changes nothing that is read.
    constexpr std::size_t kAhead = 4;
    const std::size_t count = _casters.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const SignatureEntry& ahead = _signatureEntries[_casters[i + kAhead]];
            ahead.renderer->PrefetchForCulling();
            if (ahead.filter) __builtin_prefetch(ahead.filter);
        }
        if (i + kAhead / 2 < count) {
            const SignatureEntry& nearer = _signatureEntries[_casters[i + kAhead / 2]];
            __builtin_prefetch(nearer.renderer->sharedMaterials.data());
            if (nearer.filter) __builtin_prefetch(nearer.filter->farLevels.data());
        }
        SignatureEntry& entry = _signatureEntries[_casters[i]];
        const Renderer* r = entry.renderer;
        std::uint64_t fields = 0;
        Mix(fields, r->Id().Key());
        for (const std::shared_ptr<Material>& m : r->sharedMaterials) {
            Mix(fields, reinterpret_cast<std::uintptr_t>(m.get()));
            Mix(fields, reinterpret_cast<std::uintptr_t>(m ? m->GetShader().get() : nullptr));
        }
        if (const MeshFilter* filter = entry.filter) {
            Mix(fields, reinterpret_cast<std::uintptr_t>(filter->sharedMesh.get()));
            for (const MeshFilter::FarLevel& level : filter->farLevels) {
                Mix(fields, reinterpret_cast<std::uintptr_t>(level.mesh.get()));
            }
        } else {
            // Particles, trails and lines build their meshes as they draw: nothing here tells what they will draw.
            Mix(fields, Time::FrameCount());
        }
        if (versionsMoved || !entry.read || fields != entry.fields) {
            entry.fields = fields;
            entry.versions = CasterVersions(entry);
            entry.read = true;
        }
        Mix(hash, entry.fields);
        Mix(hash, entry.versions);
    }
    _seenPoseChanges = Transform::NoticedPoseChanges();
    _seenMeshChanges = Mesh::NoticedChanges();
    return hash;
}

}  // namespace sv
