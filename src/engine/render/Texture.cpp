#include "engine/render/Texture.h"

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
/// so that the driver never holds the base level twice (once as the image given, once in the chain that
/// generating mips allocates).
GLsizei MipLevels(bool mipmaps, int width, int height) {
    GLsizei levels = 1;
    if (mipmaps) {
        for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    }
    return levels;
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

void Texture::ApplySampler(unsigned target, bool hasMips) {
    int maxAniso = AllowedAnisotropy();
    if (!_samplerDirty && maxAniso == _appliedMaxAniso) return;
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
    _samplerDirty = false;
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, bool mipmaps) : _mipmaps(mipmaps) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixels.assign(std::size_t(_width) * std::size_t(_height) * 4, 0);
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
    const std::uint8_t rgba[4] = {color.x, color.y, color.z, color.w};
    auto texture = FromPixels(1, 1, rgba, false);
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

void Texture2D::SetPixels(std::span<const std::uint8_t> rgba) {
    std::size_t expected = std::size_t(_width) * std::size_t(_height) * 4;
    if (rgba.size() != expected) {
        Log::Error("texture {}: {} bytes of pixels given for {}x{}", name, rgba.size(), _width, _height);
        return;
    }
    _pixels.assign(rgba.begin(), rgba.end());
    _reload = nullptr;
    _readable = true;
    _dirty = true;
}

void Texture2D::SetPixels(std::vector<std::uint8_t>&& rgba) {
    if (rgba.size() != std::size_t(_width) * std::size_t(_height) * 4) {
        SetPixels(std::span<const std::uint8_t>(rgba));
        return;
    }
    _pixels = std::move(rgba);
    _reload = nullptr;
    _readable = true;
    _dirty = true;
}

void Texture2D::SetPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
    std::uint8_t* p = &_pixels[(std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4];
    p[0] = c.x;
    p[1] = c.y;
    p[2] = c.z;
    p[3] = c.w;
    _dirty = true;
}

glm::u8vec4 Texture2D::GetPixel(int x, int y) const {
    if (_pixels.empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p = &_pixels[(std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixels.assign(std::size_t(_width) * std::size_t(_height) * 4, 0);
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
            if (again.width == _width && again.height == _height) _pixels = std::move(again.rgba);
        }
        if (_pixels.empty()) {
            // The pixels were dropped after an upload into a context that has since gone.
            Log::Warning("texture {} was not readable and lost its pixels with the old context", name);
            _pixels.assign(std::size_t(_width) * std::size_t(_height) * 4, 255);
        }
    }
    device.BindTextureForEdit(GL_TEXTURE_2D, _handle);
    if (fresh) glTexStorage2D(GL_TEXTURE_2D, MipLevels(_mipmaps, _width, _height), GL_RGBA8, _width, _height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    // The driver has its copy now; ours goes before the mip chain is made, which needs a base-sized scratch copy
    // of its own (a full-screen picture would otherwise hold three copies at once for a moment).
    if (_dropAfterUpload || _reload) {
        std::vector<std::uint8_t>().swap(_pixels);
        _readable = false;
        _dropAfterUpload = false;
    }
    if (_mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampler(GL_TEXTURE_2D, _mipmaps);
    gpu::CheckErrors("texture upload");
    _dirty = false;
}

unsigned Texture2D::NativeHandle() {
    if (_dirty || !HandleIsCurrent()) {
        Upload();
    } else if (_samplerDirty || _appliedMaxAniso != AllowedAnisotropy()) {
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
        glTexSubImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, 0, 0, _width, _width, GL_RGBA,
                        GL_UNSIGNED_BYTE, _faces[std::size_t(face)].data());
    }
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    ApplySampler(GL_TEXTURE_CUBE_MAP, true);
    gpu::CheckErrors("cube map upload");
    _dirty = false;
    return _handle;
}

}  // namespace sv
