/*
 * Checks which textures count as plain white by passing a table of them to one static function,
 * from full matches through single-step deviations to a texture of another kind and null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "menu/garage/GarageCarPreview.h"

namespace sv {
namespace {

// The car on show draws a surface from its vertex colours alone only where its picture reads as one everywhere.
TEST(ShowroomPlainPicture, OnlyAPictureOfOpaqueWhiteTexelsKeptInMemoryCounts) {
    // Builds a 4 x 4 white picture with one chosen texel. Texel 5 (bytes 20 to 23) lies in the
    // second row and column, so a test of the corners or the first texel alone would miss it.
    auto withTexel = [](glm::u8vec4 odd) {
        std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
        rgba[4 * 5 + 0] = odd.x;
        rgba[4 * 5 + 1] = odd.y;
        rgba[4 * 5 + 2] = odd.z;
        rgba[4 * 5 + 3] = odd.w;
        return Texture2D::FromPixels(4, 4, rgba, true);
    };
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        bool plain;
    };
    // One step of 255 in a colour or in alpha is enough to fail, so there is no tolerance.
    const Case cases[] = {
        {"the plain white picture", Texture2D::Solid({255, 255, 255, 255}), true},
        {"a white picture of another size", withTexel({255, 255, 255, 255}), true},
        {"one texel a shade darker", withTexel({255, 254, 255, 255}), false},
        {"one texel a shade see-through", withTexel({255, 255, 255, 254}), false},
        {"a grey picture", Texture2D::Solid({128, 128, 128, 255}), false},
        {"a render target", std::make_shared<RenderTexture>(4, 4, 0), false},
        {"no picture", nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GarageCarPreview::IsPlainWhite(c.texture.get()), c.plain) << c.name;
}

}  // namespace
}  // namespace sv
