#include "engine/render/Bitmap.h"

#include <fstream>
#include <iterator>

// Private copies of the decoders: static linkage keeps them from clashing with other users of stb. The library
// code is not ours to tidy; its warnings are silenced here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_SIMD  // Its intrinsics do not build unoptimised (the sanitizer build); PNGs gain nothing.
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace sv {

bool Bitmap::WritePng(const std::filesystem::path& path) const {
    if (IsEmpty()) return false;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Rows are stored bottom up; the file wants the top row first.
    const int stride = width * 4;
    const std::uint8_t* lastRow = rgba.data() + std::size_t(height - 1) * std::size_t(stride);
    return stbi_write_png(path.string().c_str(), width, height, 4, lastRow, -stride) != 0;
}

std::vector<std::uint8_t> Bitmap::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (IsEmpty()) return out;
    const int stride = width * 4;
    const std::uint8_t* lastRow = rgba.data() + std::size_t(height - 1) * std::size_t(stride);
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, lastRow, -stride)) out.clear();
    return out;
}

Bitmap Bitmap::Decode(const std::uint8_t* bytes, std::size_t size) {
    Bitmap image;
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!data) return image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return image;
}

Bitmap Bitmap::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size());
}

}  // namespace sv
