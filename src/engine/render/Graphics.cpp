/*
 * Draws at once into a chosen target: full-screen passes through a material, mesh ranges and
 * clears, and keeps the frame's draw counts. A full-screen pass picks the material's program,
 * binds its textures, then the target, then the fixed state, and draws one triangle from an empty
 * vertex array. Mesh draws and view changes are handed to the RenderPipeline instance, while
 * bindings go through gpu::Device so that its cache stays true. The screen rectangle, the property
 * sheet and the counters are shared by the calls here without locking.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Display.h"
#include "engine/render/DrawCodePrefill.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"

namespace sv {
namespace {

Graphics::Statistics gCurrent;
Graphics::Statistics gLast;
bool gHasScreenRect = false;
glm::ivec4 gScreenRect{0};

// Made on first use and kept in a slot outside this function; a slot found empty is filled again
// at the next call.
Material& CopyMaterial() {
    std::shared_ptr<Material>& material = detail::CopyMaterialSlot();
    if (!material) material = std::make_shared<Material>(Shader::Blit());
    return *material;
}

// Shared by every Blit, so a nested Blit must be done with it before the outer one fills it; the
// self-copy path keeps to this by returning early.
PropertySheet& BlitSheet() {
    static PropertySheet sheet;
    return sheet;
}

}  // namespace

// The rectangle is copied, so the caller's pointer need not outlive the call. Null ends its use,
// and Blit to the screen then covers all of it.
void Graphics::SetScreenRect(const glm::ivec4* pixels) {
    gHasScreenRect = pixels != nullptr;
    if (pixels) gScreenRect = *pixels;
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material) {
    Blit(source, destination, material, 0.0f);
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, float undrawnBelow) {
    gpu::Device& device = gpu::Device::Get();
    if (!material) material = &CopyMaterial();
    if (source == destination && source) {
        // Reading and writing one texture is undefined: go through a copy.
        auto copy = RenderTexture::GetTemporary(destination->Descriptor());
        // Both inner calls have a source that differs from their destination, so the recursion
        // stops after one level. The first uses the plain copy material, the second the caller's.
        Blit(source, copy.get(), nullptr);
        Blit(copy.get(), destination, material, undrawnBelow);
        RenderTexture::ReleaseTemporary(copy);
        return;
    }
    PropertySheet& sheet = BlitSheet();
    static const int mainTex = Shader::PropertyToID("_MainTex");
    if (source) {
        // A non-owning handle: the sheet is cleared again before this returns.
        sheet.SetTexture(mainTex, std::shared_ptr<Texture>(std::shared_ptr<Texture>(), source));
    }
    // Bind the textures first: a multisampled source resolves through the framebuffer bindings.
    const PropertySheet* block = source ? &sheet : nullptr;
    gpu::Program& program = material->Program(block);
    // OpenGL ES 3.0 sets uniforms only on the program in use, so this has to come before the
    // properties are applied.
    device.UseProgram(program.handle);
    gpu::ApplyProperties(program, *material->GetShader(), material, block);

    if (destination) {
        glm::ivec2 size = destination->BindForDrawing();
        device.SetViewport({0, 0, size.x, size.y});
    } else {
        device.BindFramebuffer(0);
        device.SetViewport(gHasScreenRect ? gScreenRect : glm::ivec4(0, 0, Screen::Width(), Screen::Height()));
    }
    // Changed on a copy, so the material keeps its own depth and cull settings; the rest of its
    // state still applies to the pass.
    RenderState state = material->state;
    state.zTest = CompareFunction::Always;
    state.zWrite = false;
    state.cull = CullMode::Off;
    device.ApplyState(state);
    device.BindVertexArray(device.FullScreenVao());
    // The rasteriser shades only what the scissor keeps: the rows above the share, within a scissor the caller left
    // on. The warm-up's own scissor already keeps a single pixel, whose draw has the pass's code generated.
    const bool cut = destination && undrawnBelow > 0.0f && !IsWarmingUp();
    const bool wasScissored = device.ScissorEnabled();
    const glm::ivec4 wasRect = device.ScissorRect();
    // With a height of 100 and undrawnBelow 0.25, the kept rows start at 25 and number 75. If a
    // scissor with y 10 and height 50 was on, top becomes 60 and 35 rows remain. Where the two do
    // not overlap, the height is clamped to 0 and nothing is written.
    if (cut) {
        const int height = destination->Height();
        glm::ivec4 kept{0, std::clamp(int(std::floor(undrawnBelow * float(height))), 0, height), destination->Width(),
                        0};
        int top = height;
        if (wasScissored) {
            kept.x = wasRect.x;
            kept.y = std::max(kept.y, wasRect.y);
            kept.z = wasRect.z;
            top = std::min(top, wasRect.y + wasRect.w);
        }
        kept.w = std::max(0, top - kept.y);
        device.SetScissor(true, kept);
    }
    // When Intercept returns true it takes the place of the draw; the call is still counted below.
    if (!DrawCodePrefill::Intercept(program, GL_TRIANGLES, GL_NONE)) glDrawArrays(GL_TRIANGLES, 0, 3);
    if (cut) device.SetScissor(wasScissored, wasRect);
    ++gCurrent.drawCalls;
    if (destination) destination->MarkDrawn();
    if (source) sheet.Clear();
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    Material* material) {
    Blit(source.get(), destination.get(), material);
}

bool Graphics::IsWarmingUp() {
    return RenderPipeline::Instance().IsWarmingUp();
}

void Graphics::WaitForGpu() {
    if (gpu::Device::Available()) glFinish();
}

void Graphics::SetRenderTarget(RenderTexture* target) {
    gpu::Device& device = gpu::Device::Get();
    if (target) {
        glm::ivec2 size = target->BindForDrawing();
        device.SetViewport({0, 0, size.x, size.y});
    } else {
        // Unlike Blit, a null target here takes the whole screen even while a screen rectangle is
        // set.
        device.BindFramebuffer(0);
        device.SetViewport({0, 0, Screen::Width(), Screen::Height()});
    }
}

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, glm::vec4 color) {
    gpu::Device& device = gpu::Device::Get();
    // glClear obeys the write masks, so the default state is applied first, whatever the last draw
    // left. It also obeys the scissor, so one left on limits the clear.
    RenderState open;
    device.ApplyState(open);
    GLbitfield bits = 0;
    if (clearColor) {
        glClearColor(color.x, color.y, color.z, color.w);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (bits) glClear(bits);
}

void Graphics::SetViewProjection(const glm::mat4& view, const glm::mat4& projection) {
    RenderPipeline::Instance().SetViewProjection(view, projection);
}

void Graphics::DrawMeshNow(Mesh& mesh, const glm::mat4& objectToWorld, Material& material, int submesh,
                           const MaterialPropertyBlock* block) {
    // A first index and count of 0 stand for the whole submesh.
    DrawMeshRange(mesh, objectToWorld, material, submesh, 0, 0, block);
}

void Graphics::DrawMeshRange(Mesh& mesh, const glm::mat4& objectToWorld, Material& material, int submesh,
                             std::uint32_t firstIndex, std::uint32_t indexCount, const MaterialPropertyBlock* block) {
    // A submesh out of range or a mesh without vertices is skipped without an error. Below, an
    // empty block is passed as null, as if none were given.
    if (submesh < 0 || submesh >= mesh.SubMeshCount() || mesh.VertexCount() == 0) return;
    RenderPipeline::Instance().Draw(mesh, submesh, firstIndex, indexCount, objectToWorld, material,
                                    block && !block->IsEmpty() ? &block->Sheet() : nullptr, nullptr);
}

const Graphics::Statistics& Graphics::LastFrame() {
    return gLast;
}

Graphics::Statistics& Graphics::CurrentFrame() {
    return gCurrent;
}

void Graphics::EndFrameStatistics() {
    // The counts are copied, so references from LastFrame and CurrentFrame stay valid but show new
    // values. A second call in the same frame would replace the finished counts with those
    // gathered since the first.
    gLast = gCurrent;
    gCurrent = Statistics{};
}

}  // namespace sv
