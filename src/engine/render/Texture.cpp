#include "engine/render/Texture.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/QualitySettings.h"

namespace sv {
namespace {

GLint ToGl(TextureWrap wrap) {
    switch (wrap) {
        case TextureWrap::Repeat: return GL_REPEAT;
        case TextureWrap::Clamp: return GL_CLAMP_TO_EDGE;
        case TextureWrap::Mirror: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

/// Levels of a picture's storage: its whole mip chain, or the base alone. The storage is made once for every level,
/// so that the driver never holds the base level twice (once as the image given, once in a chain made later).
GLsizei MipLevels(bool mipmaps, int width, int height) {
    GLsizei levels = 1;
    if (mipmaps) {
        for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    }
    return levels;
}

/// Where a texel of the smaller level samples the larger one along one side: the two texels round its centre and
/// the weight of the second, in 256ths.
struct MipTap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

std::vector<MipTap> MipTaps(int from, int to) {
    std::vector<MipTap> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        float centre = (float(i) + 0.5f) * float(from) / float(to) - 0.5f;
        int first = int(std::floor(centre));
        MipTap& tap = taps[std::size_t(i)];
        tap.first = std::clamp(first, 0, from - 1);
        tap.second = std::clamp(first + 1, 0, from - 1);
        tap.weight = int(std::lround((centre - float(first)) * 256.0f));
    }
    return taps;
}

/// From `a` towards `b` by `weight` 256ths, rounded half up along each side in turn as the rasteriser's filter does.
int Lerp256(int a, int b, int weight) {
    return a + (((b - a) * weight + 128) >> 8);
}

/// The next level of a mip chain: half as wide and as high (at least one texel), each texel the bilinear sample of
/// the level above at its centre, as a filtered blit of the whole level makes it (on even sides the mean of four
/// texels). Empty below a single texel.
Bitmap HalfSize(const std::uint8_t* rgba, int width, int height) {
    if (width <= 1 && height <= 1) return {};
    Bitmap half(std::max(1, width / 2), std::max(1, height / 2));
    const std::vector<MipTap> across = MipTaps(width, half.width);
    const std::vector<MipTap> down = MipTaps(height, half.height);
    std::uint8_t* out = half.rgba.data();
    for (const MipTap& row : down) {
        const std::uint8_t* lower = rgba + std::size_t(row.first) * std::size_t(width) * 4;
        const std::uint8_t* upper = rgba + std::size_t(row.second) * std::size_t(width) * 4;
        for (const MipTap& column : across) {
            const std::size_t left = std::size_t(column.first) * 4;
            const std::size_t right = std::size_t(column.second) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const int bottom = Lerp256(lower[left + c], lower[right + c], column.weight);
                const int top = Lerp256(upper[left + c], upper[right + c], column.weight);
                *out++ = std::uint8_t(Lerp256(bottom, top, row.weight));
            }
        }
    }
    return half;
}

/// Writes `level` as level 1 of the texture image bound at `target` (a 2D texture or a cube face, its storage made
/// for the whole chain), then each smaller level made from the one before down to a single texel. The chain is made
/// here rather than by the driver: the software rasteriser makes it with a blit whose program it compiles for each new
/// mix of power-of-two and other sides, some 70 ms each, while the filter itself costs well under a millisecond here.
void UploadMipChain(GLenum target, Bitmap level) {
    for (GLint index = 1; !level.IsEmpty(); ++index) {
        glTexSubImage2D(target, index, 0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
        level = HalfSize(level.rgba.data(), level.width, level.height);
    }
}

/// Rows of a padded picture uploaded at a time: even, so that each band makes its own rows of the level below.
constexpr int kPaddedBandRows = 64;

/// Uploads `picture` as level `level` of the bound 2D texture, that level being `width` x `height` texels, its last
/// column and row repeated into the margin, a band of rows at a time, and gives back the picture of the level below
/// made from it (empty without mipmaps). On even sides each texel below is the mean of its own four above, so that
/// the bands make it exactly as the whole level would; a side of one texel takes the level as a single band. Below a
/// padded picture, the margin is its last column and row again (each the mean of two edge texels, or of one), so only
/// the picture's part of that level and one texel past it on each side are kept: some 1 MB for a full-screen poster
/// in place of the whole 2 MB level.
Bitmap UploadPadded(GLint level, const std::uint8_t* picture, glm::ivec2 pictureSize, int width, int height,
                    bool mipmaps) {
    const bool evenSides = width % 2 == 0 && height % 2 == 0;
    const int bandRows = evenSides ? std::min(kPaddedBandRows, height) : height;
    const glm::ivec2 kept = evenSides ? glm::min(pictureSize / 2 + 1, glm::ivec2(width, height) / 2) : glm::ivec2(0);
    Bitmap below = mipmaps && evenSides ? Bitmap(kept.x, kept.y) : Bitmap();
    const std::size_t pictureRow = std::size_t(pictureSize.x) * 4;
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> band(row * std::size_t(bandRows));
    for (int first = 0; first < height; first += bandRows) {
        const int rows = std::min(bandRows, height - first);
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* from = picture + std::size_t(std::min(first + r, pictureSize.y - 1)) * pictureRow;
            std::uint8_t* to = band.data() + std::size_t(r) * row;
            std::copy(from, from + pictureRow, to);
            for (std::size_t x = pictureRow; x < row; x += 4)
                std::copy(from + pictureRow - 4, from + pictureRow, to + x);
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, first, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        if (!mipmaps) continue;
        Bitmap half = HalfSize(band.data(), width, rows);
        if (!evenSides) {
            below = std::move(half);
            continue;
        }
        const std::size_t keptRow = std::size_t(kept.x) * 4;
        for (int r = 0; r < half.height && first / 2 + r < kept.y; ++r) {
            const auto from = half.rgba.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(half.width) * 4);
            std::copy(from, from + std::ptrdiff_t(keptRow),
                      below.rgba.begin() + std::ptrdiff_t(std::size_t(first / 2 + r) * keptRow));
        }
    }
    return below;
}

/// Uploads a padded picture as level 0 of the bound 2D texture of `width` x `height` texels and, with mipmaps,
/// each smaller level made from the one above, each padded as it uploads; `afterBase` runs once level 0 is in.
void UploadPaddedChain(const std::uint8_t* picture, glm::ivec2 pictureSize, int width, int height, bool mipmaps,
                       const std::function<void()>& afterBase) {
    Bitmap below = UploadPadded(0, picture, pictureSize, width, height, mipmaps);
    afterBase();
    for (GLint level = 1; !below.IsEmpty(); ++level) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        below = UploadPadded(level, below.rgba.data(), {below.width, below.height}, width, height, true);
    }
}

/// The red channel of each pixel.
std::vector<std::uint8_t> RedOf(const Bitmap& picture) {
    std::vector<std::uint8_t> red(picture.rgba.size() / 4);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = picture.rgba[i * 4];
    return red;
}

}  // namespace

Texture::~Texture() {
    ReleaseHandle();
}

bool Texture::HandleIsCurrent() const {
    return _handle != 0 && _generation == gpu::Device::CurrentGeneration();
}

void Texture::ReleaseHandle() {
    if (HandleIsCurrent()) {
        gpu::Device::Get().ForgetTexture(_handle);
        glDeleteTextures(1, &_handle);
    }
    _handle = 0;
    _generation = 0;
}

void Texture::SetWrapMode(TextureWrap wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    _samplerDirty = true;
}

void Texture::SetFilterMode(FilterMode filter) {
    if (filter == _filter) return;
    _filter = filter;
    _samplerDirty = true;
}

void Texture::SetAnisoLevel(int level) {
    level = std::max(1, level);
    if (level == _anisoLevel) return;
    _anisoLevel = level;
    _samplerDirty = true;
}

int Texture::AllowedAnisotropy() {
    const gpu::Device& device = gpu::Device::Get();
    return std::min({device.MaxAnisotropy(), QualitySettings::Current().maxAnisotropy, device.anisotropyCap});
}

bool Texture::SamplesMips(bool hasMips) {
    return hasMips && !gpu::Device::Get().topLevelOnly;
}

bool Texture::SamplerStale(bool hasMips) const {
    return _samplerDirty || _appliedMaxAniso != AllowedAnisotropy() || _appliedMips != SamplesMips(hasMips);
}

void Texture::ApplySampler(unsigned target, bool hasMips) {
    if (!SamplerStale(hasMips)) return;
    const int maxAniso = AllowedAnisotropy();
    hasMips = SamplesMips(hasMips);
    GLint wrap = ToGl(_wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    GLint mag = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (hasMips) {
        switch (_filter) {
            case FilterMode::Point: min = GL_NEAREST_MIPMAP_NEAREST; break;
            case FilterMode::Bilinear: min = GL_LINEAR_MIPMAP_NEAREST; break;
            case FilterMode::Trilinear: min = GL_LINEAR_MIPMAP_LINEAR; break;
        }
    }
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    if (gpu::Device::Get().MaxAnisotropy() > 1) {
        // Anisotropy costs about five full-screen passes on the software rasteriser: only where asked and allowed.
        float level = float(std::clamp(_anisoLevel, 1, std::max(1, maxAniso)));
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, hasMips ? level : 1.0f);
    }
    _appliedMaxAniso = maxAniso;
    _appliedMips = hasMips;
    _samplerDirty = false;
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, bool mipmaps, TextureFormat format)
    : _format(format), _mipmaps(mipmaps && format == TextureFormat::RGBA32) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _picture = {_width, _height};
    _pixels.assign(ByteCount(), 0);
}

std::size_t Texture2D::ByteCount() const {
    return std::size_t(_width) * std::size_t(_height) * std::size_t(BytesPerTexel());
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                                 bool mipmaps) {
    auto texture = std::make_shared<Texture2D>(width, height, mipmaps);
    texture->SetPixels(rgba);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromBitmap(const Bitmap& bitmap, bool mipmaps) {
    return FromPixels(bitmap.width, bitmap.height, bitmap.rgba, mipmaps);
}

std::shared_ptr<Texture2D> Texture2D::FromBitmap(Bitmap&& bitmap, bool mipmaps) {
    auto texture = std::make_shared<Texture2D>(0, 0, mipmaps);
    texture->_width = std::max(1, bitmap.width);
    texture->_height = std::max(1, bitmap.height);
    texture->SetPixels(std::move(bitmap.rgba));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::OnPowerOfTwoSides(Bitmap&& picture, bool mipmaps) {
    if (picture.IsEmpty()) return std::make_shared<Texture2D>(1, 1, mipmaps);
    auto texture = std::make_shared<Texture2D>(0, 0, mipmaps);
    texture->_width = int(std::bit_ceil(unsigned(picture.width)));
    texture->_height = int(std::bit_ceil(unsigned(picture.height)));
    texture->_picture = {picture.width, picture.height};
    texture->_pixels = std::move(picture.rgba);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::filesystem::path& path, bool mipmaps) {
    Bitmap bitmap = Bitmap::Load(path);
    if (bitmap.IsEmpty()) {
        Log::Error("texture {} is missing or does not decode", path.string());
        return nullptr;
    }
    auto texture = FromBitmap(std::move(bitmap), mipmaps);
    texture->name = path.stem().string();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Solid(glm::u8vec4 color) {
    // Sampled as most pictures are, repeated, with mipmaps and trilinear filtering (one colour reads the same any
    // way): the software rasteriser generates a shader's code anew for each kind of texture it samples, so a
    // material left with a default then draws with the code of one that has a picture.
    constexpr int kSize = 2;  ///< The least with a level below it.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < kSize * kSize; ++i) rgba.insert(rgba.end(), {color.x, color.y, color.z, color.w});
    auto texture = FromPixels(kSize, kSize, rgba, true);
    texture->SetFilterMode(FilterMode::Trilinear);
    return texture;
}

void Texture2D::SetPixels(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != ByteCount()) {
        Log::Error("texture {}: {} bytes of pixels given for {}x{}", name, rgba.size(), _width, _height);
        return;
    }
    _pixels.assign(rgba.begin(), rgba.end());
    _picture = {_width, _height};
    _reload = nullptr;
    _readable = true;
    _dirty = true;
}

void Texture2D::SetPixels(std::vector<std::uint8_t>&& rgba) {
    if (rgba.size() != ByteCount()) {
        SetPixels(std::span<const std::uint8_t>(rgba));
        return;
    }
    _pixels = std::move(rgba);
    _picture = {_width, _height};
    _reload = nullptr;
    _readable = true;
    _dirty = true;
}

void Texture2D::SetPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= _picture.x || y >= _picture.y || _pixels.empty()) return;
    const int bytes = BytesPerTexel();
    std::uint8_t* p = &_pixels[(std::size_t(y) * std::size_t(_picture.x) + std::size_t(x)) * std::size_t(bytes)];
    for (int i = 0; i < bytes; ++i) p[i] = c[i];
    _dirty = true;
}

glm::u8vec4 Texture2D::GetPixel(int x, int y) const {
    if (_pixels.empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, _picture.x - 1);
    y = std::clamp(y, 0, _picture.y - 1);
    const std::size_t at = std::size_t(y) * std::size_t(_picture.x) + std::size_t(x);
    if (_format == TextureFormat::R8) return {_pixels[at], 0, 0, 255};
    const std::uint8_t* p = &_pixels[at * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _picture = {_width, _height};
    _pixels.assign(ByteCount(), 0);
    _reload = nullptr;
    _readable = true;
    _dirty = true;
    ReleaseHandle();
}

void Texture2D::Apply(bool makeNoLongerReadable) {
    _dirty = true;
    _dropAfterUpload = makeNoLongerReadable;
    if (gpu::Device::Available()) Upload();
}

void Texture2D::KeepOnlyOnGpu(std::function<Bitmap()> reload) {
    _reload = std::move(reload);
    _dropAfterUpload = true;
    if (gpu::Device::Available()) Upload();
}

void Texture2D::Upload() {
    gpu::Device& device = gpu::Device::Get();
    const bool fresh = !HandleIsCurrent();
    if (fresh) {
        _handle = 0;
        glGenTextures(1, &_handle);
        _generation = device.Generation();
        _samplerDirty = true;
        if (_pixels.empty() && _reload) {
            Bitmap again = _reload();
            if (again.width == _picture.x && again.height == _picture.y) {
                _pixels = _format == TextureFormat::R8 ? RedOf(again) : std::move(again.rgba);
            }
        }
        if (_pixels.empty()) {
            // The pixels were dropped after an upload into a context that has since gone.
            Log::Warning("texture {} was not readable and lost its pixels with the old context", name);
            _pixels.assign(ByteCount(), 255);
            _picture = {_width, _height};
        }
    }
    const bool single = _format == TextureFormat::R8;
    device.BindTextureForEdit(GL_TEXTURE_2D, _handle);
    if (fresh) {
        glTexStorage2D(GL_TEXTURE_2D, MipLevels(_mipmaps, _width, _height), single ? GL_R8 : GL_RGBA8, _width, _height);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Once the driver has its copy of the base level, ours goes before the rest of the chain is made from the
    // quarter-sized level.
    const auto dropPixels = [this] {
        if (_dropAfterUpload || _reload) {
            std::vector<std::uint8_t>().swap(_pixels);
            _readable = false;
            _dropAfterUpload = false;
        }
    };
    if (_picture != glm::ivec2(_width, _height)) {
        UploadPaddedChain(_pixels.data(), _picture, _width, _height, _mipmaps, dropPixels);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        _pixels.data());
        Bitmap below = _mipmaps ? HalfSize(_pixels.data(), _width, _height) : Bitmap();
        dropPixels();
        if (_mipmaps) UploadMipChain(GL_TEXTURE_2D, std::move(below));
    }
    ApplySampler(GL_TEXTURE_2D, _mipmaps);
    gpu::CheckErrors("texture upload");
    _dirty = false;
}

unsigned Texture2D::NativeHandle() {
    if (_dirty || !HandleIsCurrent()) {
        Upload();
    } else if (SamplerStale(_mipmaps)) {
        gpu::Device::Get().BindTextureForEdit(GL_TEXTURE_2D, _handle);
        ApplySampler(GL_TEXTURE_2D, _mipmaps);
    }
    return _handle;
}

// ---- Cubemap ----

Cubemap::Cubemap(int size) {
    _width = _height = std::max(1, size);
    for (auto& face : _faces) face.assign(std::size_t(_width) * std::size_t(_width) * 4, 0);
    _wrap = TextureWrap::Clamp;
    _filter = FilterMode::Trilinear;
}

void Cubemap::SetFace(int face, std::span<const std::uint8_t> rgba) {
    if (face < 0 || face >= 6 || rgba.size() != _faces[std::size_t(face)].size()) {
        Log::Error("cube map {}: face {} given {} bytes", name, face, rgba.size());
        return;
    }
    _faces[std::size_t(face)].assign(rgba.begin(), rgba.end());
    _dirty = true;
}

std::shared_ptr<Cubemap> Cubemap::Gradient(glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom, int size) {
    auto cube = std::make_shared<Cubemap>(size);
    cube->name = "Sky gradient";
    std::vector<std::uint8_t> pixels(std::size_t(size) * std::size_t(size) * 4);
    for (int face = 0; face < 6; ++face) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Face coordinates in -1..1 through texel centres, mapped to a direction per GL's cube layout.
                float u = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
                float v = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
                glm::vec3 d;
                switch (face) {
                    case 0: d = {1.0f, -v, -u}; break;
                    case 1: d = {-1.0f, -v, u}; break;
                    case 2: d = {u, 1.0f, v}; break;
                    case 3: d = {u, -1.0f, -v}; break;
                    case 4: d = {u, -v, 1.0f}; break;
                    default: d = {-u, -v, -1.0f}; break;
                }
                float h = glm::normalize(d).y;
                glm::vec4 c = h >= 0.0f ? glm::mix(horizon, top, std::pow(h, 0.6f))
                                        : glm::mix(horizon, bottom, std::pow(-h, 0.4f));
                glm::vec4 b = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
                std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
                p[0] = std::uint8_t(b.x);
                p[1] = std::uint8_t(b.y);
                p[2] = std::uint8_t(b.z);
                p[3] = 255;
            }
        }
        cube->SetFace(face, pixels);
    }
    return cube;
}

unsigned Cubemap::NativeHandle() {
    if (!_dirty && HandleIsCurrent()) {
        if (_samplerDirty) {
            gpu::Device::Get().BindTextureForEdit(GL_TEXTURE_CUBE_MAP, _handle);
            ApplySampler(GL_TEXTURE_CUBE_MAP, true);
        }
        return _handle;
    }
    gpu::Device& device = gpu::Device::Get();
    const bool fresh = !HandleIsCurrent();
    if (fresh) {
        _handle = 0;
        glGenTextures(1, &_handle);
        _generation = device.Generation();
        _samplerDirty = true;
    }
    device.BindTextureForEdit(GL_TEXTURE_CUBE_MAP, _handle);
    if (fresh) glTexStorage2D(GL_TEXTURE_CUBE_MAP, MipLevels(true, _width, _width), GL_RGBA8, _width, _width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int face = 0; face < 6; ++face) {
        const GLenum target = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        const std::uint8_t* pixels = _faces[std::size_t(face)].data();
        glTexSubImage2D(target, 0, 0, 0, _width, _width, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        UploadMipChain(target, HalfSize(pixels, _width, _width));
    }
    ApplySampler(GL_TEXTURE_CUBE_MAP, true);
    gpu::CheckErrors("cube map upload");
    _dirty = false;
    return _handle;
}

}  // namespace sv
