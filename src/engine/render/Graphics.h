#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace sv {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;

/// Immediate drawing, for image steps, tools and the interface.
class Graphics {
public:
    /// Draws `source` over all of `destination` through `material` (the engine's copy shader when nullptr),
    /// with `source` bound as "_MainTex". A null destination is the screen: during a camera's image steps its
    /// rectangle on the screen, otherwise the whole back buffer. A null source leaves "_MainTex" to the material.
    static void Blit(Texture* source, RenderTexture* destination, Material* material = nullptr);
    static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                     Material* material = nullptr);
    /// As Blit into a texture, but writes only its rows above the bottom share `undrawnBelow` of its height (those
    /// below keep what they held; a scissor left on still holds), for a pass whose lowest rows nothing reads.
    static void Blit(Texture* source, RenderTexture* destination, Material* material, float undrawnBelow);

    /// Makes `target` (nullptr: the screen) the destination of the draws below, over its whole area.
    static void SetRenderTarget(RenderTexture* target);
    static void ClearRenderTarget(bool clearDepth, bool clearColor, glm::vec4 color = {0, 0, 0, 0});
    /// Replaces the view and projection the shaders see (e.g. pixels for an overlay), until the next camera.
    static void SetViewProjection(const glm::mat4& view, const glm::mat4& projection);
    /// Draws one submesh now, into the current target, with the current view and projection.
    static void DrawMeshNow(Mesh& mesh, const glm::mat4& objectToWorld, Material& material, int submesh = 0,
                            const MaterialPropertyBlock* block = nullptr);
    /// Draws a range of a submesh's indices (a static batch's run, an interface batch).
    static void DrawMeshRange(Mesh& mesh, const glm::mat4& objectToWorld, Material& material, int submesh,
                              std::uint32_t firstIndex, std::uint32_t indexCount,
                              const MaterialPropertyBlock* block = nullptr);

    /// True while the cameras draw for `RenderModule::WarmUp`: an image step or overlay then makes each draw it may
    /// make later (other passes, other keyword sets), to have its code generated; one pixel of each target shows it.
    static bool IsWarmingUp();

    /// Waits until every draw issued so far has finished (benchmarks, which time whole frames).
    static void WaitForGpu();

    /// Where a null destination draws: set by the drawing code around a camera's image steps.
    static void SetScreenRect(const glm::ivec4* pixels);

    struct Statistics {
        int drawCalls = 0;
        int triangles = 0;
        int cameras = 0;
        int culled = 0;
        int programChanges = 0;
        int stateChanges = 0;  ///< Blend, depth, cull or mask changes.
        int textureBinds = 0;
    };
    /// Counts of the last rendered frame.
    static const Statistics& LastFrame();
    static Statistics& CurrentFrame();
    static void EndFrameStatistics();
};

}  // namespace sv
