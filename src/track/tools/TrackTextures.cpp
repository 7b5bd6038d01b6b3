#include "track/tools/TrackTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sv::tracktextures {

namespace {

/// A small integer hash: the same input gives the same grain everywhere.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Noise01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFu) / 65535.0f;
}

/// Smooth value noise that tiles with the given period in cells.
float ValueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    auto at = [&](int cx, int cy) {
        auto wx = static_cast<std::uint32_t>(((cx % periodX) + periodX) % periodX);
        auto wy = static_cast<std::uint32_t>(((cy % periodY) + periodY) % periodY);
        return Noise01(wx, wy, seed);
    };
    float sx = fx * fx * (3.0f - 2.0f * fx);
    float sy = fy * fy * (3.0f - 2.0f * fy);
    float top = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    float bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(top, bottom, sy);
}

glm::u8vec4 ToBytes(glm::vec4 c) {
    glm::vec4 clamped = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(clamped);
}

/// Coverage in [0, 1] of a band [centre - half, centre + half] over the pixel [p0, p1].
float Coverage(float p0, float p1, float centre, float half) {
    float overlap = std::min(p1, centre + half) - std::max(p0, centre - half);
    return std::clamp(overlap / (p1 - p0), 0.0f, 1.0f);
}

}  // namespace

Bitmap Road(const RoadMarkings& m, float repeatLength, int width, int height, std::uint32_t seed) {
    Bitmap bitmap(width, height);
    float unitsPerPixelX = m.roadWidth / static_cast<float>(width);
    float unitsPerPixelY = repeatLength / static_cast<float>(height);
    float half = m.lineWidth * 0.5f;
    float laneWidth = m.roadWidth / static_cast<float>(std::max(1, m.lanes));
    const int lanes = std::max(0, m.lanes);

    // What depends on the column alone (the darkening of each wheel track, the edge lines, each lane line's share of
    // the pixel) and on the row alone (the dashes' share) is worked out once; each pixel sums it in the same order.
    const auto columns = static_cast<std::size_t>(width);
    const auto tracksPerColumn = static_cast<std::size_t>(lanes) * 2;
    const auto linesPerColumn = static_cast<std::size_t>(std::max(0, lanes - 1));
    std::vector<float> edges(columns);
    std::vector<float> wheelTracks(columns * tracksPerColumn);
    std::vector<float> laneLines(columns * linesPerColumn);
    for (std::size_t x = 0; x < columns; ++x) {
        float u0 = static_cast<float>(x) * unitsPerPixelX;
        float u1 = u0 + unitsPerPixelX;
        float uc = (u0 + u1) * 0.5f;
        float* track = &wheelTracks[x * tracksPerColumn];
        for (int lane = 0; lane < lanes; ++lane) {
            float centre = (static_cast<float>(lane) + 0.5f) * laneWidth;
            for (float offset : {-laneWidth * 0.22f, laneWidth * 0.22f}) {
                float d = std::abs(uc - (centre + offset)) / (laneWidth * 0.12f);
                *track++ = 0.05f * std::max(0.0f, 1.0f - d * d);
            }
        }
        edges[x] = Coverage(u0, u1, m.edgeLineInset + half, half) +
                   Coverage(u0, u1, m.roadWidth - m.edgeLineInset - half, half);
        for (std::size_t line = 0; line < linesPerColumn; ++line) {
            laneLines[x * linesPerColumn + line] = Coverage(u0, u1, static_cast<float>(line + 1) * laneWidth, half);
        }
    }

    for (int y = 0; y < height; ++y) {
        float v0 = static_cast<float>(y) * unitsPerPixelY;
        float dashCoverage = Coverage(std::fmod(v0, m.dashPeriod), std::fmod(v0, m.dashPeriod) + unitsPerPixelY,
                                      m.dashLength * 0.5f, m.dashLength * 0.5f);
        for (std::size_t x = 0; x < columns; ++x) {
            // Grain: fine speckle over two octaves of soft blotches.
            float fine = Noise01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
            float blotch = ValueNoise(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, width / 16,
                                      height / 16, seed + 7);
            float shade = 0.86f + 0.16f * blotch + 0.12f * (fine - 0.5f);
            // Darker, polished wheel tracks in the middle of each lane.
            for (std::size_t track = 0; track < tracksPerColumn; ++track) {
                shade -= wheelTracks[x * tracksPerColumn + track];
            }
            glm::vec4 color = m.asphalt * shade;
            color.w = 1.0f;
            // Dashed lane lines; each dash's paint is a little worn.
            float dashes = 0.0f;
            for (std::size_t line = 0; line < linesPerColumn; ++line) {
                dashes += laneLines[x * linesPerColumn + line] * dashCoverage;
            }
            float wear = 0.8f + 0.2f * fine;
            // Solid edge lines.
            color = glm::mix(color, m.lines * wear, std::clamp(edges[x], 0.0f, 1.0f));
            color = glm::mix(color, m.laneLines * wear, std::clamp(dashes, 0.0f, 1.0f));
            color.w = 1.0f;
            bitmap.Set(static_cast<int>(x), y, ToBytes(color));
        }
    }
    return bitmap;
}

Bitmap Checker(int cellsX, int cellsY, int cellPixels, glm::vec4 a, glm::vec4 b) {
    Bitmap bitmap(cellsX * cellPixels, cellsY * cellPixels);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            bool odd = ((x / cellPixels) + (y / cellPixels)) % 2 == 1;
            bitmap.Set(x, y, ToBytes(odd ? b : a));
        }
    }
    return bitmap;
}

Bitmap SoftDisc(int pixels, glm::vec4 color) {
    Bitmap bitmap(pixels, pixels);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            glm::vec2 p((x + 0.5f) / pixels * 2.0f - 1.0f, (y + 0.5f) / pixels * 2.0f - 1.0f);
            float fall = glm::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
            bitmap.Set(x, y, ToBytes({color.x, color.y, color.z, color.w * fall * fall * (3.0f - 2.0f * fall)}));
        }
    }
    return bitmap;
}

}  // namespace sv::tracktextures
