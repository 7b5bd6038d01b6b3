// The menu's backdrop behind the banner: left undrawn only while the ad cards' strip hides all of it, so that every
// state of the banner shows the pixels it showed with the backdrop drawn.
#include <memory>
#include <optional>

#include "MenuTestSupport.h"
#include "app/services/ads/AdBannerManager.h"
#include "app/services/ads/AdCardPresenter.h"
#include "app/services/ads/AdsProcess.h"
#include "content/services/AdCardsLayout.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"

namespace sv::test {
namespace {

class BannerBackdropTest : public MenuTest {
protected:
    static constexpr float kLoadSeconds = 0.2f;  ///< Real seconds before an ad answers.

    void SetUp() override {}  // Each case starts its own menu.
    void TearDown() override { End(); }

    /// A menu on a 1280 x 720 screen with the ad cards and the banner service, ads answering as `fill` says.
    void Begin(AdFill fill) {
        Start({1280, 720});
        ResetAdsProcessState();
        engine->AddModule<AdServiceModule>();
        AdService::Instance().Configure({fill, kLoadSeconds});
        BuildAdCards();
        GameObject::Create("AdBannerManager").AddComponent<AdBannerManager>();
    }
    void End() {
        MenuTest::TearDown();
        ResetAdsProcessState();
    }

    void Resize(glm::ivec2 screen) {
        size = screen;
        MenuDisplay(size);
        Screen::SetFallbackSize(size.x, size.y);
        Frames(2);
    }

    /// The overlays as the frame just run left them, drawn again into a picture of the screen's size.
    Bitmap Draw() {
        auto target = std::make_shared<RenderTexture>(size.x, size.y, 24);
        Graphics::SetRenderTarget(target.get());
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        ui->DrawOverlays(target.get());
        Graphics::SetRenderTarget(nullptr);
        return target->ReadPixels();
    }

    static Image& Backdrop() {
        GameObject* holder = GameObject::Find("AdBannerBackground");
        Image* image = holder ? holder->transform().GetChild(0).gameObject().GetComponent<Image>() : nullptr;
        if (!image) throw std::runtime_error("the menu has no banner backdrop");
        return *image;
    }
};

TEST_F(BannerBackdropTest, TheBackdropIsLeftOutOnlyWhereTheStripHidesItAndNoPixelChanges) {
    struct Case {
        const char* state;
        AdFill fill;
        bool hidden;                        ///< The banner is hidden again once it has shown (a screen of its own).
        std::optional<glm::ivec2> resized;  ///< The window's new shape once the strip has been placed.
        bool stripShown;
        bool backdropShown;
    };
    const Case cases[] = {
        {"an ad in the strip", AdFill::Normal, false, std::nullopt, true, false},
        {"no ad arrives", AdFill::NoFill, false, std::nullopt, false, true},
        {"the banner hidden", AdFill::Normal, true, std::nullopt, false, false},
        {"taller, the strip grows with the canvas", AdFill::Normal, false, glm::ivec2(1920, 1080), true, false},
        {"wider, the strip keeps its width", AdFill::Normal, false, glm::ivec2(2400, 1080), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Begin(c.fill);
        BuildMenu();  // Home asks for the banner and shows it.
        RunFor(1.0);
        // The frame's pixels against those it drew with the backdrop drawn wherever it stood, as before the menu
        // knew what the strip hides; the backdrop is given back its own choice after.
        const auto differingBytes = [&] {
            Image& backdrop = Backdrop();
            const bool drawn = backdrop.IsEnabled();
            const Bitmap shown = Draw();
            backdrop.SetEnabled(true);
            const Bitmap before = Draw();
            backdrop.SetEnabled(drawn);
            int differing = 0;
            for (std::size_t i = 0; i < shown.rgba.size() && i < before.rgba.size(); ++i) {
                differing += shown.rgba[i] != before.rgba[i];
            }
            return differing;
        };
        if (c.hidden) {
            // Frame by frame, since the strip and the backdrop go in different phases of the frame.
            AdBannerManager::instance->HideBanner();
            for (double t = 0.0; t < 1.0; t += kFrame) {
                Frame();
                ASSERT_EQ(differingBytes(), 0) << "at " << t << " s of the hide";
            }
        }
        if (c.resized) Resize(*c.resized);
        const Image& strip = *AdCardPresenter::instance->bannerStrip->GetComponent<Image>();
        EXPECT_EQ(strip.IsActiveAndEnabled(), c.stripShown);
        EXPECT_EQ(Backdrop().IsActiveAndEnabled(), c.backdropShown);
        EXPECT_EQ(differingBytes(), 0);
        End();
    }
}

}  // namespace
}  // namespace sv::test
