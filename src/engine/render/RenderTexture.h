#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace sv {

class RenderTexture;
class Texture2D;

/// The depth buffer of a colour render texture made with `sampleableDepth`: samples as depth in the red channel
/// (0 near .. 1 far), unfiltered. It lives as long as its owner's memory does; once the owner is gone it samples
/// as the far plane.
class RenderTextureDepth final : public Texture {
public:
    explicit RenderTextureDepth(RenderTexture& owner);
    TextureDimension Dimension() const override { return TextureDimension::Tex2D; }
    unsigned NativeHandle() override;

private:
    friend class RenderTexture;
    RenderTexture* _owner;  ///< Not owning; cleared by the owner's destructor.
};

enum class RenderTextureFormat : std::uint8_t {
    ARGB32,  ///< RGBA, 8 bits a channel.
    RGHalf,  ///< Red and green, 16-bit floats (blue reads as 0, alpha as 1).
    Depth,   ///< Depth only; samples as depth in the red channel (0 near .. 1 far).
};

struct RenderTextureDescriptor {
    int width = 256;
    int height = 256;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    int depthBufferBits = 24;  ///< 0, 16 or 24; a Depth texture uses it as its precision (16 when 0).
    int msaaSamples = 1;       ///< Multisampled colour is resolved into the texture before it is sampled or read.
    bool useMipMap = false;
    /// The depth buffer is kept in a texture that effects can sample after the draw (DepthTexture()), so they need
    /// not draw the scene a second time for its depth. Multisampled depth is resolved into it like the colour.
    bool sampleableDepth = false;

    friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

/// A texture that cameras and blits draw into.
class RenderTexture : public Texture {
public:
    explicit RenderTexture(const RenderTextureDescriptor& descriptor);
    RenderTexture(int width, int height, int depthBufferBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    const RenderTextureDescriptor& Descriptor() const { return _descriptor; }
    RenderTextureFormat Format() const { return _descriptor.format; }
    int DepthBufferBits() const { return _descriptor.depthBufferBits; }
    int MsaaSamples() const { return _descriptor.msaaSamples; }
    /// The depth of what was drawn into this texture, for a material to sample; null unless the descriptor asked
    /// for `sampleableDepth` with a depth buffer.
    const std::shared_ptr<RenderTextureDepth>& DepthTexture() const { return _depthTexture; }
    TextureDimension Dimension() const override { return TextureDimension::Tex2D; }

    /// Makes the GPU objects now (they are otherwise made on first use). False when the driver refuses.
    bool Create();
    /// Frees the GPU memory; the object stays and is made again on next use.
    void Release();
    bool IsCreated() const;
    /// The contents are not needed any more: the next draw into it may start from garbage.
    void DiscardContents() { _discard = true; }
    /// The contents are reused on purpose (accumulation); nothing to do on this hardware, kept for clarity.
    void MarkRestoreExpected() {}

    /// The colour (or, for a Depth texture, the depth as grey) read back, rows bottom up.
    Bitmap ReadPixels();
    bool WritePng(const std::filesystem::path& path);
    /// Copies the pixels into a texture of the same size that can be kept (a frozen background).
    std::shared_ptr<Texture2D> ToTexture2D(bool mipmaps = false);

    /// A pooled texture with this description; give it back with ReleaseTemporary. Pooled ones unused for a few
    /// frames are freed by the render module.
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    /// Frees pooled textures not used for `frames` frames.
    static void TrimTemporaryPool(int frames);
    /// Frees every pooled texture not in use.
    static void ReleaseTemporaryPool();

    unsigned NativeHandle() override;
    /// Binds the framebuffer for drawing and returns its size; resolves are left for later.
    glm::ivec2 BindForDrawing();
    /// Called after a draw into it: a multisampled texture needs a resolve before it is sampled.
    void MarkDrawn() { _needsResolve = _descriptor.msaaSamples > 1; }

private:
    friend class RenderTextureDepth;
    void Resolve();
    bool HasDepthAttachment() const { return _depthBuffer != 0 || (_depthTexture && _depthTexture->_handle != 0); }

    RenderTextureDescriptor _descriptor;
    std::shared_ptr<RenderTextureDepth> _depthTexture;
    unsigned _framebuffer = 0;  ///< Draws go here (the multisampled one when there is one).
    unsigned _resolveFramebuffer = 0;
    unsigned _depthBuffer = 0;  ///< Renderbuffer, unless the format is Depth or the depth is sampleable unresolved.
    unsigned _msaaColor = 0;    ///< Multisampled colour renderbuffer.
    bool _needsResolve = false;
    bool _discard = false;
};

}  // namespace sv
