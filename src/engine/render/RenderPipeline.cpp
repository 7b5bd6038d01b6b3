#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Display.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCodePrefill.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {

/// The view's pixels per radian that `Camera::anisotropyDistance` is given for.
constexpr float kAnisotropyReferencePixelsPerRadian = 1000.0f;

/// The square of the distance within which a camera's view filters with anisotropy, 0 for no limit. A surface's
/// texture footprint under one pixel grows with the square of its distance over the view's pixels per radian, so
/// the distance goes with the square root of those.
float SquaredAnisotropyReach(const Camera& camera, const CameraView& view, int pixelsHigh) {
    if (camera.anisotropyDistance <= 0.0f || view.orthographic) return 0.0f;
    // The projection's [1][1] is the cotangent of half the vertical field of view.
    const float pixelsPerRadian = std::max(0.5f * float(pixelsHigh) * view.projection[1][1], 1.0f);
    const float reach = camera.anisotropyDistance * std::sqrt(pixelsPerRadian / kAnisotropyReferencePixelsPerRadian);
    return reach * reach;
}

constexpr int kSkyCubeSize = 32;  ///< Texels per face of the gradient reflection; blurred anyway.
constexpr int kMaxPointLights = 2;
/// The lit shaders' keywords for fewer point lights than kMaxPointLights (ShaderPrelude's SvLight).
constexpr const char* kOnePointLightKeyword = "SV_ONE_POINT_LIGHT";
constexpr const char* kNoPointLightsKeyword = "SV_NO_POINT_LIGHTS";
/// Share of the sky direction's size by which a pixel must look below the horizon to be left to the fog-coloured
/// clear, and whole rows kept on top of that: the interpolated direction is not exact.
constexpr float kHorizonMargin = 1e-3f;
constexpr int kHorizonMarginRows = 2;
/// What a warm-up draws of each target: one pixel in its corner.
constexpr glm::ivec4 kWarmUpScissor{0, 0, 1, 1};

/// The pixels of `viewport` within `share` (x, y, width, height, 0..1 of the viewport), whole pixels outward.
glm::ivec4 ScissorPixels(glm::ivec4 viewport, glm::vec4 share) {
    const glm::vec2 low = glm::clamp(glm::vec2(share.x, share.y), 0.0f, 1.0f);
    const glm::vec2 high = glm::clamp(glm::vec2(share.x + share.z, share.y + share.w), low, glm::vec2(1.0f));
    const glm::vec2 size(float(viewport.z), float(viewport.w));
    const glm::ivec2 from = glm::ivec2(glm::floor(low * size));
    const glm::ivec2 to = glm::ivec2(glm::ceil(high * size));
    return {viewport.x + from.x, viewport.y + from.y, to.x - from.x, to.y - from.y};
}

/// The whole pixels of `viewport` within `share` (x, y, width, height, 0..1 of the viewport), inward.
glm::ivec4 InnerPixels(glm::ivec4 viewport, glm::vec4 share) {
    const glm::vec2 low = glm::clamp(glm::vec2(share.x, share.y), 0.0f, 1.0f);
    const glm::vec2 high = glm::clamp(glm::vec2(share.x + share.z, share.y + share.w), low, glm::vec2(1.0f));
    const glm::vec2 size(float(viewport.z), float(viewport.w));
    const glm::ivec2 from = glm::ivec2(glm::ceil(low * size));
    const glm::ivec2 to = glm::max(glm::ivec2(glm::floor(high * size)), from);
    return {viewport.x + from.x, viewport.y + from.y, to.x - from.x, to.y - from.y};
}

/// How far ahead of the renderer it culls a camera's walk asks for a renderer's fields, and for its object's and
/// transform's (`Renderer::PrefetchForCulling`): a few renderers' work covers a read from memory.
constexpr std::size_t kPrefetchRenderers = 8;
constexpr std::size_t kPrefetchOwners = 4;

/// Opaque things sort by bands of distance along the view, each twice as deep as the one before; band 0 holds
/// what lies nearer than kFirstDepthBand units.
constexpr float kFirstDepthBand = 4.0f;

int DepthBand(float depth) {
    return depth < kFirstDepthBand ? 0 : 1 + std::ilogb(depth / kFirstDepthBand);
}

/// The program a draw of `material` under `block` uses, under a camera's replacement shader when it has one.
gpu::Program& ProgramFor(Material& material, const PropertySheet* block, Shader* replacement) {
    return replacement ? replacement->Variant(material.DrawKeywords(block)) : material.Program(block);
}

GLenum ToGl(MeshTopology t) {
    return t == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
}

}  // namespace

RenderPipeline& RenderPipeline::Instance() {
    static RenderPipeline pipeline;
    return pipeline;
}

RenderPipeline::RenderPipeline() : _frame(std::make_unique<gpu::FrameUniforms>()) {}

void RenderPipeline::ReleaseCaches() {
    _skyCube.reset();
    _skyMaterial.reset();
    _items.clear();
    _touchedBatches.clear();
}

const RenderSettings& RenderPipeline::ActiveSettings() {
    static const RenderSettings defaults;
    if (!Engine::HasCurrent()) return defaults;
    Scene* scene = Engine::Current().Scenes().GetActiveScene();
    return scene ? scene->renderSettings : defaults;
}

int RenderPipeline::ShadedPointLights() {
    const int allowed = std::clamp(QualitySettings::Current().pixelLightCount, 0, kMaxPointLights);
    return std::min(allowed, std::clamp(ActiveSettings().pointLights, 0, kMaxPointLights));
}

void RenderPipeline::ApplyQualityKeywords() {
    // The shaders loop over a count fixed when they are compiled: the software rasteriser shades every pixel
    // through a light that is switched off, as each pixel runs both sides of a branch.
    const int lights = ShadedPointLights();
    const auto set = [](const char* keyword, bool enabled) {
        if (enabled) {
            Shader::EnableKeyword(keyword);
        } else {
            Shader::DisableKeyword(keyword);
        }
    };
    set(kOnePointLightKeyword, lights == 1);
    set(kNoPointLightsKeyword, lights == 0);
}

int RenderPipeline::ReleaseOtherPointLightVariants() {
    return Shader::ReleaseOtherChoicesOf(kOnePointLightKeyword);
}

void RenderPipeline::BeginFrame() {
    ApplyQualityKeywords();
    const RenderSettings& s = ActiveSettings();
    if (s.customReflection) {
        Shader::SetGlobalTexture("sv_ReflectionCube", s.customReflection);
        return;
    }
    if (!_skyCube || _skyCubeColors[0] != s.skyTopColor || _skyCubeColors[1] != s.skyHorizonColor ||
        _skyCubeColors[2] != s.skyGroundColor) {
        _skyCube = Cubemap::Gradient(s.skyTopColor, s.skyHorizonColor, s.skyGroundColor, kSkyCubeSize);
        _skyCubeColors[0] = s.skyTopColor;
        _skyCubeColors[1] = s.skyHorizonColor;
        _skyCubeColors[2] = s.skyGroundColor;
    }
    if (Shader::Globals().Find(Shader::PropertyToID("sv_ReflectionCube")) == nullptr ||
        Shader::Globals().Find(Shader::PropertyToID("sv_ReflectionCube"))->texture != _skyCube) {
        Shader::SetGlobalTexture("sv_ReflectionCube", _skyCube);
    }
}

void RenderPipeline::FillFrameUniforms(const Camera& camera, const CameraView& view, glm::ivec2 size) {
    gpu::FrameUniforms& f = *_frame;
    f.view = view.view;
    f.projection = view.projection;
    f.viewProjection = view.viewProjection;
    f.inverseView = glm::inverse(view.view);
    f.cameraPosition = glm::vec4(view.position, view.orthographic ? 1.0f : 0.0f);
    f.projectionParams = glm::vec4(view.nearClip, view.farClip, 1.0f / view.farClip, 0.0f);
    f.screenParams =
        glm::vec4(float(size.x), float(size.y), 1.0f / float(std::max(size.x, 1)), 1.0f / float(std::max(size.y, 1)));
    if (Engine::HasCurrent()) {
        auto t = float(Time::TimeSinceStart());
        f.time = glm::vec4(t, t / 20.0f, t * 2.0f, Time::DeltaTime());
    }

    const RenderSettings& s = ActiveSettings();
    Light* sun = s.sun.Get();
    if (sun && !sun->IsActiveAndEnabled()) sun = nullptr;
    if (!sun) {
        for (Light* l : Light::All()) {
            if (l->type == LightType::Directional) {
                sun = l;
                break;
            }
        }
    }
    if (sun) {
        f.sunDirection = glm::vec4(-sun->transform().Forward(), 1.0f);
        f.sunColor = glm::vec4(glm::vec3(sun->color) * sun->intensity, 1.0f);
    } else {
        f.sunDirection = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
        f.sunColor = glm::vec4(0.0f);
    }

    // The point lights nearest the camera, counting distance from the edge of their reach.
    Light* chosen[kMaxPointLights] = {nullptr, nullptr};
    float chosenDistance[kMaxPointLights] = {0.0f, 0.0f};
    const int allowed = ShadedPointLights();
    for (Light* l : Light::All()) {
        if (l->type != LightType::Point || l->range <= 0.0f || l->intensity <= 0.0f) continue;
        if ((l->cullingMask & camera.cullingMask) == 0) continue;
        float d = glm::length(l->transform().Position() - view.position) - l->range;
        for (int k = 0; k < allowed; ++k) {
            if (!chosen[k] || d < chosenDistance[k]) {
                for (int m = allowed - 1; m > k; --m) {
                    chosen[m] = chosen[m - 1];
                    chosenDistance[m] = chosenDistance[m - 1];
                }
                chosen[k] = l;
                chosenDistance[k] = d;
                break;
            }
        }
    }
    for (int k = 0; k < kMaxPointLights; ++k) {
        if (Light* l = chosen[k]) {
            f.pointLightPosition[std::size_t(k)] = glm::vec4(l->transform().Position(), 1.0f / (l->range * l->range));
            f.pointLightColor[std::size_t(k)] = glm::vec4(glm::vec3(l->color) * l->intensity, 1.0f);
        } else {
            f.pointLightPosition[std::size_t(k)] = glm::vec4(0.0f);
            f.pointLightColor[std::size_t(k)] = glm::vec4(0.0f);
        }
    }

    f.ambientColor = s.ambientColor;
    f.fogColor = s.fogColor;
    float mode = 0.0f;
    if (s.fog) {
        switch (s.fogMode) {
            case FogMode::Linear: mode = 1.0f; break;
            case FogMode::Exponential: mode = 2.0f; break;
            case FogMode::ExponentialSquared: mode = 3.0f; break;
        }
    }
    f.fogParams = glm::vec4(mode, s.fogDensity, s.fogStart, s.fogEnd);
    f.skyTopColor = s.skyTopColor;
    f.skyHorizonColor = s.skyHorizonColor;
    f.skyGroundColor = s.skyGroundColor;
    f.reflectionParams = glm::vec4(s.reflectionIntensity, 0.0f, 0.0f, 0.0f);
    gpu::Device::Get().UploadFrameUniforms(f);
}

int RenderPipeline::SideSeen(const Mesh& mesh, const glm::mat4& matrix, const CameraView& view, float pixelsPerUnit) {
    // The rasteriser takes a triangle's facing from the sign of its area once its corners are rounded to a 256th of
    // a pixel, which can turn only a triangle thinner across the view than a 128th of a pixel: a mesh is left to it
    // unless each of its triangles stays eight times that thick, seen at the narrowest angle and from the farthest
    // point of the mesh. Nor is a mesh that the near or the far plane cuts: the pieces clipping leaves may be slivers.
    constexpr float kLeastPixels = 1.0f / 16.0f;
    constexpr float kLeastSine = 0.005f;  // well clear of the rounding of the sums below
    const std::optional<Mesh::FacingPlane>& plane = mesh.SingleFacingPlane();
    if (!plane || !(pixelsPerUnit > 0.0f)) return 0;
    const glm::mat3 inverse = glm::inverse(glm::mat3(matrix));
    // A normal goes by the inverse transpose, which keeps which side of the plane a point lies on whatever the
    // matrix (a mirrored object's front faces are wound the other way when drawn, and stay on that side). The
    // inverse's size bounds how much the matrix may shorten a length.
    glm::vec3 normal = glm::transpose(inverse) * plane->normal;
    const float normalLength = glm::length(normal);
    const float inverseSize = std::sqrt(glm::dot(inverse[0], inverse[0]) + glm::dot(inverse[1], inverse[1]) +
                                        glm::dot(inverse[2], inverse[2]));
    if (!(normalLength > 0.0f) || !std::isfinite(inverseSize) || !(inverseSize > 0.0f)) return 0;
    normal /= normalLength;
    const Bounds bounds = plane->bounds.Transformed(matrix);
    const float depth = glm::dot(bounds.center - view.position, view.forward);
    const float depthReach = glm::dot(bounds.extents, glm::abs(view.forward));
    if (!(depth - depthReach > view.nearClip) || !(depth + depthReach < view.farClip)) return 0;
    const glm::vec3 onPlane(matrix * glm::vec4(plane->normal * plane->offset, 1.0f));
    const float height = plane->thinnest / inverseSize;
    float facing = 0.0f;
    float sine = 0.0f;
    float pixels = 0.0f;
    if (view.orthographic) {
        facing = -glm::dot(normal, view.forward);
        sine = std::abs(facing);
        pixels = height * pixelsPerUnit;
    } else {
        const float farthest = glm::length(glm::abs(view.position - bounds.center) + bounds.extents);
        facing = glm::dot(normal, view.position - onPlane);
        sine = std::abs(facing) / farthest;
        pixels = height * pixelsPerUnit / farthest;
    }
    if (!(sine >= kLeastSine) || !(pixels * sine >= kLeastPixels)) return 0;
    return facing > 0.0f ? 1 : -1;
}

bool RenderPipeline::IsCoveredByFog(const Renderer& renderer) {
    for (const std::shared_ptr<Material>& material : renderer.sharedMaterials) {
        if (!material || material->RenderQueue() > RenderQueue::kOpaqueLast || material->state.blend) return false;
        if (material->GetShader()->GetTag(kFogEndTag) != kFogEndCovers) return false;
    }
    return true;
}

bool RenderPipeline::Accepts(const Material& material, const Camera& camera) const {
    const std::string& tag = camera.ReplacementTag();
    if (!camera.ReplacementShader() || tag.empty()) return true;
    return material.GetShader()->GetTag(tag) == camera.ReplacementShader()->GetTag(tag);
}

void RenderPipeline::Collect(const Camera& camera, const CameraView& view) {
    _items.clear();
    _touchedBatches.clear();
    ++_pass;
    const std::uint64_t frame = Renderer::RenderFrame();
    const float cullScale = QualitySettings::Current().cullDistanceScale;
    Graphics::Statistics& stats = Graphics::CurrentFrame();
    Shader* replacement = camera.ReplacementShader().get();
    // Beyond the end of a linear fog a shader tagged so draws the fog colour alone, and below the horizon the sky is
    // the fog colour too: an opaque renderer lying wholly that far off and wholly below the camera's eye, all its
    // vertices beyond the end, would add nothing but its triangles. One rising above the eye still stands out as a
    // fog-coloured shape against the sky's gradient there, and stays.
    const RenderSettings& settings = ActiveSettings();
    const bool linearFog = settings.fog && settings.fogMode == FogMode::Linear && settings.fogEnd > 0.0f;
    const float sqrFogEnd = linearFog && !replacement ? settings.fogEnd * settings.fogEnd : 0.0f;

    const std::vector<Renderer*>& all = Renderer::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + kPrefetchRenderers < all.size()) all[i + kPrefetchRenderers]->PrefetchForCulling();
        if (i + kPrefetchOwners < all.size()) all[i + kPrefetchOwners]->PrefetchOwnerForCulling();
        Renderer* r = all[i];
        const int layer = r->gameObject().Layer();
        if ((camera.cullingMask & (1u << std::uint32_t(layer & 31))) == 0) continue;
        if (r->sharedMaterials.empty()) continue;
        const Bounds bounds = r->WorldBounds();
        const float sqrDistance = bounds.SqrDistance(view.position);
        if (!_warmingUp) {
            if (!TestPlanesAABB(view.frustum, bounds)) {
                ++stats.culled;
                continue;
            }
            const float limit = camera.layerCullDistances[std::size_t(layer & 31)] * cullScale;
            if (limit > 0.0f && sqrDistance > limit * limit) {
                ++stats.culled;
                continue;
            }
            if (sqrFogEnd > 0.0f && sqrDistance > sqrFogEnd && bounds.Max().y <= view.position.y &&
                IsCoveredByFog(*r)) {
                ++stats.culled;
                continue;
            }
            r->MarkVisible(frame);
        }
        const float depth = glm::dot(bounds.center - view.position, view.forward);
        if (const auto& batch = r->Batch()) {
            for (int e : r->BatchEntries()) {
                StaticBatch::Entry& entry = batch->Entries()[std::size_t(e)];
                entry.visibleFrame = _pass;
                entry.level = batch->EntryLevelAt(e, sqrDistance, view);
                entry.depth = depth;
            }
            if (batch->touchedPass != _pass) {
                batch->touchedPass = _pass;
                _touchedBatches.push_back(batch.get());
            }
            continue;
        }
        Mesh* mesh = _warmingUp ? r->PrepareWarmUpMesh(view) : r->PrepareMesh(view);
        if (!mesh || mesh->VertexCount() == 0) continue;
        const glm::mat4 matrix = r->DrawMatrix();
        const PropertySheet* block = r->HasPropertyBlock() ? &r->PropertyBlock().Sheet() : nullptr;
        const int submeshes = std::min(mesh->SubMeshCount(), int(r->sharedMaterials.size()));
        const int side = _warmingUp ? 0 : SideSeen(*mesh, matrix, view, _pixelsPerUnit);
        for (int s = 0; s < submeshes; ++s) {
            Material* material = r->sharedMaterials[std::size_t(s)].get();
            if (!material || mesh->IndexCount(s) == 0) continue;
            if (replacement && !Accepts(*material, camera)) continue;
            // A flat mesh seen from the side its state culls would cost a draw and draw nothing.
            const CullMode cull = (replacement ? replacement->DefaultState() : material->state).cull;
            if ((side < 0 && cull == CullMode::Back) || (side > 0 && cull == CullMode::Front)) continue;
            DrawItem item;
            item.matrix = matrix;
            item.mesh = mesh;
            item.material = material;
            item.block = block;
            item.depth = depth;
            item.queue = material->RenderQueue();
            item.sortingOrder = r->sortingOrder;
            item.submesh = s;
            item.anisotropic = _sqrAnisotropyReach <= 0.0f || sqrDistance <= _sqrAnisotropyReach;
            Add(item);
        }
    }
    for (StaticBatch* batch : _touchedBatches) EmitBatch(*batch, view, replacement, camera);
}

void RenderPipeline::Add(DrawItem item) {
    _items.push_back(item);
    if (_warmingUp && _sqrAnisotropyReach > 0.0f) {
        item.anisotropic = !item.anisotropic;
        _items.push_back(item);
    }
}

void RenderPipeline::EmitBatch(StaticBatch& batch, const CameraView& view, Shader* replacement, const Camera& camera) {
    // Runs of neighbouring visible entries of one material become one draw, from a level that holds what each of
    // them chose: a member at its lightest build, or one without far levels, draws the same from any level after.
    const glm::mat4 matrix = batch.Matrix();
    const Bounds bounds = batch.CombinedMesh().GetBounds().Transformed(matrix);
    const float sqrDistance = bounds.SqrDistance(view.position);
    const bool anisotropic = _sqrAnisotropyReach <= 0.0f || sqrDistance <= _sqrAnisotropyReach;
    const float batchDepth = glm::dot(bounds.center - view.position, view.forward);
    auto& entries = batch.Entries();
    auto visible = [&](std::size_t e) { return entries[e].visibleFrame == _pass; };
    auto levelsOf = [&](std::size_t e) { return batch.EntryLevelsLike(int(e), entries[e].level); };
    // Whether the entries from `first` to `last` lie back to back in `level`.
    auto backToBack = [&](std::size_t first, std::size_t last, int level) {
        for (std::size_t e = first + 1; e <= last; ++e) {
            const StaticBatch::Range& before = batch.EntryRange(int(e - 1), level);
            if (batch.EntryRange(int(e), level).start != before.start + before.count) return false;
        }
        return true;
    };
    std::size_t i = 0;
    while (i < entries.size()) {
        if (!visible(i)) {
            ++i;
            continue;
        }
        const int submesh = entries[i].submesh;
        glm::ivec2 levels = levelsOf(i);
        // An opaque run spread along a long batch (a track's scenery) sorts front to back by its nearest member;
        // see-through ones keep the whole batch's place among the others, behind or before them as a whole.
        float nearest = entries[i].depth;
        std::size_t j = i + 1;
        for (; j < entries.size() && visible(j) && entries[j].submesh == submesh; ++j) {
            const glm::ivec2 own = levelsOf(j);
            const glm::ivec2 shared(std::max(levels.x, own.x), std::min(levels.y, own.y));
            if (shared.x > shared.y) break;
            // At a higher level than the run had so far, the run is checked there again.
            if (!backToBack(shared.x == levels.x ? j - 1 : i, j, shared.x)) break;
            levels = shared;
            nearest = std::min(nearest, entries[j].depth);
        }
        const int level = levels.x;
        const StaticBatch::Range& first = batch.EntryRange(int(i), level);
        const StaticBatch::Range& last = batch.EntryRange(int(j - 1), level);
        const std::uint32_t end = last.start + last.count;
        Material* material = batch.Materials()[std::size_t(submesh)].get();
        if (material && end > first.start && (!replacement || Accepts(*material, camera))) {
            DrawItem item;
            item.matrix = matrix;
            item.mesh = batch.LevelMesh(level);
            item.material = material;
            item.queue = material->RenderQueue();
            item.depth = item.queue <= RenderQueue::kOpaqueLast ? nearest : batchDepth;
            item.submesh = submesh;
            item.firstIndex = first.start;
            item.count = end - first.start;
            item.anisotropic = anisotropic;
            Add(item);
        }
        i = j;
    }
}

void RenderPipeline::Draw(Mesh& mesh, int submesh, std::uint32_t firstIndex, std::uint32_t count,
                          const glm::mat4& matrix, Material& material, const PropertySheet* block,
                          Shader* replacement) {
    gpu::Device& device = gpu::Device::Get();
    Shader& shader = replacement ? *replacement : *material.GetShader();
    gpu::Program& program = ProgramFor(material, block, replacement);
    device.ApplyState(replacement ? replacement->DefaultState() : material.state);
    device.UseProgram(program.handle);
    gpu::ApplyProperties(program, shader, &material, block);
    if (program.worldToObject >= 0) {
        const glm::mat4 inverse = glm::inverse(matrix);
        gpu::ApplyObjectMatrices(program, glm::value_ptr(matrix), glm::value_ptr(inverse));
    } else if (program.objectToWorld >= 0) {
        glUniformMatrix4fv(program.objectToWorld, 1, GL_FALSE, glm::value_ptr(matrix));
    }
    mesh.Bind();
    if (count == 0) count = mesh.IndexCount(submesh) - std::min(firstIndex, mesh.IndexCount(submesh));
    if (count == 0) return;
    const std::uint32_t first = mesh.IndexStart(submesh) + firstIndex;
    const bool shortIndices = mesh.UsesShortIndices();
    const std::uintptr_t offset = std::uintptr_t(first) * (shortIndices ? 2u : 4u);
    const MeshTopology topology = mesh.GetTopology(submesh);
    // A mirrored object (a negative scale, as a floor reflection has) turns its triangles inside out: its front
    // faces wind the other way.
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
    if (mirrored) glFrontFace(GL_CCW);
    const GLenum indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // A draw recorded for the prefill is not made, and not counted.
    const bool recorded = DrawCodePrefill::Intercept(program, ToGl(topology), indexType);
    if (!recorded) glDrawElements(ToGl(topology), GLsizei(count), indexType, reinterpret_cast<const void*>(offset));
    if (mirrored) glFrontFace(GL_CW);
    if (recorded) return;
    ++device.counters.draws;
    Graphics::Statistics& stats = Graphics::CurrentFrame();
    ++stats.drawCalls;
    if (topology == MeshTopology::Triangles) stats.triangles += int(count / 3);
}

void RenderPipeline::DrawItems(bool opaque, Shader* replacement) {
    gpu::Device& device = gpu::Device::Get();
    for (std::uint32_t index : _order) {
        const DrawItem& item = _items[index];
        if ((item.queue <= RenderQueue::kOpaqueLast) != opaque) continue;
        device.anisotropyCap = item.anisotropic ? gpu::Device::kUncappedAnisotropy : 1;
        Draw(*item.mesh, item.submesh, item.firstIndex, item.count, item.matrix, *item.material, item.block,
             replacement);
    }
    device.anisotropyCap = gpu::Device::kUncappedAnisotropy;
}

Material* RenderPipeline::SkyMaterial() {
    const RenderSettings& s = ActiveSettings();
    if (s.skybox) return s.skybox.get();
    if (!_skyMaterial) {
        std::shared_ptr<Shader> shader = Shader::Find("Sky");
        if (!shader) return nullptr;
        _skyMaterial = std::make_shared<Material>(shader);
    }
    return _skyMaterial.get();
}

int RenderPipeline::FirstRowAboveHorizon(const CameraView& view, glm::ivec4 viewport) {
    // The sky's vertex shader takes the world direction through a point of the screen (x, y in -1 .. 1) as
    // inverse-view * (x / P00, y / P11, 1); its height is linear in x and y: a x + b y + c.
    const glm::mat4 inverseView = glm::inverse(view.view);
    const float a = inverseView[0][1] / view.projection[0][0];
    const float b = inverseView[1][1] / view.projection[1][1];
    const float c = inverseView[2][1];
    // Upside down or looking straight down, the horizon does not run across the rows from below.
    if (!(b > 0.0f)) return viewport.y;
    // The highest row whose every pixel looks below the horizon: there the sky's height is below zero whatever x.
    const float below = (-kHorizonMargin * (std::abs(a) + b + std::abs(c)) - std::abs(a) - c) / b;
    const float row = std::floor((below * 0.5f + 0.5f) * float(viewport.w)) - float(kHorizonMarginRows);
    return viewport.y + int(std::clamp(row, 0.0f, float(viewport.w)));
}

void RenderPipeline::SetScissor(bool enabled, glm::ivec4 rect) {
    if (_warmingUp) {
        gpu::Device::Get().SetScissor(true, kWarmUpScissor);
    } else {
        gpu::Device::Get().SetScissor(enabled, rect);
    }
}

void RenderPipeline::DrawSky(Material& sky) {
    Material* material = &sky;
    gpu::Device& device = gpu::Device::Get();
    RenderState state = material->state;
    // Drawn at the far plane after the opaque things: only where nothing else is, which spares the fill.
    state.zTest = CompareFunction::LessEqual;
    state.zWrite = false;
    state.cull = CullMode::Off;
    device.ApplyState(state);
    gpu::Program& program = material->Program();
    device.UseProgram(program.handle);
    gpu::ApplyProperties(program, *material->GetShader(), material, nullptr);
    device.BindVertexArray(device.FullScreenVao());
    if (!DrawCodePrefill::Intercept(program, GL_TRIANGLES, GL_NONE)) glDrawArrays(GL_TRIANGLES, 0, 3);
    ++Graphics::CurrentFrame().drawCalls;
}

void RenderPipeline::SetViewProjection(const glm::mat4& view, const glm::mat4& projection) {
    _frame->view = view;
    _frame->projection = projection;
    _frame->viewProjection = projection * view;
    _frame->inverseView = glm::inverse(view);
    _frame->cameraPosition = glm::vec4(glm::vec3(_frame->inverseView[3]), _frame->cameraPosition.w);
    gpu::Device::Get().UploadFrameUniforms(*_frame);
}

void RenderPipeline::RenderCamera(Camera& camera) {
    gpu::Device& device = gpu::Device::Get();
    // A camera drawn from another camera's callback must leave the outer camera's shared values as they were.
    std::unique_ptr<gpu::FrameUniforms> saved;
    if (_depth > 0) saved = std::make_unique<gpu::FrameUniforms>(*_frame);
    // A camera drawn on request outside the frame's camera phase (a wheel's picture taken as its car is set up,
    // before any frame has drawn) takes the quality's variants as the frame's cameras do, rather than compiling
    // and generating code for the variants of the keywords as they last stood.
    if (_depth == 0) ApplyQualityKeywords();
    ++_depth;
    struct Leave {
        RenderPipeline& p;
        std::unique_ptr<gpu::FrameUniforms>& saved;
        ~Leave() {
            --p._depth;
            if (saved) {
                *p._frame = *saved;
                gpu::Device::Get().UploadFrameUniforms(*p._frame);
            }
        }
    } leave{*this, saved};

    ++Graphics::CurrentFrame().cameras;
    const std::shared_ptr<RenderTexture> destination = camera.targetTexture;
    const glm::ivec4 destinationRect = camera.PixelRect();
    camera.onPreRender.Raise(camera);

    const bool steps = camera.HasImageSteps();
    // Steps that only draw over the picture leave it where the camera draws.
    const bool stepsRead = steps && camera.HasImageStepsReadingPicture();
    std::shared_ptr<RenderTexture> drawTarget = camera.targetTexture;
    std::shared_ptr<RenderTexture> temporary;
    glm::ivec4 viewport = camera.PixelRect();
    if (stepsRead && drawTarget == destination) {
        // The scene goes into a texture of the camera's size for the image steps to work on.
        RenderTextureDescriptor d;
        d.width = viewport.z;
        d.height = viewport.w;
        d.depthBufferBits = 24;
        d.msaaSamples = camera.allowMSAA ? QualitySettings::Current().antiAliasing : 1;
        temporary = RenderTexture::GetTemporary(d);
        drawTarget = temporary;
        viewport = {0, 0, d.width, d.height};
    }

    glm::ivec2 targetSize;
    if (drawTarget) {
        targetSize = drawTarget->BindForDrawing();
    } else {
        device.BindFramebuffer(0);
        targetSize = {Screen::Width(), Screen::Height()};
    }
    device.SetViewport(viewport);
    const glm::ivec4 whole(0, 0, targetSize.x, targetSize.y);
    SetScissor(viewport != whole, viewport);
    // Draws stay inside the camera's scissor rectangle within its viewport; clears do not: the rasteriser clears a
    // whole target at once but draws a partial clear as a quad.
    const glm::ivec4 drawn = ScissorPixels(viewport, camera.scissorRect);
    const bool partial = drawn != whole;

    CameraView view = camera.MakeView();
    FillFrameUniforms(camera, view, {viewport.z, viewport.w});

    Shader* replacement = camera.ReplacementShader().get();
    Material* sky = nullptr;
    if (camera.clearFlags == CameraClearFlags::Skybox && !replacement) sky = SkyMaterial();
    const bool drawSky = sky != nullptr;
    // With fog the gradient sky is the fog colour itself below the horizon: a clear paints those rows, and the sky
    // is shaded only where it reaches above the horizon.
    const int skyFromRow = std::max(drawn.y, drawSky && sky == _skyMaterial.get() && ActiveSettings().fog
                                                 ? FirstRowAboveHorizon(view, viewport)
                                                 : viewport.y);

    // Clearing writes through the masks: open them first.
    RenderState open = RenderState{};
    open.zWrite = true;
    open.colorWrite = true;
    device.ApplyState(open);
    switch (_warmingUp ? CameraClearFlags::Nothing : camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (drawSky && skyFromRow > drawn.y) {
                const glm::vec4 c = ActiveSettings().fogColor;
                glClearColor(c.x, c.y, c.z, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            } else if (drawSky) {
                // The sky covers every pixel that nothing else does: no colour clear needed.
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            } else {
                glm::vec4 c = ActiveSettings().skyHorizonColor;
                glClearColor(c.x, c.y, c.z, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            }
            break;
        case CameraClearFlags::SolidColor: {
            glm::vec4 c = camera.backgroundColor;
            glClearColor(c.x, c.y, c.z, c.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    // The parts nothing shows take the nearest depth, which every later draw fails before it is shaded.
    if (!_warmingUp && !camera.undrawnRects.empty()) {
        glClearDepthf(0.0f);
        for (const glm::vec4& share : camera.undrawnRects) {
            const glm::ivec4 hole = InnerPixels(viewport, share);
            if (hole.z <= 0 || hole.w <= 0) continue;
            SetScissor(true, hole);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glClearDepthf(1.0f);
    }
    SetScissor(partial, drawn);

    _sqrAnisotropyReach = SquaredAnisotropyReach(camera, view, viewport.w);
    _pixelsPerUnit = 0.5f * float(viewport.w) * view.projection[1][1];
    Collect(camera, view);
    for (DrawItem& item : _items) {
        item.depthBand = DepthBand(item.depth);
        item.program = ProgramFor(*item.material, item.block, replacement).handle;
    }
    _order.resize(_items.size());
    for (std::uint32_t i = 0; i < _order.size(); ++i) _order[i] = i;
    std::sort(_order.begin(), _order.end(), [this](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = _items[a];
        const DrawItem& y = _items[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.queue <= RenderQueue::kOpaqueLast) {
            // Front to back lets the depth test reject hidden pixels before they are shaded. Within a band of
            // distances, where things seldom hide one another, those of one shader program go together: a
            // change of program costs the rasteriser more than the few pixels shaded in vain.
            if (x.depthBand != y.depthBand) return x.depthBand < y.depthBand;
            if (x.program != y.program) return x.program < y.program;
            if (x.depth != y.depth) return x.depth < y.depth;
        } else {
            if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
            if (x.depth != y.depth) return x.depth > y.depth;
        }
        return a < b;
    });

    DrawItems(true, replacement);
    // The opaque things go to the GPU before the sky and the transparent ones are prepared: the software
    // rasteriser's threads then draw them while this thread works on the rest, instead of waiting for the frame's end.
    glFlush();
    if (drawSky && (skyFromRow < drawn.y + drawn.w || _warmingUp)) {
        const bool cut = skyFromRow > drawn.y;
        if (cut) SetScissor(true, {drawn.x, skyFromRow, drawn.z, drawn.y + drawn.w - skyFromRow});
        DrawSky(*sky);
        if (cut) SetScissor(partial, drawn);
    }
    DrawItems(false, replacement);
    camera.onRenderOverlay.Raise(camera);
    SetScissor(false);
    if (drawTarget) drawTarget->MarkDrawn();

    camera.onPostRender.Raise(camera);
    if (steps && onBeforeImageSteps && _depth == 1 && !_warmingUp) onBeforeImageSteps();

    if (steps) {
        // Each live step that reads the picture reads the previous result; the last of them writes to the camera's
        // real destination. A step drawn over the picture draws onto wherever it lies at its turn.
        std::shared_ptr<RenderTexture> current = drawTarget;
        std::shared_ptr<RenderTexture> ownedCurrent = temporary;
        // Steps added while these run wait for the next frame.
        const std::size_t count = camera.ImageStepCount();
        std::size_t lastReading = count;
        while (lastReading > 0 &&
               !(camera.ImageStepReadsPicture(lastReading - 1) && camera.IsImageStepLive(lastReading - 1))) {
            --lastReading;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!camera.IsImageStepLive(i)) continue;
            // One that reads the picture and went live while the steps ran has no place in the chain this frame.
            if (camera.ImageStepReadsPicture(i) && i >= lastReading) continue;
            Graphics::SetScreenRect(&destinationRect);
            if (!camera.ImageStepReadsPicture(i)) {
                camera.RunImageStep(i, nullptr, current.get());
                Graphics::SetScreenRect(nullptr);
                continue;
            }
            const bool final = i + 1 == lastReading;
            std::shared_ptr<RenderTexture> out = final ? destination : nullptr;
            if (!final) {
                RenderTextureDescriptor d = current->Descriptor();
                d.msaaSamples = 1;
                out = RenderTexture::GetTemporary(d);
            }
            camera.RunImageStep(i, current.get(), out.get());
            Graphics::SetScreenRect(nullptr);
            if (ownedCurrent) RenderTexture::ReleaseTemporary(ownedCurrent);
            current = out;
            ownedCurrent = final ? nullptr : out;
        }
        if (ownedCurrent) RenderTexture::ReleaseTemporary(ownedCurrent);
    } else if (temporary) {
        RenderTexture::ReleaseTemporary(temporary);
    }
}

}  // namespace sv
