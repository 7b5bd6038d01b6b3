#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"
#include "engine/scene/Object.h"

namespace sv {

enum class TextureWrap : std::uint8_t { Repeat, Clamp, Mirror };
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class TextureDimension : std::uint8_t { Tex2D, Cube };
/// How a picture keeps its texels: four channels of a byte, or one, which shaders read as red (a distance field).
enum class TextureFormat : std::uint8_t { RGBA32, R8 };

/// Base of all textures. GPU memory is made on first use in the current display's context and rebuilt when a
/// later display makes a new context. Shared as assets through std::shared_ptr.
class Texture : public Object {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::vec4 TexelSize() const {
        return {1.0f / float(std::max(_width, 1)), 1.0f / float(std::max(_height, 1)), float(_width), float(_height)};
    }
    virtual TextureDimension Dimension() const = 0;

    TextureWrap WrapMode() const { return _wrap; }
    FilterMode Filter() const { return _filter; }
    /// 1 disables anisotropic filtering; the quality preset caps the level.
    int AnisoLevel() const { return _anisoLevel; }
    void SetWrapMode(TextureWrap wrap);
    void SetFilterMode(FilterMode filter);
    void SetAnisoLevel(int level);

    /// The GL name, made and filled when needed. Only the engine's drawing code calls this.
    virtual unsigned NativeHandle() = 0;

protected:
    Texture() = default;
    /// Applies wrap, filter and anisotropy to the bound texture of `target` when they changed.
    void ApplySampler(unsigned target, bool hasMips);
    /// The anisotropy a texture may use now: the device's, the quality's and the current draw's caps.
    static int AllowedAnisotropy();
    /// Whether a texture with `hasMips` samples them in the current draw (see `gpu::Device::topLevelOnly`).
    static bool SamplesMips(bool hasMips);
    /// Whether the applied sampler no longer matches the texture's settings and the current draw's.
    bool SamplerStale(bool hasMips) const;
    bool HandleIsCurrent() const;
    void ReleaseHandle();

    unsigned _handle = 0;
    std::uint32_t _generation = 0;
    int _width = 0;
    int _height = 0;
    TextureWrap _wrap = TextureWrap::Repeat;
    FilterMode _filter = FilterMode::Bilinear;
    int _anisoLevel = 1;
    int _appliedMaxAniso = -1;
    bool _appliedMips = false;
    bool _samplerDirty = true;
};

/// A 2D picture, RGBA8 unless made single-channel. The pixels stay in memory while the texture is readable (so they
/// can be edited and uploaded again); otherwise they are dropped after the upload.
class Texture2D : public Texture {
public:
    /// A single-channel picture has no mip chain.
    Texture2D(int width, int height, bool mipmaps = true, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                                 bool mipmaps = true);
    static std::shared_ptr<Texture2D> FromBitmap(const Bitmap& bitmap, bool mipmaps = true);
    /// Takes the bitmap's pixels over instead of copying them: a picture that is only uploaded never lives twice.
    static std::shared_ptr<Texture2D> FromBitmap(Bitmap&& bitmap, bool mipmaps = true);
    /// The picture in the bottom left of the smallest power-of-two sides that hold it, its last column and row
    /// repeated into the margin, so that it samples there as a clamped texture does at its edge. Only the picture is
    /// held: the margin is made a band of rows at a time as it uploads, so that the padded picture never stands whole
    /// beside the driver's copy (8 MB for a full-screen poster). For a picture that is only drawn: `KeepOnlyOnGpu`
    /// reloads it as it was given, and the pixels read and written are the picture's, the margin following its edge.
    /// An empty picture gives one transparent texel.
    static std::shared_ptr<Texture2D> OnPowerOfTwoSides(Bitmap&& picture, bool mipmaps = true);
    /// PNG or JPEG; nullptr (and an error in the log) when the file is missing or does not decode.
    static std::shared_ptr<Texture2D> Load(const std::filesystem::path& path, bool mipmaps = true);
    /// One colour, e.g. the defaults bound to unset samplers.
    static std::shared_ptr<Texture2D> Solid(glm::u8vec4 color);

    TextureDimension Dimension() const override { return TextureDimension::Tex2D; }
    bool HasMipmaps() const { return _mipmaps; }
    bool IsReadable() const { return _readable; }
    TextureFormat Format() const { return _format; }
    int BytesPerTexel() const { return _format == TextureFormat::R8 ? 1 : 4; }

    /// Rows bottom up, width × height × `BytesPerTexel()` bytes. A single-channel picture takes the red of a
    /// colour and gives it back as red.
    void SetPixels(std::span<const std::uint8_t> rgba);
    void SetPixels(std::vector<std::uint8_t>&& rgba);
    void SetPixel(int x, int y, glm::u8vec4 color);
    glm::u8vec4 GetPixel(int x, int y) const;
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Changes the size; the pixels become transparent black.
    void Resize(int width, int height);
    /// Sends the pixels to the GPU at the next use (at once when a context exists); `makeNoLongerReadable`
    /// drops the memory copy after that upload.
    void Apply(bool makeNoLongerReadable = false);
    /// For a picture that is only drawn: the memory copy goes after each upload, and `reload` (the file or bundle
    /// read again; its red for a single-channel picture) gives the pixels back should a later display need them.
    /// Setting new pixels ends this.
    void KeepOnlyOnGpu(std::function<Bitmap()> reload);

    unsigned NativeHandle() override;

private:
    void Upload();
    std::size_t ByteCount() const;

    std::vector<std::uint8_t> _pixels;
    glm::ivec2 _picture{1, 1};  ///< Sides of `_pixels`: the texture's, or a smaller picture's (`OnPowerOfTwoSides`).
    std::function<Bitmap()> _reload;
    TextureFormat _format = TextureFormat::RGBA32;
    bool _mipmaps = true;
    bool _readable = true;
    bool _dropAfterUpload = false;
    bool _dirty = true;
};

/// Six square RGBA8 faces in the order +x, -x, +y, -y, +z, -z; sampled by direction (reflections, sky).
class Cubemap : public Texture {
public:
    explicit Cubemap(int size);
    /// A sky gradient: `top` straight up, `horizon` around, `bottom` straight down; mip-mapped so that rough
    /// surfaces can take a blurred reflection.
    static std::shared_ptr<Cubemap> Gradient(glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom, int size = 32);

    TextureDimension Dimension() const override { return TextureDimension::Cube; }
    void SetFace(int face, std::span<const std::uint8_t> rgba);
    unsigned NativeHandle() override;

private:
    std::array<std::vector<std::uint8_t>, 6> _faces;
    bool _dirty = true;
};

}  // namespace sv
