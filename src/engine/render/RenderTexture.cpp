/*
 * Creates GPU textures that can be drawn into, along with the framebuffers, depth storage and
 * resolve step they need, and keeps a pool of temporary ones for reuse. Constructing a texture
 * only records its description; the GL objects are made by Create, which binding, sampling and
 * reading back call when the handle is not current. With multisampling, drawing goes into
 * renderbuffers, and Resolve copies the result into the sampled textures before a handle is handed
 * out or pixels are read. A depth companion holds its own GL texture but relies on its owner to
 * create, fill and release it.
 */
#include "engine/render/RenderTexture.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"

namespace sv {
namespace {

// One pooled texture. The pool's shared pointer keeps an idle texture and its GPU memory alive
// until the entry is trimmed or released.
struct PoolEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
    // Value of gPoolFrame when the texture was last handed out or given back; trimming measures
    // idle time from it.
    std::uint64_t lastUsed = 0;
};

// The vector is built on first call. GetTemporary may grow it, so a reference to an entry must not
// be held across that call.
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}
// Pool clock, advanced only by TrimTemporaryPool, so idle ages count calls to that function rather
// than time.
std::uint64_t gPoolFrame = 0;

/// Half-float values read back are mapped to 0..1 by clamping, like a display would show them.
std::uint8_t ToByte(float v) {
    // Adding 0.5 rounds to nearest, as the conversion truncates: 0.5 gives 127.5 + 0.5 = 128, and
    // 1.0 gives 255.5, cut to 255.
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Sizes and sample counts below 1 are raised to 1, so a 0x0 request becomes 1x1. The clamped
// description is the one kept, and so the one the pool compares against later requests.
RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : _descriptor(descriptor) {
    _descriptor.width = std::max(1, _descriptor.width);
    _descriptor.height = std::max(1, _descriptor.height);
    _descriptor.msaaSamples = std::max(1, _descriptor.msaaSamples);
    _width = _descriptor.width;
    _height = _descriptor.height;
    _wrap = TextureWrap::Clamp;
    // Depth textures sample only without filtering in OpenGL ES 3.0.
    _filter = _descriptor.format == RenderTextureFormat::Depth ? FilterMode::Point : FilterMode::Bilinear;
    // A companion is needed only beside a colour format with a depth buffer; in the Depth format
    // the texture itself already holds the depth.
    if (_descriptor.sampleableDepth && _descriptor.depthBufferBits > 0 &&
        _descriptor.format != RenderTextureFormat::Depth) {
        _depthTexture = std::make_shared<RenderTextureDepth>(*this);
    }
}

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format)
    : RenderTexture(RenderTextureDescriptor{width, height, format, depthBufferBits, 1, false}) {}

RenderTexture::~RenderTexture() {
    Release();
    // Others may still share the companion after its owner is gone. Clearing the back pointer
    // makes its NativeHandle fall back to the white texture instead of reaching a destroyed
    // object.
    if (_depthTexture) _depthTexture->_owner = nullptr;
}

RenderTextureDepth::RenderTextureDepth(RenderTexture& owner) : _owner(&owner) {
    _width = owner.Width();
    _height = owner.Height();
    _wrap = TextureWrap::Clamp;
    // Depth textures sample only without filtering in OpenGL ES 3.0.
    _filter = FilterMode::Point;
}

unsigned RenderTextureDepth::NativeHandle() {
    gpu::Device& device = gpu::Device::Get();
    // The order matters: the owner is created first if need be, since that is what makes this
    // depth handle, and only then is the handle tested. A missing owner or a failed creation
    // yields the white texture.
    if (!_owner || (!_owner->IsCreated() && !_owner->Create()) || !HandleIsCurrent()) {
        return device.WhiteTexture().NativeHandle();
    }
    // With multisampling the depth reaches this texture only through the owner's resolve, so it
    // has to run before the handle is sampled.
    _owner->Resolve();
    if (_samplerDirty) {
        device.BindTextureForEdit(GL_TEXTURE_2D, _handle);
        ApplySampler(GL_TEXTURE_2D, false);
    }
    return _handle;
}

bool RenderTexture::IsCreated() const {
    return HandleIsCurrent();
}

void RenderTexture::Release() {
    // GL names are deleted only while the handle is current; otherwise they are merely zeroed,
    // because a stale name could belong to another object by now.
    if (HandleIsCurrent()) {
        gpu::Device& device = gpu::Device::Get();
        for (unsigned fb : {_framebuffer, _resolveFramebuffer}) {
            if (fb) {
                // The device is told before the deletion, since GL may give the same name to a new
                // framebuffer afterwards.
                device.ForgetFramebuffer(fb);
                glDeleteFramebuffers(1, &fb);
            }
        }
        if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
        if (_msaaColor) glDeleteRenderbuffers(1, &_msaaColor);
    }
    if (_depthTexture) _depthTexture->ReleaseHandle();
    _framebuffer = _resolveFramebuffer = _depthBuffer = _msaaColor = 0;
    _needsResolve = false;
    ReleaseHandle();
}

bool RenderTexture::Create() {
    if (HandleIsCurrent()) return true;
    // Reaching this point means the handle is not current, so the old names are dropped without
    // being deleted.
    _handle = 0;
    _framebuffer = _resolveFramebuffer = _depthBuffer = _msaaColor = 0;
    if (_depthTexture) _depthTexture->ReleaseHandle();
    gpu::Device& device = gpu::Device::Get();
    _generation = device.Generation();
    _samplerDirty = true;
    const int w = _descriptor.width;
    const int h = _descriptor.height;
    const bool depthFormat = _descriptor.format == RenderTextureFormat::Depth;

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is capped by what the driver supports: 8 samples with a limit of 4 gives 4.
    // Depth-format textures are never multisampled.
    const int samples = depthFormat ? 1 : std::min(_descriptor.msaaSamples, int(maxSamples));

    glGenTextures(1, &_handle);
    device.BindTextureForEdit(GL_TEXTURE_2D, _handle);
    // Used only for the multisampled colour renderbuffer, and must match the texture's format, as
    // a multisample resolve requires equal formats.
    GLenum colorInternal = GL_RGBA8;
    if (depthFormat) {
        bool wide = _descriptor.depthBufferBits > 16;
        glTexImage2D(GL_TEXTURE_2D, 0, wide ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h, 0, GL_DEPTH_COMPONENT,
                     wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    } else if (_descriptor.format == RenderTextureFormat::RGHalf) {
        colorInternal = GL_RG16F;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, w, h, 0, GL_RG, GL_HALF_FLOAT, nullptr);
    } else if (samples == 1 && device.BgraTargets()) {
        // In the screen's order, the same values as RGBA8's: see `gpu::Device::BgraTargets`. A multisampled one stays
        // RGBA8, since its resolve copies between buffers of one format.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, w, h, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    ApplySampler(GL_TEXTURE_2D, false);

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    if (depthFormat) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _handle, 0);
        // There is no colour attachment here, so both colour drawing and colour reading are
        // switched off for this framebuffer.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    } else {
        if (samples > 1) {
            glGenRenderbuffers(1, &_msaaColor);
            glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorInternal, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _handle, 0);
        }
        if (_descriptor.depthBufferBits > 0) {
            // 24 bits come with 8 of stencil, for the interface's masks drawn into textures.
            bool wide = _descriptor.depthBufferBits > 16;
            GLenum format = wide ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16;
            GLenum attachment = wide ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
            // The depth texture is allocated whatever the sample count: with one sample it is the
            // drawing attachment itself, with more it is the target of the resolve. It shares the
            // renderbuffer's format, which a depth blit requires.
            if (_depthTexture) {
                glGenTextures(1, &_depthTexture->_handle);
                _depthTexture->_generation = device.Generation();
                _depthTexture->_samplerDirty = true;
                device.BindTextureForEdit(GL_TEXTURE_2D, _depthTexture->_handle);
                glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, wide ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT,
                             wide ? GL_UNSIGNED_INT_24_8 : GL_UNSIGNED_SHORT, nullptr);
                _depthTexture->ApplySampler(GL_TEXTURE_2D, false);
            }
            if (_depthTexture && samples == 1) {
                glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, _depthTexture->_handle, 0);
            } else {
                // Multisampled depth draws into a renderbuffer and is resolved into the texture with the colour.
                glGenRenderbuffers(1, &_depthBuffer);
                glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
                if (samples > 1) {
                    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
                } else {
                    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
                }
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, _depthBuffer);
            }
        }
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The resolve framebuffer is built only if the drawing one is complete, and its status then
    // replaces the first, so the test below covers both.
    if (samples > 1 && status == GL_FRAMEBUFFER_COMPLETE) {
        glGenFramebuffers(1, &_resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _handle, 0);
        if (_depthTexture && _depthTexture->_handle) {
            const GLenum attachment =
                _descriptor.depthBufferBits > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, _depthTexture->_handle, 0);
        }
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    // The framebuffers above were bound with direct GL calls, so the device's own binding is put
    // back on success and failure alike.
    device.RestoreFramebuffer();
    gpu::CheckErrors("render texture creation");
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture {} ({}x{}) is incomplete: 0x{:04x}", name, w, h, unsigned(status));
        // Frees whatever was made before the failure, so that a later use starts creation afresh.
        Release();
        return false;
    }
    return true;
}

// Makes the texture the drawing target, creating it if needed, and returns its size in pixels. A
// pending discard is applied once, after binding, because invalidation acts on the bound
// framebuffer.
glm::ivec2 RenderTexture::BindForDrawing() {
    if (!HandleIsCurrent()) Create();
    gpu::Device& device = gpu::Device::Get();
    device.BindFramebuffer(_framebuffer);
    if (_discard) {
        // Lets a tiled GPU skip loading the old contents; harmless elsewhere.
        const GLenum attachments[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (_descriptor.format == RenderTextureFormat::Depth) {
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &attachments[1]);
        } else {
            // Without depth only the colour entry is passed. With 16-bit depth there is no
            // stencil, and GL ignores the absent attachment.
            glInvalidateFramebuffer(GL_FRAMEBUFFER, HasDepthAttachment() ? 3 : 1, attachments);
        }
        _discard = false;
    }
    return {_width, _height};
}

void RenderTexture::Resolve() {
    // Without a resolve framebuffer drawing went straight into the texture, so clearing the flag
    // is enough.
    if (!_needsResolve || !_resolveFramebuffer) {
        _needsResolve = false;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    const GLbitfield buffers = GL_COLOR_BUFFER_BIT | (_depthTexture ? GL_DEPTH_BUFFER_BIT : 0u);
    // Source and target rectangles are equal, and GL demands nearest filtering whenever depth is
    // copied. Stencil is not carried over.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, buffers, GL_NEAREST);
    gpu::Device::Get().RestoreFramebuffer();
    _needsResolve = false;
}

unsigned RenderTexture::NativeHandle() {
    if (!HandleIsCurrent() && !Create()) return gpu::Device::Get().BlackTexture().NativeHandle();
    Resolve();
    if (_samplerDirty) {
        gpu::Device::Get().BindTextureForEdit(GL_TEXTURE_2D, _handle);
        ApplySampler(GL_TEXTURE_2D, false);
    }
    return _handle;
}

Bitmap RenderTexture::ReadPixels() {
    // An empty bitmap is returned when the texture cannot be created.
    if (!HandleIsCurrent() && !Create()) return {};
    if (_descriptor.format == RenderTextureFormat::Depth) {
        // Depth cannot be read back directly in OpenGL ES 3.0: draw it as grey into a colour texture first.
        RenderTexture grey(_width, _height, 0, RenderTextureFormat::ARGB32);
        Graphics::Blit(this, &grey);
        // Recurses only once, as the grey texture has a colour format.
        return grey.ReadPixels();
    }
    Resolve();
    gpu::Device& device = gpu::Device::Get();
    // GL cannot read pixels from a multisampled framebuffer, so the resolved one is read when it
    // exists.
    device.BindFramebuffer(_resolveFramebuffer ? _resolveFramebuffer : _framebuffer);
    Bitmap image(_width, _height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (_descriptor.format == RenderTextureFormat::RGHalf) {
        // Four floats per pixel, so 2x2 pixels need 16. GL fills the channels the format lacks
        // with blue 0 and alpha 1, which become bytes 0 and 255.
        std::vector<float> values(std::size_t(_width) * std::size_t(_height) * 4);
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_FLOAT, values.data());
        for (std::size_t i = 0; i < values.size(); ++i) image.rgba[i] = ToByte(values[i]);
    } else {
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    gpu::CheckErrors("render texture read-back");
    return image;
}

bool RenderTexture::WritePng(const std::filesystem::path& path) {
    return ReadPixels().WritePng(path);
}

// The copy goes through a read-back to main memory, which waits for the GPU to finish drawing;
// later drawing into this texture does not change it.
std::shared_ptr<Texture2D> RenderTexture::ToTexture2D(bool mipmaps) {
    auto texture = Texture2D::FromBitmap(ReadPixels(), mipmaps);
    texture->SetWrapMode(TextureWrap::Clamp);
    texture->name = name + " copy";
    return texture;
}

void RenderTexture::ReleaseTemporaryPool() {
    // Textures still handed out keep their entries, so they can be returned to the pool later.
    std::erase_if(Pool(), [](const PoolEntry& e) { return !e.inUse; });
}

// Reuses the first idle texture whose description is equal, or adds a new one. A reused texture is
// not cleared and keeps the contents, name and sampling settings its last user left.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
    for (PoolEntry& e : Pool()) {
        if (!e.inUse && e.texture->Descriptor() == descriptor) {
            e.inUse = true;
            e.lastUsed = gPoolFrame;
            return e.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(descriptor);
    texture->name = "Temporary";
    Pool().push_back({texture, true, gPoolFrame});
    return texture;
}

// Marks the entry idle and leaves its GPU objects in place for the next request. A texture that is
// not in the pool is ignored.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    for (PoolEntry& e : Pool()) {
        if (e.texture == texture) {
            e.inUse = false;
            e.lastUsed = gPoolFrame;
            return;
        }
    }
}

void RenderTexture::TrimTemporaryPool(int frames) {
    ++gPoolFrame;
    std::erase_if(Pool(), [frames](const PoolEntry& e) {
        // With frames at 2, an entry last used at 10 survives at 12 and goes at 13, since 3 > 2.
        // Negative values count as 0, and textures in use stay whatever their age.
        return !e.inUse && gPoolFrame - e.lastUsed > std::uint64_t(std::max(frames, 0));
    });
}

}  // namespace sv
