// Internal to the drawing code: culls, sorts and draws for one camera.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"

namespace sv {

class Camera;
class Cubemap;
class Material;
class Mesh;
class PropertySheet;
class Renderer;
class Shader;
class StaticBatch;
struct RenderSettings;

namespace gpu {
struct FrameUniforms;
}

class RenderPipeline {
public:
    static RenderPipeline& Instance();

    /// Per frame, before the cameras: the sky reflection and other scene-wide values.
    void BeginFrame();
    /// Selects the lit shaders' variant for the point lights they shade (`ShadedPointLights`), so that the lights
    /// left out cost no shading. The frame does it; a warm-up does it before it compiles the variants.
    static void ApplyQualityKeywords();
    /// The point lights the lit shaders shade: the fewer of the quality preset's and those that can shine in the
    /// active scene (`RenderSettings::pointLights`), both fixed while a scene runs, so that no variant changes
    /// mid-scene.
    static int ShadedPointLights();
    /// Forgets the lit shaders' variants of other counts of point lights than the keywords applied now select
    /// (`Shader::ReleaseOtherChoicesOf`): a warm-up does it, as the count then holds for the scene's life.
    static int ReleaseOtherPointLightVariants();
    void RenderCamera(Camera& camera);
    /// Called before the image steps of a camera drawn by the frame (not from another camera's callback), once its
    /// draws and callbacks are made: the first step reads its picture and so waits for the rasteriser, whose threads
    /// still shade it while work done here runs. Not called while warming up.
    std::function<void()> onBeforeImageSteps;

    /// One draw with everything resolved; `count` 0 draws the whole submesh from `firstIndex`.
    void Draw(Mesh& mesh, int submesh, std::uint32_t firstIndex, std::uint32_t count, const glm::mat4& matrix,
              Material& material, const PropertySheet* block, Shader* replacement);
    /// Changes the view and projection in the shared camera values and uploads them.
    void SetViewProjection(const glm::mat4& view, const glm::mat4& projection);

    /// While on, each camera drawn makes every draw it can reach once, to have the rasteriser generate its code for
    /// each state before the draw is seen: nothing is culled, what a camera filters with and without anisotropy by
    /// distance draws both ways, particles and trails with nothing to show draw a stand-in, clears are left out and
    /// every pixel but one is scissored away, image steps and overlays included. The rasteriser's code is keyed on
    /// the program and the draw state (blend, depth, targets, samplers), not on the scissor.
    void SetWarmingUp(bool on) { _warmingUp = on; }
    bool IsWarmingUp() const { return _warmingUp; }

    /// Drops the sky material and reflection it made.
    void ReleaseCaches();
    /// The active scene's settings, or defaults without one.
    static const RenderSettings& ActiveSettings();
    /// The shader tag, and its value, by which a shader says that it draws the fog colour alone beyond a linear fog's
    /// end: the cameras cull its opaque renderers lying wholly that far off and below the horizon.
    static constexpr const char* kFogEndTag = "FogEnd";
    static constexpr const char* kFogEndCovers = "Covers";

private:
    struct DrawItem {
        glm::mat4 matrix{1.0f};
        Mesh* mesh = nullptr;
        Material* material = nullptr;
        const PropertySheet* block = nullptr;
        float depth = 0.0f;
        int depthBand = 0;          ///< Opaque things sort by band, then by program, then by depth.
        std::uint32_t program = 0;  ///< The material's shader program.
        int queue = 0;
        int sortingOrder = 0;
        int submesh = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t count = 0;
        bool anisotropic = true;  ///< Near enough to its camera for anisotropic filtering.
    };

    RenderPipeline();
    void FillFrameUniforms(const Camera& camera, const CameraView& view, glm::ivec2 targetSize);
    void Collect(const Camera& camera, const CameraView& view);
    void EmitBatch(StaticBatch& batch, const CameraView& view, Shader* replacement, const Camera& camera);
    bool Accepts(const Material& material, const Camera& camera) const;
    /// The side of a flat mesh's plane (`Mesh::SingleFacingPlane`) from which `view` sees every point of it drawn
    /// with `matrix`: 1 its front, -1 its back, 0 when the mesh is not flat or is seen so nearly edge-on, or so
    /// small, that the rasteriser might take some triangle's facing otherwise.
    static int SideSeen(const Mesh& mesh, const glm::mat4& matrix, const CameraView& view, float pixelsPerUnit);
    /// True when every material of `renderer` is opaque and its shader fogs it wholly beyond the fog's end.
    static bool IsCoveredByFog(const Renderer& renderer);
    Material* SkyMaterial();
    /// The lowest row (in the target, from the bottom) of `viewport` that may look above the horizon; rows under it
    /// see only the ground half of the sky.
    static int FirstRowAboveHorizon(const CameraView& view, glm::ivec4 viewport);
    void DrawSky(Material& sky);
    void DrawItems(bool opaque, Shader* replacement);
    /// Enables the scissor test on `rect`, or disables it; while warming up it keeps the one pixel drawn.
    void SetScissor(bool enabled, glm::ivec4 rect = {});
    /// Adds a draw; while warming up for a camera with an anisotropy reach, once with and once without.
    void Add(DrawItem item);

    std::unique_ptr<gpu::FrameUniforms> _frame;
    std::vector<DrawItem> _items;
    float _sqrAnisotropyReach = 0.0f;  ///< Of the camera being drawn; 0 sets no limit.
    /// Pixels a unit spans across the camera being drawn, at a distance of one unit in a perspective view.
    float _pixelsPerUnit = 0.0f;
    std::vector<std::uint32_t> _order;
    std::vector<StaticBatch*> _touchedBatches;
    std::shared_ptr<Cubemap> _skyCube;
    glm::vec4 _skyCubeColors[3]{};
    std::shared_ptr<Material> _skyMaterial;
    std::uint64_t _pass = 0;
    int _depth = 0;  ///< Nesting of RenderCamera (a camera rendered on request from another's callback).
    bool _warmingUp = false;
};

}  // namespace sv
