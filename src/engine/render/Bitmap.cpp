#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>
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

Bitmap Bitmap::ShrunkToCover(int coverWidth, int coverHeight) const {
    const double scale = std::max(double(coverWidth) / width, double(coverHeight) / height);
    if (IsEmpty() || coverWidth <= 0 || coverHeight <= 0 || scale >= 1.0) return {};
    // A side that the scale makes whole stays whole whatever the rounding of the division.
    constexpr double kWhole = 1e-6;
    Bitmap shrunk(std::max(1, int(std::ceil(width * scale - kWhole))),
                  std::max(1, int(std::ceil(height * scale - kWhole))));
    const double across = double(width) / shrunk.width;
    const double down = double(height) / shrunk.height;
    // A row of sums at a time: the rows of the picture under one row of texels, each by how much of it they cover.
    std::vector<float> sums(std::size_t(width) * 4);
    for (int y = 0; y < shrunk.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        const double top = y * down;
        const double bottom = std::min(double(height), (y + 1) * down);
        for (int row = int(top); row < int(std::ceil(bottom)); ++row) {
            const auto cover = float(std::min(bottom, row + 1.0) - std::max(top, double(row)));
            const std::uint8_t* from = &rgba[std::size_t(row) * std::size_t(width) * 4];
            for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += cover * float(from[i]);
        }
        std::uint8_t* to = &shrunk.rgba[std::size_t(y) * std::size_t(shrunk.width) * 4];
        for (int x = 0; x < shrunk.width; ++x) {
            const double left = x * across;
            const double right = std::min(double(width), (x + 1) * across);
            float texel[4] = {};
            for (int column = int(left); column < int(std::ceil(right)); ++column) {
                const auto cover = float(std::min(right, column + 1.0) - std::max(left, double(column)));
                for (int c = 0; c < 4; ++c) texel[c] += cover * sums[std::size_t(column) * 4 + std::size_t(c)];
            }
            const auto area = float((right - left) * (bottom - top));
            for (int c = 0; c < 4; ++c)
                to[x * 4 + c] = std::uint8_t(std::clamp(std::lround(texel[c] / area), 0L, 255L));
        }
    }
    return shrunk;
}

Bitmap Bitmap::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size());
}

}  // namespace sv
