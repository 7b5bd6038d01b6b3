/*
 * Computes bitmaps pixel by pixel from plain arithmetic and converts road marking sizes into
 * texture coordinates. Road mixes fine speckle from Noise01 with broader patches from ValueNoise,
 * subtracts wheel track darkening worked out beforehand, and puts paint wear into alpha. Lines
 * paints nothing: it turns the same RoadMarkings into fractions for a shader. The painters pass
 * their float colours through ToBytes, and no state is kept between calls, so equal arguments give
 * equal pixels.
 */
#include "track/tools/TrackTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sv::tracktextures {

namespace {

/// A small integer hash: the same input gives the same grain everywhere.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned products wrap modulo 2^32 by definition, and the mixing relies on that; with signed
    // types the overflow would be undefined.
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
        // The second modulo brings negative cells into range: with a period of 16, cell -1 becomes
        // 15 and cell 16 becomes 0, so opposite edges meet. Both periods are divisors and must be
        // positive.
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
    // Adding 0.5 before the truncating conversion rounds to the nearest byte. The clamp comes
    // first, so 1.0 ends as 255.5 and is cut to 255.
    glm::vec4 clamped = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(clamped);
}

}  // namespace

Bitmap Road(const RoadMarkings& m, int width, int height, std::uint32_t seed) {
    Bitmap bitmap(width, height);
    float unitsPerPixelX = m.roadWidth / static_cast<float>(width);
    float laneWidth = m.roadWidth / static_cast<float>(std::max(1, m.lanes));
    const int lanes = std::max(0, m.lanes);

    // The darkening of each wheel track depends on the column alone: it is worked out once, and each pixel sums it
    // in the same order.
    const auto columns = static_cast<std::size_t>(width);
    const auto tracksPerColumn = static_cast<std::size_t>(lanes) * 2;
    std::vector<float> wheelTracks(columns * tracksPerColumn);
    for (std::size_t x = 0; x < columns; ++x) {
        float uc = (static_cast<float>(x) + 0.5f) * unitsPerPixelX;
        float* track = &wheelTracks[x * tracksPerColumn];
        for (int lane = 0; lane < lanes; ++lane) {
            // With the default 28 units and 3 lanes, laneWidth is 9.33: lane 0 has its centre at
            // 4.67 and its tracks at about 2.61 and 6.72, each fading to nothing 1.12 units to
            // either side.
            float centre = (static_cast<float>(lane) + 0.5f) * laneWidth;
            for (float offset : {-laneWidth * 0.22f, laneWidth * 0.22f}) {
                float d = std::abs(uc - (centre + offset)) / (laneWidth * 0.12f);
                *track++ = 0.05f * std::max(0.0f, 1.0f - d * d);
            }
        }
    }

    for (int y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < columns; ++x) {
            // Grain: fine speckle over two octaves of soft blotches.
            float fine = Noise01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
            // A noise cell spans 16 pixels and the period is the picture's size in cells: at 256
            // pixels, cell 16 wraps to cell 0 and the blotches join without a seam.
            float blotch = ValueNoise(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, width / 16,
                                      height / 16, seed + 7);
            float shade = 0.86f + 0.16f * blotch + 0.12f * (fine - 0.5f);
            // Darker, polished wheel tracks in the middle of each lane.
            for (std::size_t track = 0; track < tracksPerColumn; ++track) {
                shade -= wheelTracks[x * tracksPerColumn + track];
            }
            // This scales alpha too, so the wear must be written to alpha afterwards.
            glm::vec4 color = m.asphalt * shade;
            // The paint is worn with the same speckle as the asphalt under it.
            color.w = 0.8f + 0.2f * fine;
            bitmap.Set(static_cast<int>(x), y, ToBytes(color));
        }
    }
    return bitmap;
}

RoadLines Lines(const RoadMarkings& m, float repeatLength) {
    RoadLines lines;
    lines.edgeLines = {m.edgeLineInset / m.roadWidth, m.lineWidth / m.roadWidth, 0.0f, 0.0f};
    // Dashes run along the road, hence the division by repeatLength, which must not be zero: the
    // default period of 12 and length of 6 over 24 units give 0.5 and 0.25.
    lines.laneLines = {1.0f / static_cast<float>(std::max(1, m.lanes)), m.lineWidth / m.roadWidth,
                       m.dashPeriod / repeatLength, m.dashLength / repeatLength};
    return lines;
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
            // Smoothstep on alpha alone: halfway to the rim fall is 0.5 and alpha is half of
            // color.w, while the colour channels keep their full value even where alpha is 0.
            bitmap.Set(x, y, ToBytes({color.x, color.y, color.z, color.w * fall * fall * (3.0f - 2.0f * fall)}));
        }
    }
    return bitmap;
}

}  // namespace sv::tracktextures
