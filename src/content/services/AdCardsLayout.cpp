#include "content/services/AdCardsLayout.h"

#include "app/services/ads/AdCardPresenter.h"
#include "content/services/AdArt.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/WidgetKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/graphics/SpriteWhileShown.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

/// Above the loading canvas (1000): an ad covers scene changes.
constexpr int kAdSortingOrder = 2000;
constexpr glm::vec2 kRewardedCardSize{1100.0f, 860.0f};
constexpr glm::vec2 kRewardedPictureSize{960.0f, 440.0f};
constexpr float kPictureTop = 70.0f;  ///< From the card's top edge to its picture, canvas units.
constexpr glm::vec2 kBadgeSize{300.0f, 60.0f};
constexpr float kTextWidth = 960.0f;
constexpr glm::vec4 kBackdropDim{0.01f, 0.02f, 0.06f, 0.82f};
constexpr float kBannerCaptionSize = 24.0f;
constexpr float kTickSize = 120.0f;

Image& AddPicture(Node node, std::string_view sprite, bool sliced, bool raycast) {
    Image& image = node.Object().AddComponent<Image>();
    image.SetSprite(AdArt().SpriteNamed(sprite));
    image.type = sliced ? ImageType::Sliced : ImageType::Simple;
    image.raycastTarget = raycast;
    return image;
}

/// A large picture that only an ad's card shows: it is read when the card shows and let go when it hides, so that
/// the game does not hold it (7 MB for both cards) through every scene.
Image& AddPictureWhileShown(Node node, std::string_view sprite, bool raycast, ArtSides sides = ArtSides::PowerOfTwo) {
    Image& image = node.Object().AddComponent<Image>();
    image.raycastTarget = raycast;
    SpriteWhileShown& shown = node.Object().AddComponent<SpriteWhileShown>();
    shown.load = [name = std::string(sprite), sides] { return AdArt().SpriteNamed(name, sides); };
    if (sides == ArtSides::Own) {
        // Never shown: the warm-ups draw it, so that the picture's first showing finds the code for its sides.
        Node standIn = node.Child("OwnSidesWarmUp");
        standIn.Object().SetActive(false);
        Image& warm = standIn.Object().AddComponent<Image>();
        warm.SetSprite(ArtFolder::OwnSidesStandIn());
        warm.raycastTarget = false;
    }
    return image;
}

/// A full-screen dim that catches every touch, so nothing behind an ad can be pressed.
Node Backdrop(Node screen, std::string_view name) {
    Node backdrop = screen.Child(name);
    backdrop.Fill();
    Image& dim = backdrop.Object().AddComponent<Image>();
    dim.color = kBackdropDim;
    dim.raycastTarget = true;
    return backdrop;
}

/// The gold "placeholder ad" tag that every ad carries.
void Badge(Node parent, Anchor anchor, glm::vec2 offset) {
    Node badge = parent.Child("PlaceholderBadge");
    badge.Place(anchor, kBadgeSize, offset);
    AddPicture(badge, "ad_badge", true, false);
    TextLook look = TextLook::Caption();
    look.face = TextLook::Face::Strong;
    look.material = "dark";
    look.color = theme::kTextOnLight;
    look.upperCase = true;
    badge.Localized("ads.placeholder", look).Fill({28, 4, 28, 4});
}

void BuildRewarded(Node screen, AdCardPresenter& presenter) {
    Node root = Backdrop(screen, "RewardedAd");
    presenter.rewardedCard = Ref<GameObject>(&root.Object());
    Node card = root.Panel("RewardedCard", Anchor::Center, kRewardedCardSize);

    Node picture = card.Child("Picture");
    picture.Place(Anchor::Top, kRewardedPictureSize, {0.0f, -kPictureTop});
    AddPictureWhileShown(picture, "ad_rewarded", false);
    Badge(picture, Anchor::TopLeft, {24.0f, -24.0f});

    Node title = card.Title("ads.rewarded.title");
    title.Place(Anchor::Top, {kTextWidth, 80.0f}, {0.0f, -kPictureTop - kRewardedPictureSize.y - 24.0f});
    Node body = card.Caption("ads.rewarded.body");
    body.Place(Anchor::Top, {kTextWidth, 50.0f}, {0.0f, -kPictureTop - kRewardedPictureSize.y - 110.0f});

    // The countdown, then the reward's line with its tick.
    Node status = card.Child("Status");
    status.Place(Anchor::Bottom, {kTextWidth, 90.0f}, {0.0f, 56.0f});
    TextLook countdownLook = TextLook::Heading();
    countdownLook.color = theme::kGold;
    Node countdown = status.Value("", countdownLook);
    countdown.Fill();
    presenter.rewardedCountdown = Ref<Label>(countdown.AsLabel());
    // A tick stamped on the picture once the video has paid.
    Node done = picture.Icon(icons::kCheck, kTickSize, theme::kPistachio);
    done.Place(Anchor::BottomRight, {kTickSize, kTickSize}, {-24.0f, 24.0f});
    presenter.rewardedDone = Ref<GameObject>(&done.Object());

    Node closeHolder = card.Child("CloseHolder");
    closeHolder.Place(Anchor::TopRight, {theme::kCloseButtonSize, theme::kCloseButtonSize}, {-16.0f, 28.0f});
    kit::ButtonNode close = closeHolder.IconButton(icons::kClose, GraphicConfig::FullRectPink, theme::kCloseButtonSize);
    close.Object().name = "RewardedClose";
    close.Fill();
    close.OnClick(presenter, &AdCardPresenter::OnRewardedClose).OnBackKey();
}

void BuildInterstitial(Node screen, AdCardPresenter& presenter) {
    Node root = Backdrop(screen, "InterstitialAd");
    presenter.interstitialCard = Ref<GameObject>(&root.Object());
    // The whole poster is the ad: a click anywhere follows it.
    Node poster = root.Child("InterstitialPoster");
    poster.Fill();
    // Shown at the screen's size, where it reads its largest level alone: at its own sides it does not hold the
    // 6 MB of a padded copy's margin and levels.
    Image& art = AddPictureWhileShown(poster, "ad_interstitial", true, ArtSides::Own);
    art.preserveAspect = false;
    Button& click = poster.Object().AddComponent<Button>();
    click.onClick.Subscribe(&presenter, &AdCardPresenter::OnInterstitialClick);

    Badge(poster, Anchor::TopLeft, {48.0f, -40.0f});
    Node headline = poster.Title("ads.interstitial.title");
    headline.Place(Anchor::Left, {980.0f, 120.0f}, {80.0f, 160.0f});
    if (Label* label = headline.AsLabel()) label->SetHorizontalAlignment(HorizontalAlignment::Left);
    Node body = poster.Body("ads.interstitial.body");
    body.Place(Anchor::Left, {980.0f, 60.0f}, {80.0f, 70.0f});
    if (Label* label = body.AsLabel()) label->SetHorizontalAlignment(HorizontalAlignment::Left);

    Node footer = poster.Child("Footer");
    footer.Place(Anchor::BottomRight, {620.0f, 70.0f}, {-48.0f, 40.0f});
    TextLook look = TextLook::Caption();
    look.color = theme::kTextSecondary;
    look.horizontal = HorizontalAlignment::Right;
    Node countdown = footer.Value("", look);
    countdown.Fill();
    presenter.interstitialCountdown = Ref<Label>(countdown.AsLabel());
}

void BuildBanner(Node screen, AdCardPresenter& presenter) {
    Node strip = screen.Child("BannerAd");
    strip.Place(Anchor::Bottom, {1280.0f, 108.0f});
    AddPicture(strip, "ad_banner", true, false);
    presenter.bannerStrip = Ref<GameObject>(&strip.Object());
    presenter.bannerRect = Ref<RectTransform>(&strip.Rect());
    presenter.bannerOpaque = true;  // ad_banner.svg: a full-bleed opaque band.
    TextLook look = TextLook::Caption();
    look.size = kBannerCaptionSize;
    look.color = theme::kTextSecondary;
    look.upperCase = true;
    strip.Localized("ads.banner.text", look).Fill({40, 6, 40, 6});
}

}  // namespace

AdCardPresenter& BuildAdCards() {
    Node screen = Node::Screen("AdCards", kAdSortingOrder);
    GameObject& object = screen.Object();
    object.SetActive(false);
    GameObject::DontDestroyOnLoad(object);
    AdCardPresenter& presenter = object.AddComponent<AdCardPresenter>();
    BuildBanner(screen, presenter);
    BuildRewarded(screen, presenter);
    BuildInterstitial(screen, presenter);
    object.SetActive(true);
    return presenter;
}

}  // namespace sv
