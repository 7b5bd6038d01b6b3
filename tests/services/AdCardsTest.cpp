// The ad cards' full-screen poster: read only while shown, at its own sides, and a hidden stand-in that samples as it
// does, so that the warm-ups make the code of its first showing.
#include <bit>

#include "app/services/ads/AdCardPresenter.h"
#include "content/services/AdCardsLayout.h"
#include "content/ui/ArtFolder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "ui/UiTestSupport.h"

namespace sv {
namespace {

class AdCardsTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(false);
        test::LoadShippedLocales();
    }
};

// Null for an image without a sprite as well as for a sprite without a texture. The pointer does
// not own the texture.
Texture2D* TextureOf(const Image& image) {
    return image.sprite ? image.sprite->texture.get() : nullptr;
}

// True when one bit is set: 1024 passes, 1080 and 0 do not. The cast is needed as
// std::has_single_bit takes unsigned types only.
bool PowerOfTwo(int side) {
    return std::has_single_bit(unsigned(side));
}

TEST_F(AdCardsTest, ThePosterShowsAtItsOwnSidesAndAHiddenStandInSamplesAsItDoes) {
    AdCardPresenter& presenter = BuildAdCards();
    Transform& root = presenter.gameObject().transform();
    Transform* posterAt = root.Find("InterstitialAd/InterstitialPoster");
    ASSERT_NE(posterAt, nullptr);
    Image* poster = posterAt->gameObject().GetComponent<Image>();
    ASSERT_NE(poster, nullptr);
    // A frame runs before each look at the poster's texture, here and after both switches of the
    // card below.
    Frame();
    EXPECT_EQ(TextureOf(*poster), nullptr) << "the poster is read only while it shows";

    presenter.interstitialCard->SetActive(true);
    Frame();
    Texture2D* shown = TextureOf(*poster);
    ASSERT_NE(shown, nullptr);
    // Decoded straight from the bundle, so the expected sides do not come from the texture under
    // test. A missing bundle or picture gives an empty bitmap, which stops the test before the
    // sides are compared.
    const Bitmap file = [] {
        std::shared_ptr<AssetBundle> bundle = ArtFolder("art/ads/", "ad sprite").Bundle();
        auto bytes = bundle ? bundle->ReadBytes("art/ads/ad_interstitial.png") : std::nullopt;
        return bytes ? Bitmap::Decode(bytes->data(), bytes->size()) : Bitmap();
    }();
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(shown->Width(), file.width) << "no margin up to a power of two";
    EXPECT_EQ(shown->Height(), file.height);
    EXPECT_TRUE(shown->HasMipmaps()) << "drawn smaller on a small screen, it still reads its levels";
    ASSERT_FALSE(PowerOfTwo(shown->Width()) && PowerOfTwo(shown->Height()));

    // Only a stand-in of the same kind of texture makes, at the warm-up, the code that the poster draws with.
    Transform* standInAt = posterAt->Find("OwnSidesWarmUp");
    ASSERT_NE(standInAt, nullptr);
    EXPECT_FALSE(standInAt->gameObject().ActiveSelf()) << "never shown";
    const Image* standInImage = standInAt->gameObject().GetComponent<Image>();
    ASSERT_NE(standInImage, nullptr);
    const Texture2D* standIn = TextureOf(*standInImage);
    ASSERT_NE(standIn, nullptr);
    // The sides themselves may differ, only their kind must agree: 300 matches 1080, 256 does not.
    EXPECT_EQ(PowerOfTwo(standIn->Width()), PowerOfTwo(shown->Width()));
    EXPECT_EQ(PowerOfTwo(standIn->Height()), PowerOfTwo(shown->Height()));
    EXPECT_EQ(standIn->HasMipmaps(), shown->HasMipmaps());
    EXPECT_EQ(standIn->Format(), shown->Format());
    EXPECT_EQ(standIn->WrapMode(), shown->WrapMode());
    EXPECT_EQ(standIn->Filter(), shown->Filter());
    EXPECT_EQ(standIn->AnisoLevel(), shown->AnisoLevel());
    // These two belong to the image, not to its texture, so they are compared apart.
    EXPECT_EQ(standInImage->material, poster->material);
    EXPECT_EQ(standInImage->opaque, poster->opaque);

    // The texture seen as shown may go with the card, so shown is not read after this.
    presenter.interstitialCard->SetActive(false);
    Frame();
    EXPECT_EQ(TextureOf(*poster), nullptr) << "let go once hidden";
}

}  // namespace
}  // namespace sv
