/*
 * Prepares a sharp and a blurred texture from one still picture and fades the blurred image in or
 * out. SetPicture does the costly work once, on the CPU, through Blur and BoxPass.
 * EnableForegroundCameraAndBlur then changes only the blurred image's alpha, so opening a window
 * computes no blur. The two images are independent: one that is missing is skipped.
 */
#include "ui/window/FrozenBackdrop.h"

#include <algorithm>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace sv {
namespace {

constexpr int kBoxPasses = 3;

// Averages 2 * radius + 1 pixels along one axis with a running sum, so the cost per pixel does not
// grow with the radius. Results go to a second buffer because the sum still reads source values
// behind the pixel being written.
void BoxPass(std::vector<glm::vec4>& px, int w, int h, int radius, bool horizontal) {
    std::vector<glm::vec4> out(px.size());
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> glm::vec4& {
            i = std::clamp(i, 0, n - 1);
            return horizontal ? px[std::size_t(line) * w + i] : px[std::size_t(i) * w + line];
        };
        glm::vec4 sum(0.0f);
        // The first window reaches past the edge, where at() repeats the edge pixel: with radius
        // 4, pixel 0 counts five times and pixels 1 to 4 once each.
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        const float inv = 1.0f / float(2 * radius + 1);
        for (int i = 0; i < n; ++i) {
            glm::vec4& dst = horizontal ? out[std::size_t(line) * w + i] : out[std::size_t(i) * w + line];
            dst = sum * inv;
            // Slides the window on to pixel i + 1: with radius 4 and i = 10, pixel 15 enters and
            // pixel 6 leaves.
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
    px.swap(out);
}

}  // namespace

std::shared_ptr<Texture2D> FrozenBackdrop::Blur(const Bitmap& picture, int downscale, int radius) {
    downscale = std::max(1, downscale);
    // The division drops a remainder: 1023 pixels at downscale 4 give 255, and the last three
    // columns are not read. A picture smaller than the downscale still gives one pixel.
    const int w = std::max(1, picture.width / downscale);
    const int h = std::max(1, picture.height / downscale);
    std::vector<glm::vec4> px(std::size_t(w) * h, glm::vec4(0.0f));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::vec4 sum(0.0f);
            for (int dy = 0; dy < downscale; ++dy) {
                for (int dx = 0; dx < downscale; ++dx) {
                    glm::u8vec4 c = picture.At(std::min(x * downscale + dx, picture.width - 1),
                                               std::min(y * downscale + dy, picture.height - 1));
                    sum += glm::vec4(c) / 255.0f;
                }
            }
            px[std::size_t(y) * w + x] = sum / float(downscale * downscale);
        }
    }
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        BoxPass(px, w, h, radius, true);
        BoxPass(px, w, h, radius, false);
    }
    std::vector<std::uint8_t> rgba(px.size() * 4);
    for (std::size_t i = 0; i < px.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. The clamp comes first
            // because the running sums can drift slightly out of range.
            rgba[i * 4 + c] = std::uint8_t(std::clamp(px[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    auto texture = Texture2D::FromPixels(w, h, rgba, false);
    texture->SetWrapMode(TextureWrap::Clamp);
    return texture;
}

void FrozenBackdrop::SetPicture(const Bitmap& picture) {
    if (RawImage* s = sharp.Get()) {
        auto texture = Texture2D::FromBitmap(picture, false);
        texture->SetWrapMode(TextureWrap::Clamp);
        s->texture = texture;
        s->SetVerticesDirty();
    }
    if (RawImage* b = blurred.Get()) {
        constexpr int kDownscale = 4;
        constexpr int kRadius = 4;
        b->texture = Blur(picture, kDownscale, kRadius);
        b->SetVerticesDirty();
    }
}

void FrozenBackdrop::EnableForegroundCameraAndBlur(bool /*foregroundCamera*/, bool blur) {
    _blur = blur;
    RawImage* b = blurred.Get();
    if (!b) return;
    // Stops the earlier fade so that two tweens do not pull the same alpha in opposite directions.
    _fade.Kill();
    _fade = Tween::Alpha(Ref<Graphic>(b), blur ? 1.0f : 0.0f, fadeSeconds).SetRealTime();
}

}  // namespace sv
