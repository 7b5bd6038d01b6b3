#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace sv {

/// RGBA8 pixels in memory, rows from the bottom up (the origin is bottom left, as on screen).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, glm::u8vec4 c) {
        std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        p[0] = c.x;
        p[1] = c.y;
        p[2] = c.z;
        p[3] = c.w;
    }

    /// The picture made smaller (never larger) to the least size of the same shape that still covers `width` x
    /// `height`, as a picture stretched over a screen of that size is seen; each texel the mean of the area of the
    /// picture it covers, channel by channel (for opaque pictures). An empty bitmap when it is already no larger
    /// or the size is not positive.
    Bitmap ShrunkToCover(int width, int height) const;
    /// Writes a PNG (top row first, as viewers expect); creates missing folders. False on failure.
    bool WritePng(const std::filesystem::path& path) const;
    /// The same PNG in memory; empty for an empty bitmap.
    std::vector<std::uint8_t> EncodePng() const;
    /// Decodes PNG or JPEG bytes; an empty image when they do not decode.
    static Bitmap Decode(const std::uint8_t* bytes, std::size_t size);
    static Bitmap Load(const std::filesystem::path& path);
};

}  // namespace sv
