/*
 * Checks pictures both as bytes on the CPU and as drawn: sizes and texels are compared directly,
 * then a texture goes onto an unlit material over a quad, and pixels of the drawn picture tell
 * what was sampled. The fixture sets up a quad that fills a square view, so that the number of
 * texels to a screen pixel follows from simple arithmetic. Probe positions count on a picture of
 * 320 by 180 pixels with its centre at (160, 90). The bitmap test draws nothing and stands outside
 * the fixture.
 */
#include "RenderTestSupport.h"
#include "TestSupport.h"
#include "engine/render/Texture.h"

namespace sv::test {
namespace {

class TextureTest : public RenderTest {
protected:
    /// A unit quad filling the square view of an orthographic camera; its material.
    std::shared_ptr<Material> QuadFillingTheView() {
        Camera& camera = MakeCamera({0, 0, -1});
        camera.orthographic = true;
        // Half a unit above and below the centre makes the view one unit high, and an aspect of 1
        // makes it one unit wide: the unit quad covers it exactly, 180 pixels a side.
        camera.orthographicSize = 0.5f;
        camera.aspectOverride = 1.0f;
        auto material = Unlit({1, 1, 1, 1});
        MakeRenderer("Quad", Mesh::Quad({1, 1}), material);
        return material;
    }
};

TEST(BitmapTest, ShrunkToCoverAveragesWhatEachTexelCoversAndNeverGrows) {
    // Columns of 0, 90 and 180 over two texels: each takes a whole column and half the middle one.
    Bitmap columns(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) columns.Set(x, y, {std::uint8_t(90 * x), 40, 0, 255});
    }
    const Bitmap two = columns.ShrunkToCover(2, 2);
    ASSERT_EQ(glm::ivec2(two.width, two.height), glm::ivec2(2, 2));
    for (int y = 0; y < 2; ++y) {
        // Each new texel spans 1.5 old columns: (0 + 90 / 2) / 1.5 = 30 on the left, (90 / 2 +
        // 180) / 1.5 = 150 on the right. Green is the same everywhere and must come through
        // unchanged.
        EXPECT_EQ(two.At(0, y), glm::u8vec4(30, 40, 0, 255));
        EXPECT_EQ(two.At(1, y), glm::u8vec4(150, 40, 0, 255));
    }
    const struct {
        // A `shrunk` of 0 by 0 stands for an empty result, which is how the call says that there
        // is nothing to shrink. Otherwise the larger of the two ratios counts: 200 by 100 over 50
        // by 50 gives 0.25 and 0.5, so both sides are halved.
        glm::ivec2 size, cover, shrunk;
    } cases[] = {
        {{1920, 1080}, {1280, 720}, {1280, 720}},  // a third off, to the texel
        {{200, 100}, {50, 50}, {100, 50}},         // the shape kept, the height covered
        {{10, 10}, {20, 20}, {0, 0}},              // never larger
        {{10, 10}, {10, 10}, {0, 0}},
        {{10, 10}, {0, 0}, {0, 0}},  // no screen
    };
    for (const auto& c : cases) {
        Bitmap flat(c.size.x, c.size.y);
        std::fill(flat.rgba.begin(), flat.rgba.end(), std::uint8_t(77));
        const Bitmap shrunk = flat.ShrunkToCover(c.cover.x, c.cover.y);
        ASSERT_EQ(glm::ivec2(shrunk.width, shrunk.height), c.shrunk) << c.size.x << "x" << c.size.y;
        // This catches weights that do not add up to one. An empty result passes it trivially, so
        // for those cases the size check above does the work.
        EXPECT_TRUE(std::all_of(shrunk.rgba.begin(), shrunk.rgba.end(), [](std::uint8_t v) { return v == 77; }))
            << "one colour stays that colour";
    }
}

TEST_F(TextureTest, APicturePaddedAsItUploadsDrawsAsThePaddedPictureAtEverySize) {
    auto material = QuadFillingTheView();
    // Sides that pad in both directions, over several bands of rows, with a side of one texel, and none at all.
    const struct {
        glm::ivec2 size, padded;
    } cases[] = {{{70, 130}, {128, 256}}, {{5, 17}, {8, 32}}, {{3, 1}, {4, 1}}, {{64, 64}, {64, 64}}};
    for (const auto& c : cases) {
        Bitmap picture(c.size.x, c.size.y);
        for (int y = 0; y < c.size.y; ++y) {
            for (int x = 0; x < c.size.x; ++x) {
                // The factors make neighbouring texels differ in both directions, wrapping round
                // at 256 (x = 7 gives 259, stored as 3), so that a shifted row or column shows.
                picture.Set(x, y, {std::uint8_t(x * 37), std::uint8_t(y * 11), std::uint8_t((x ^ y) * 5), 255});
            }
        }
        Bitmap padded(c.padded.x, c.padded.y);
        for (int y = 0; y < c.padded.y; ++y) {
            for (int x = 0; x < c.padded.x; ++x)
                padded.Set(x, y, picture.At(std::min(x, c.size.x - 1), std::min(y, c.size.y - 1)));
        }
        // A copy goes in because `picture` is still read below for the expected edge texel.
        auto asUploaded = Texture2D::OnPowerOfTwoSides(Bitmap(picture));
        ASSERT_EQ(glm::ivec2(asUploaded->Width(), asUploaded->Height()), c.padded);
        // The position asked for is one past the last texel both ways: for 70 by 130 it is (128,
        // 256), which must read as (69, 129) of the picture.
        EXPECT_EQ(asUploaded->GetPixel(c.padded.x, c.padded.y), picture.At(c.size.x - 1, c.size.y - 1))
            << "reads in the margin follow the edge";
        auto whole = Texture2D::FromBitmap(std::move(padded));
        // Repeated over the quad, the picture is drawn from its base level and from levels further down its chain.
        for (float repeats : {1.0f, 3.0f, 12.0f}) {
            // More repeats squeeze more texels into a pixel: at 12, a side of 256 puts 256 * 12 /
            // 180, about 17, on each, which is around the fourth level.
            material->SetTextureScale("_MainTex", {repeats, repeats});
            std::vector<Bitmap> drawn;
            for (const auto& texture : {asUploaded, whole}) {
                texture->SetWrapMode(TextureWrap::Repeat);
                texture->SetFilterMode(FilterMode::Trilinear);
                material->SetMainTexture(texture);
                drawn.push_back(Draw());
            }
            // The bytes must match exactly, so a margin that differs in any level sampled here
            // fails, even by one step of colour.
            EXPECT_EQ(drawn[0].rgba, drawn[1].rgba) << c.size.x << "x" << c.size.y << " repeated " << repeats;
        }
    }
}

TEST_F(TextureTest, WrapAndFilterModesChangeWhatIsSampled) {
    // Two texels: red on the left, blue on the right, drawn over a quad that fills the view.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto texture = Texture2D::FromPixels(2, 1, pixels, false);
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(texture);
    Camera& camera = MakeCamera({0, 0, -1});
    camera.orthographic = true;
    camera.orthographicSize = 0.5f;
    camera.aspectOverride = 1.0f;
    MakeRenderer("Quad", Mesh::Quad({1, 1}), material);

    struct Case {
        const char* what;
        TextureWrap wrap;
        FilterMode filter;
        glm::vec2 scale;
        float u;  ///< Where on the quad, 0..1 across.
        glm::u8vec4 expected;
    };
    const Case cases[] = {
        {"point: the left texel just left of the middle",
         TextureWrap::Clamp,
         FilterMode::Point,
         {1, 1},
         0.45f,
         {255, 0, 0, 255}},
        {"bilinear: a mix at the middle", TextureWrap::Clamp, FilterMode::Bilinear, {1, 1}, 0.5f, {128, 0, 127, 255}},
        {"repeat: u 1.2 is the left texel again",
         TextureWrap::Repeat,
         FilterMode::Point,
         {2, 1},
         0.6f,
         {255, 0, 0, 255}},
        {"clamp: u 1.2 stays on the right texel",
         TextureWrap::Clamp,
         FilterMode::Point,
         {2, 1},
         0.6f,
         {0, 0, 255, 255}},
    };
    // The cases share one texture and material, so each sets wrap, filter and scale anew and
    // depends on none before it.
    for (const Case& c : cases) {
        texture->SetWrapMode(c.wrap);
        texture->SetFilterMode(c.filter);
        material->SetTextureScale("_MainTex", c.scale);
        Bitmap picture = Draw();
        // The quad spans the middle 180 pixels of the 320-wide view.
        int x = 70 + int(c.u * 180.0f);
        // The tolerance is for the bilinear case: u 0.5 lands on pixel 160, whose centre lies half
        // a pixel right of the quad's middle, so the mix leans slightly to blue.
        EXPECT_TRUE(Near(picture.At(x, 90), c.expected, 4)) << c.what;
    }
}

TEST_F(TextureTest, AMipMappedPictureDrawnSmallShowsTheMeanOfItsTexelsWhateverItsSides) {
    auto material = QuadFillingTheView();
    // Repeated 40 times over the 180 pixels of the quad, a red and blue checkerboard is drawn from its third or
    // fourth level down: purple where the chain is whole, black where a level is missing, stripes without mips.
    material->SetTextureScale("_MainTex", {40, 40});
    // The last two do not halve evenly: 20 goes to 10, 5, 2 and 1, while 3 goes straight to 1.
    const glm::ivec2 sides[] = {{64, 64}, {48, 20}, {20, 3}};
    for (glm::ivec2 side : sides) {
        Bitmap checker(side.x, side.y);
        for (int y = 0; y < side.y; ++y) {
            for (int x = 0; x < side.x; ++x) {
                // Each size has an even number of texels, half of them red and half blue, so the
                // mean is 127.5 in both channels.
                checker.Set(x, y, (x + y) % 2 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 0, 255, 255));
            }
        }
        auto texture = Texture2D::FromBitmap(checker);
        texture->SetWrapMode(TextureWrap::Repeat);
        texture->SetFilterMode(FilterMode::Trilinear);
        material->SetMainTexture(texture);
        Bitmap picture = Draw();
        for (glm::ivec2 probe : {glm::ivec2(100, 40), glm::ivec2(160, 90), glm::ivec2(220, 140)}) {
            EXPECT_TRUE(Near(picture.At(probe.x, probe.y), {128, 0, 128, 255}, 6))
                << side.x << "x" << side.y << " at " << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(TextureTest, EditedPixelsReachTheGpuAndUnreadableTexturesDropTheirCopy) {
    auto texture = std::make_shared<Texture2D>(4, 4, true);
    texture->SetPixel(1, 2, {10, 20, 30, 255});
    EXPECT_EQ(texture->GetPixel(1, 2), glm::u8vec4(10, 20, 30, 255));
    // Each coordinate clamps by itself: -5 becomes 0 and 99 becomes 3.
    EXPECT_EQ(texture->GetPixel(-5, 99), texture->GetPixel(0, 3)) << "reads clamp to the edge";
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(texture);
    MakeCamera({0, 0, -5});
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    // Drawing once before the edit means that the second draw has to show changed pixels of a
    // texture already in use, not a first upload.
    Draw();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {0, 200, 0, 255});
    }
    // Passing true gives up the CPU copy once the edits are applied, so the green drawn below can
    // only come from the GPU.
    texture->Apply(true);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->Pixels().empty());
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 200, 0, 255}));
}

TEST_F(TextureTest, PicturesKeptOnlyOnTheGpuDrawAndTakeNewPixelsAgain) {
    const std::uint8_t blue[] = {0, 0, 255, 255};
    auto texture = Texture2D::FromPixels(1, 1, blue, false);
    int reloads = 0;
    // The callback counts its calls and returns a picture that is not the blue one, so an
    // unexpected reload shows in the count.
    texture->KeepOnlyOnGpu([&] {
        ++reloads;
        return Bitmap(1, 1);
    });
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->Pixels().empty());
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(texture);
    MakeCamera({0, 0, -5});
    MakeRenderer("Quad", Mesh::Quad({4, 4}), material);
    EXPECT_TRUE(Near(Draw().At(160, 90), {0, 0, 255, 255}));
    EXPECT_EQ(reloads, 0) << "the same context keeps the uploaded picture";

    const std::uint8_t red[] = {255, 0, 0, 255};
    // The texture holds no pixels of its own at this point; the new ones must both reach the GPU
    // and be readable again.
    texture->SetPixels(red);
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(texture->IsReadable()) << "new pixels end the GPU-only keeping";
    EXPECT_EQ(texture->GetPixel(0, 0), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(TextureTest, ASingleChannelPictureKeepsAByteATexelAndSamplesAsRed) {
    Texture2D texture(2, 2, true, TextureFormat::R8);
    EXPECT_FALSE(texture.HasMipmaps());
    EXPECT_EQ(texture.Pixels().size(), 4u);
    {
        // The inner block limits the time in which an error is expected to this one call.
        ExpectLoggedErrors refused;
        // Sixteen bytes would be 2 * 2 texels of four bytes, where this format takes four in all.
        texture.SetPixels(std::vector<std::uint8_t>(16, 9));
        EXPECT_EQ(refused.lines.size(), 1u) << "four bytes a texel are refused";
    }
    // Zero rather than 9 shows that the refused bytes changed nothing. The channels that are not
    // stored read as 0, and alpha as 255.
    EXPECT_EQ(texture.GetPixel(0, 0), glm::u8vec4(0, 0, 0, 255));
    texture.SetPixel(1, 1, {40, 90, 90, 90});
    EXPECT_EQ(texture.GetPixel(1, 1), glm::u8vec4(40, 0, 0, 255));
    const std::uint8_t field[] = {200, 200, 200, 200};
    texture.SetPixels(field);
    // Sharing ownership with an empty pointer gives one that points at the local texture without
    // owning it: it never deletes the texture, nor does it keep it alive.
    auto shared = std::shared_ptr<Texture2D>(std::shared_ptr<Texture2D>(), &texture);
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(shared);
    MakeCamera({0, 0, -5});
    MakeRenderer("Quad", Mesh::Quad({1, 1}), material);
    EXPECT_TRUE(Near(Draw().At(160, 90), {200, 0, 0, 255}));
}

}  // namespace
}  // namespace sv::test
