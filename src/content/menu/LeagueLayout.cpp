// League badges, the home's league card, the header's league button and the league window.
#include "content/menu/LeagueLayout.h"

#include "app/audio/AudioManager.h"
#include "app/audio/SoundBank.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "data/progress/Leagues.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/LeagueBadges.h"
#include "menu/MenuManager.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"
#include "ui/effects/MenuShine.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

// The window's two columns take 42% and 48% of this width, 546 and 624 units, each 40 from its
// side. That leaves 50 between them, so a narrower window or wider shares would make them meet.
constexpr glm::vec2 kWindowSize{1300.0f, 760.0f};
// With its left margin of 26 the badge ends at 176, and the card's texts and bar start at 196.
// That 196 is written out in BuildLeagueCard, so a change of size or margin has to be carried over
// there by hand.
constexpr float kCardBadgeSize = 150.0f;
constexpr float kCardBadgeLeft = 26.0f;
constexpr float kBarHeight = 18.0f;
// The name's box runs from 56 to 126 below the card's top, so the bar starts 4 units under it.
constexpr float kBarTop = 130.0f;  ///< Below the league's name.
// The points start 2 units under the bar, at 130 + 18 + 2 = 150, and end at 194, just inside the
// home card's height of 200.
constexpr float kPointsHeight = 44.0f;
// What a prize's league card adds: the change in points floating at its top right while the bar moves, the glow
// behind a new league's badge, and the new league's and the prompt's lines under the card.
constexpr glm::vec2 kChangeSize{220.0f, 80.0f};
// These three are distances from the card's right and top edges, negated where they are placed.
// The larger "from" therefore lies further left than "to".
constexpr float kChangeFromRight = 260.0f;
constexpr float kChangeToRight = 60.0f;
constexpr float kChangeTop = 70.0f;
constexpr float kNewLeagueGlowSize = 340.0f;
// How far the bottom edges of the two lines hang under the card's bottom edge. The new league's
// line is 80 high and reaches from 60 below to 20 above that edge; the prompt is 70 high and spans
// 150 to 80 below, so 20 units stay free between them.
constexpr float kNewLeagueBelow = 60.0f;
constexpr float kPromptBelow = 150.0f;
constexpr const char* kBarSound = "leagueBar";
constexpr float kBadgeRingInset = 10.0f;
constexpr float kBadgeGlyphShare = 0.5f;  ///< Of the badge's size.
// The badge's shine, as fractions of the badge so that it follows every size a copy is stretched to: a streak
// through the upper face and a star on the rim, up and to the right.
constexpr glm::vec2 kFlareMin{0.36f, 0.47f};
// The streak's box is 0.28 of the badge on each side and centred at (0.5, 0.61). On a badge of 160
// that is about 45 units, a little above the middle.
constexpr glm::vec2 kFlareMax{0.64f, 0.75f};
constexpr glm::vec2 kSparkleMin{0.61f, 0.61f};
constexpr glm::vec2 kSparkleMax{0.96f, 0.96f};
constexpr float kSparkleSeconds = 0.6f;
constexpr float kSparkleTurnDegrees = -90.0f;
constexpr float kShinePauseSeconds = 4.0f;  ///< Between the end of the pair and the next streak.

// An image for decoration only: it takes no touches, so it can lie over a button without blocking
// it. Without a sprite name no sprite is set and the colour alone is drawn.
Image& Plain(Node node, glm::vec4 color, std::string_view sprite = {}) {
    Image& image = node.Object().AddComponent<Image>();
    if (!sprite.empty()) image.SetSprite(UiAssets::Get().SpriteNamed(sprite));
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Label& MakeText(Node parent, std::string_view name, TextLook look, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Label& label = kit::MakeLabel(parent.Rect(), name, look);
    Node(*label.rectTransform).Place(anchor, size, offset);
    return label;
}

// Takes the preset by value, so the caller's changes stay in its own copy. Only size, colour and
// horizontal alignment are replaced; wrapping, for example, keeps the preset's value until a
// caller sets it on the result.
TextLook Look(TextLook base, float size, glm::vec4 color, HorizontalAlignment h = HorizontalAlignment::Left) {
    base.size = size;
    base.color = color;
    base.horizontal = h;
    return base;
}

/// The glyph of a league by its rank: higher leagues wear grander marks.
const char* BadgeGlyph(std::size_t rank, std::size_t count) {
    // The top rank is tested first, since it would pass the next test too. With five leagues,
    // ranks 0 and 1 get the star, 2 and 3 the trophy (5 / 2 = 2) and 4 the crown; a single league
    // gets the crown. Adding to the rank, not subtracting from the unsigned count, avoids wrapping
    // round at a count of zero.
    if (rank + 1 >= count) return icons::kCrown;
    if (rank >= count / 2) return icons::kTrophy;
    return icons::kStar;
}

/// Additive white art that catches no touches, spanning a share of its holder, hidden until its shine plays it.
Image& Glint(Node node, std::string_view sprite, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    // With the anchors at fractions of the holder and no size of its own, the rectangle is exactly
    // that share of the holder and scales with it. A size delta other than zero would add fixed
    // units at every badge size.
    node.Rect().SetAnchors(anchorMin, anchorMax);
    node.Rect().SetSizeDelta({0.0f, 0.0f});
    node.Rect().SetAnchoredPosition({0.0f, 0.0f});
    Image& image = Plain(node, glm::vec4(1.0f), sprite);
    image.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
    // Only the star keeps its proportions; the streak's glow stretches with its box.
    image.preserveAspect = sprite == "sparkle";
    node.Object().SetActive(false);
    return image;
}

/// The badge's recurring shine: a streak flares across its face, then a star turns on its rim; the streak's pause
/// follows the length of the pair.
void AddBadgeShine(Node root, LeagueIcon& icon) {
    // Each MenuShine sits on a holder that stays active, while the image it plays is an inactive
    // child. Moving the component onto the image's own object would put it on an object that
    // starts switched off.
    Node flareHolder = root.Child("ShineFlare");
    flareHolder.Fill();
    Node flare = flareHolder.Child("Flare");
    MenuShine& first = flareHolder.Object().AddComponent<MenuShine>();
    first.animationType = MenuShine::AnimationType::Scale;
    first.scaleImage = Glint(flare, "glow_radial", kFlareMin, kFlareMax);

    Node sparkleHolder = root.Child("ShineSparkle");
    sparkleHolder.Fill();
    Node sparkle = sparkleHolder.Child("Sparkle");
    MenuShine& second = sparkleHolder.Object().AddComponent<MenuShine>();
    second.animationType = MenuShine::AnimationType::Rotation;
    second.rotateImage = Glint(sparkle, "sparkle", kSparkleMin, kSparkleMax);
    // The star doesn't start by itself: it waits for the streak, which names it as the shine to
    // trigger on finishing. With its own trigger on, the two would no longer run as a pair.
    second.autoTrigger = false;
    second.animationDuration = kSparkleSeconds;
    second.endRotation = {0.0f, 0.0f, kSparkleTurnDegrees};

    first.triggerOnFinish = second;
    // Sits beside the first shine, the one that opens the sequence, because the pause to work out
    // is the one before the next streak.
    MenuShineAutoDelayCalculator& pause = flareHolder.Object().AddComponent<MenuShineAutoDelayCalculator>();
    pause.delayBetweenEndSequenceAndNext = kShinePauseSeconds;
    icon._menuShines.emplace_back(&first);
    icon._menuShines.emplace_back(&second);
}

/// One badge: a disc in the league's colour inside a pale ring, with its mark.
void Badge(Node holder, const LeagueData& league, std::size_t rank, std::size_t count) {
    // The badge's object carries the league's asset name, the same string that BuildLeagueBadges
    // stores as the template's key. The parts are added from back to front: glow, disc, ring,
    // mark, then the shine on top.
    Node root = holder.Child(league.uiPrefabAssetName);
    root.Place(Anchor::Center, {160, 160});
    LeagueIcon& icon = root.Object().AddComponent<LeagueIcon>();
    Node glow = root.Child("Glow");
    // Negative insets let the glow reach 36 units past each side, making it 232 wide behind a
    // badge of 160.
    glow.Fill({-36, -36, -36, -36});
    Image& glowImage = Plain(glow, glm::vec4(1.0f), "glow_radial");
    // The image itself stays white; the league's colour and the half strength come from the
    // additive material.
    glowImage.SetMaterial(
        UiAssets::Get().AdditiveMaterial({league.uiColor.x, league.uiColor.y, league.uiColor.z, 0.5f}));
    glowImage.preserveAspect = true;
    icon._glows.emplace_back(&glowImage);
    Node disc = root.Child("Disc");
    Image& discImage = Plain(disc, league.uiColor, "circle");
    discImage.preserveAspect = true;
    icon._icon = Ref<Image>(&discImage);
    Node ring = root.Child("Ring");
    // Drawn inside the disc's edge: 160 less 10 on each side gives a ring of 140.
    ring.Fill({kBadgeRingInset, kBadgeRingInset, kBadgeRingInset, kBadgeRingInset});
    Plain(ring, {1.0f, 1.0f, 1.0f, 0.85f}, "ring").preserveAspect = true;
    Node mark = root.Child("Mark");
    Node glyph = mark.Icon(BadgeGlyph(rank, count), 160 * kBadgeGlyphShare, theme::kTextOnLight);
    glyph.Fill();
    AddBadgeShine(root, icon);
    // The finished badge stays switched off, as it is a template and not a badge on show.
    root.Object().SetActive(false);
}

/// A bar: a dark track and the league-coloured fill over it.
LeagueBar& Bar(Node parent, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    // The fill is inset by 4 on every side so that the track shows as a border: a bar 18 high has
    // a fill 10 high. LeagueBar gets only the fill; the track never changes through it.
    Node bar = parent.Child("Bar");
    bar.Place(anchor, size, offset);
    Plain(bar, theme::kNavyDeep, "button_flat").type = ImageType::Sliced;
    Node fill = bar.Child("Fill");
    fill.Fill({4, 4, 4, 4});
    Image& fillImage = Plain(fill, LeagueBar::kBarColor);
    LeagueBar& component = bar.Object().AddComponent<LeagueBar>();
    component._bar = Ref<Image>(&fillImage);
    return component;
}

}  // namespace

// Builds one hidden badge per league under a holder that fills the parent. A league's index in the
// manager's list serves as its rank, so the order of that list decides which mark each badge
// wears.
void BuildLeagueBadges(Transform& parent) {
    Node holder(
        static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>("LeagueBadges", &parent).transform()));
    holder.Fill();
    LeagueBadges& badges = holder.Object().AddComponent<LeagueBadges>();
    std::vector<const LeagueData*> leagues = LeagueManager::GetLeagues();
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        Badge(holder, *leagues[i], i, leagues.size());
        // Badge returns nothing, so its object is picked up as the holder's newest child. This
        // holds only while Badge adds exactly one child to the holder and adds it last.
        GameObject& made = holder.transform().Children().back()->gameObject();
        badges.templates.push_back({leagues[i]->uiPrefabAssetName, Ref<GameObject>(&made)});
    }
}

// The card needs its final size before this call, because widths are worked out from it once. On
// the home card, 500 wide, the bar gets 500 - 236 = 264 units and ends 40 short of the right edge.
void BuildLeagueCard(Node card) {
    const glm::vec2 size = card.Rect().Size();
    LeagueInfo& info = card.Object().AddComponent<LeagueInfo>();
    info._isPendingPrize = false;
    Node badgeGroup = card.Child("BadgeGroup");
    // The group covers the badge, the caption and the league's name, so these fade together. The
    // bar, the points and the info button are children of the card itself and stay visible
    // meanwhile.
    info._badgeGroup = Ref<CanvasGroup>(&badgeGroup.Object().AddComponent<CanvasGroup>());
    Node icons = badgeGroup.Child("Badge");
    icons.Place(Anchor::Left, {kCardBadgeSize, kCardBadgeSize}, {kCardBadgeLeft, 0});
    info._iconContainer = Ref<RectTransform>(&icons.Rect());
    Node caption = badgeGroup.Localized("League", Look(TextLook::Caption(), 28, theme::kTextSecondary));
    caption.Place(Anchor::TopLeft, {size.x - 260, 36}, {196, -26});
    Label& title = MakeText(badgeGroup, "LeagueName", Look(TextLook::Title(), 58, theme::kTextPrimary), Anchor::TopLeft,
                            {size.x - 310, 70}, {196, -56});
    info._title = Ref<Label>(&title);
    LeagueBar& bar = Bar(card, Anchor::TopLeft, {size.x - 236, kBarHeight}, {196, -kBarTop});
    info._bar = Ref<LeagueBar>(&bar);
    // The points go under the bar: the pink of the points to reach would vanish on the pink fill.
    Label& points = MakeText(card, "Points", Look(TextLook::Value(), 30, theme::kTextPrimary), Anchor::TopLeft,
                             {size.x - 236, kPointsHeight}, {196, -kBarTop - kBarHeight - 2});
    info._pointsLabel = Ref<Label>(&points);

    kit::ButtonNode more = card.IconButton(icons::kInfo, GraphicConfig::FullRectLight, theme::kMinTouch);
    more.Object().name = "LeagueInfoButton";
    more.Place(Anchor::TopRight, {theme::kMinTouch, theme::kMinTouch}, {-18, -18});
    more.OnClick(info, &LeagueInfo::OnLeagueButtonPressed);
    info._leagueButton = Ref<ButtonCommon>(&more.Common());
}

// Call this after BuildLeagueCard on the same card: it fills further fields of the LeagueInfo made
// there, and without that component it adds nothing.
void BuildLeagueCardPrizeParts(Node card) {
    LeagueInfo* info = card.Object().GetComponent<LeagueInfo>();
    if (!info) return;
    const glm::vec2 size = card.Rect().Size();

    Node from = card.Child("ChangeFrom");
    // A marker of one unit that draws nothing; only its position counts. The end marker lies 200
    // units to its right at the same height.
    from.Place(Anchor::TopRight, {1, 1}, {-kChangeFromRight, -kChangeTop});
    info->_moveLabelStartPosition = Ref<RectTransform>(&from.Rect());
    Node to = card.Child("ChangeTo");
    to.Place(Anchor::TopRight, {1, 1}, {-kChangeToRight, -kChangeTop});
    info->_moveLabelEndPosition = Ref<RectTransform>(&to.Rect());
    // The template stands where the change shows, midway between the two, its top right corner placed.
    const glm::vec2 middle{-0.5f * (kChangeFromRight + kChangeToRight), -kChangeTop};
    // Placing by the top right corner means adding half the size to the wanted centre: (-160, -70)
    // + (110, 40) = (-50, -30).
    Label& change = MakeText(card, "PointsChange", Look(TextLook::Value(), 60, theme::kTextPrimary), Anchor::TopRight,
                             kChangeSize, middle + 0.5f * kChangeSize);
    change.gameObject().SetActive(false);
    info->_movingLabelTemplate = Ref<GameObject>(&change.gameObject());

    // Behind the badge, so that it shows while the badge fades out and in.
    Node glow = card.Child("NewLeagueGlow");
    // Centres the larger glow on the badge: its left edge is at 26 + (150 - 340) / 2 = -69, so its
    // middle is at 101, the same as the badge's 26 + 75.
    glow.Place(Anchor::Left, {kNewLeagueGlowSize, kNewLeagueGlowSize},
               {kCardBadgeLeft + 0.5f * (kCardBadgeSize - kNewLeagueGlowSize), 0});
    // The glow is created after the card's other children and would otherwise be drawn over them.
    glow.transform().SetAsFirstSibling();
    Image& glowImage = Plain(glow, glm::vec4(1.0f), "glow_radial");
    glowImage.SetMaterial(UiAssets::Get().AdditiveMaterial({theme::kGold.x, theme::kGold.y, theme::kGold.z, 0.8f}));
    glowImage.preserveAspect = true;
    glow.Object().SetActive(false);
    info->_newLeagueGlow = Ref<Image>(&glowImage);

    Node newLeague =
        card.Localized("menu.newLeague", Look(TextLook::Title(), 60, theme::kGold, HorizontalAlignment::Center));
    newLeague.Place(Anchor::Bottom, {size.x, 80}, {0, -kNewLeagueBelow});
    newLeague.Object().SetActive(false);
    info->_newLeagueLabel = Ref<Label>(newLeague.AsLabel());

    Node prompt = card.Localized("menu.tapToContinue",
                                 Look(TextLook::Heading(), 44, theme::kTealBright, HorizontalAlignment::Center));
    prompt.Place(Anchor::Bottom, {size.x, 70}, {0, -kPromptBelow});
    prompt.Object().SetActive(false);
    info->_tapToContinueLabel = Ref<Label>(prompt.AsLabel());

    // The bar's sound rises (or falls) in pitch with the points, on the interface's mixer group.
    AudioSource& sound = card.Object().AddComponent<AudioSource>();
    // The source must stay silent when the card appears; it is for the bar's movement only.
    sound.playOnAwake = false;
    sound.clip = SoundBank::Shipped().Effect(kBarSound);
    // Either reference may be empty, for instance with no audio manager running. The sound then
    // keeps the source's default output.
    if (AudioManager* audio = AudioManager::instance.Get()) {
        if (AudioSource* gui = audio->guiSource.Get()) sound.outputAudioMixerGroup = gui->outputAudioMixerGroup;
    }
    info->_barAudioSource = Ref<AudioSource>(&sound);
}

// The area must be placed and sized beforehand, since both the button's size and the text's width
// are read from it here.
void BuildLeagueHeaderButton(Node area, MenuManager& menu) {
    kit::ButtonNode button = area.Button(GraphicConfig::FullRectDark, "", area.Rect().Size());
    button.Object().name = "LeagueHeaderButton";
    button.Fill();
    button.OnClick(menu, &MenuManager::OpenLeagueWindow);
    Node content(*button.Common().customInfoContainer);
    LeagueHeaderButton& league = content.Object().AddComponent<LeagueHeaderButton>();
    Node icon = content.Child("Badge");
    icon.Place(Anchor::Left, {84, 84}, {12, 0});
    Image& iconImage = Plain(icon, glm::vec4(1.0f), "circle");
    iconImage.preserveAspect = true;
    league._leagueIcon = Ref<Image>(&iconImage);
    Node ring = icon.Child("Ring");
    Plain(ring, {1, 1, 1, 0.85f}, "ring").preserveAspect = true;
    const float textLeft = 112;
    // What remains after the badge's side and a right margin of 24. An area 400 wide would leave
    // 400 - 112 - 24 = 264 for the name and the track alike.
    const float width = area.Rect().Size().x - textLeft - 24;
    Label& name = MakeText(content, "LeagueName", Look(TextLook::Heading(), 40, theme::kTextPrimary), Anchor::TopLeft,
                           {width, 50}, {textLeft, -14});
    league._leagueLabel = Ref<Label>(&name);
    Node track = content.Child("Track");
    track.Place(Anchor::BottomLeft, {width, 18}, {textLeft, 20});
    Plain(track, theme::kNavyDeep);
    Node fill = track.Child("Fill");
    fill.Fill({3, 3, 3, 3});
    Image& fillImage = Plain(fill, theme::kTeal);
    // The fill's rectangle always spans the whole track; a horizontal fill draws only a part of
    // it, so progress can be shown without resizing anything.
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    league._leagueBar = Ref<Image>(&fillImage);
}

// Besides returning the recipe, this registers the window's class for its type, so the call has an
// effect even if the result is not used yet. The builder captures nothing and can run long after
// this function has returned.
WindowPanelRecipe LeagueWindowRecipe() {
    WindowTypes::Register<WindowLeagueInfo>(WindowType::LeagueInfo);
    return {WindowType::LeagueInfo, kWindowSize, "WindowLeagueInfoTitle", true, true, true, [](Node panel) {
                auto& window = panel.Object().AddComponent<WindowLeagueInfo>();
                const float w = kWindowSize.x;
                // The current league on the left: badge, name, points.
                Node current = panel.Child("Current");
                current.Place(Anchor::Left, {w * 0.42f, 520}, {40, -20});
                Node titleBand = current.Child("TitleBand");
                titleBand.Place(Anchor::Top, {w * 0.42f, 12}, {0, 0});
                window._titleDetail = Ref<Image>(&Plain(titleBand, theme::kTeal));
                Node badge = current.Child("Badge");
                badge.Place(Anchor::Top, {220, 220}, {0, -30});
                window._currentIconContainer = Ref<RectTransform>(&badge.Rect());
                Label& title = MakeText(current, "Title",
                                        Look(TextLook::Title(), 66, theme::kTextPrimary, HorizontalAlignment::Center),
                                        Anchor::Top, {w * 0.42f, 150}, {0, -260});
                window._titleLabel = Ref<Label>(&title);
                Node pointsBack = current.Child("PointsBack");
                pointsBack.Place(Anchor::Bottom, {360, 90}, {0, 0});
                Image& back = Plain(pointsBack, theme::kNavyLight, "button_flat");
                back.type = ImageType::Sliced;
                // Points and title share this one plate, so a change made through either reference
                // shows on the same image.
                window._pointsBackground = Ref<Image>(&back);
                window._titleBackground = Ref<Image>(&back);
                Label& points = MakeText(pointsBack, "Points",
                                         Look(TextLook::Value(), 60, theme::kTextPrimary, HorizontalAlignment::Center),
                                         Anchor::Center, {340, 84}, {0, 0});
                window._pointsLabel = Ref<Label>(&points);

                // The next league on the right: what it takes and the cars it brings.
                Node next = panel.Child("Next");
                next.Place(Anchor::Right, {w * 0.48f, 520}, {-40, -20});
                // The whole right column hangs under this one object, so switching it off takes
                // the badge, the text and the car rows with it.
                window._nextLeagueContainer = Ref<GameObject>(&next.Object());
                Node targetBadge = next.Child("Badge");
                targetBadge.Place(Anchor::TopLeft, {150, 150}, {0, -20});
                window._targetIconContainer = Ref<RectTransform>(&targetBadge.Rect());
                TextLook reachLook = Look(TextLook::Body(), 34, theme::kTextPrimary);
                // The sentence has to break into lines: its box is 624 - 170 = 454 wide, to the
                // right of the badge.
                reachLook.wrapping = true;
                Label& reach = MakeText(next, "Reach", reachLook, Anchor::TopLeft, {w * 0.48f - 170, 170}, {170, -10});
                window._reachPointsLabel = Ref<Label>(&reach);
                Node unlocks = next.Localized("WindowLeagueInfoUnlocks", Look(TextLook::Caption(), 30, theme::kTeal));
                unlocks.Place(Anchor::TopLeft, {400, 40}, {0, -210});
                for (int i = 0; i < WindowLeagueInfo::kCarsShown; ++i) {
                    Node car = next.Child("Car");
                    // Rows are 120 high and 136 apart, leaving 16 between them. The first starts
                    // at 260 and the second at 396, ending at 516 in a column of 520, so a third
                    // row would run out of the column.
                    car.Place(Anchor::TopLeft, {w * 0.48f, 120}, {0, -260.0f - 136.0f * float(i)});
                    Image& plate = Plain(car, theme::kNavyLight, "button_flat");
                    plate.type = ImageType::Sliced;
                    Node glyph = car.Icon(icons::kCar, 70, theme::kTealBright);
                    glyph.Place(Anchor::Left, {90, 90}, {20, 0});
                    Label& brand = MakeText(car, "Brand", Look(TextLook::Caption(), 28, theme::kTeal), Anchor::TopLeft,
                                            {w * 0.48f - 140, 36}, {124, -16});
                    Label& model = MakeText(car, "Model", Look(TextLook::Heading(), 46, theme::kTextPrimary),
                                            Anchor::TopLeft, {w * 0.48f - 140, 60}, {124, -48});
                    // The row's object and its two labels go under the same index, so that one
                    // car's data reaches one row.
                    window._carContainers[i] = Ref<GameObject>(&car.Object());
                    window._carBrandNames[i] = Ref<Label>(&brand);
                    window._carModelNames[i] = Ref<Label>(&model);
                }
                TextLook topLook = Look(TextLook::Heading(), 50, theme::kGold, HorizontalAlignment::Center);
                topLook.wrapping = true;
                // A child of the panel and not of the next league's column, although it lies over
                // the same area: it can show while that column is hidden.
                Node top = panel.Localized("WindowLeagueInfoTop", topLook);
                top.Place(Anchor::Right, {w * 0.48f, 200}, {-40, 0});
                window._topLeagueLabel = Ref<Label>(top.AsLabel());
            }};
}

}  // namespace sv
