/*
 * Builds a demonstration screen of the widget kit and paints the night circuit shown behind it.
 * BuildUiShowcase first installs the shared materials and makes sure an event manager exists, then
 * adds the screen's layers from back to front: backdrop, vignette, header, two panels, play button
 * and window stage. The header returns the transforms of its balance chips, which the window stage
 * receives along with the frozen backdrop. PaintShowcaseBackdrop depends on nothing but the
 * requested size, and its result can serve as the picture passed to BuildUiShowcase.
 */
#include "content/ui/UiShowcase.h"

#include <cmath>

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/WindowShell.h"
#include "core/EventManager.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/RichText.h"
#include "ui/window/FrozenBackdrop.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

using kit::Anchor;
using kit::NewRect;
using kit::Node;
using kit::TextLook;

// The two panels sit side by side about the centre and fit a 4:3 screen (1440 units wide) with room to spare.
constexpr float kCardWidth = 560.0f;
constexpr float kPaletteWidth = 760.0f;
// Together 560 + 40 + 760 = 1360 units, which leaves 40 on each side of a 1440 wide screen.
constexpr float kPanelGap = 40.0f;
constexpr float kPanelHeight = 660.0f;
// Lifts both panels above the centre. On a canvas 1080 high their top edge is then at 540 + 330 +
// 30 = 900, below the header, which starts at 950.
constexpr float kPanelRise = 30.0f;
constexpr float kTagWidth = 200.0f;
constexpr float kWideButton = 320.0f;

// Clamping t keeps the result between the two colours, so a value outside 0..1 gives an end colour
// instead of overshooting.
glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A repeatable pseudo-random value from 0 to 1 for a pair of integers, so the same cell looks the
// same in every painting. The arithmetic is unsigned because it relies on wrapping, which would be
// undefined for signed integers.
float Hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xffffu) / 65535.0f;
}

/// A slanted tag: a small flat button shape in one colour with a caption on it.
void Tag(Node row, std::string_view key, glm::vec4 color) {
    // The key serves both as the node's name and as the localisation key of the caption.
    Node tag = row.Child(key);
    tag.Place(Anchor::Center, {kTagWidth, 64});
    Image& img = tag.Object().AddComponent<Image>();
    img.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
    img.type = ImageType::Sliced;
    img.pixelsPerUnitMultiplier = 1.6f;
    img.color = color;
    img.raycastTarget = false;
    TextLook look = TextLook::ButtonText();
    look.size = 32;
    look.material = "dark";
    Node label = tag.Localized(key, look);
    label.Fill({16, 4, 16, 4});
}

/// The header strip: the game's name and the player's balances with their inline icons.
struct HeaderParts {
    // Plain pointers to the chips' transforms, which belong to the scene; they are valid only
    // while the header exists.
    Transform* soft = nullptr;
    Transform* hard = nullptr;
};

HeaderParts Header(Node screen) {
    Node bar = screen.Child("Header");
    // Anchored to both top corners with a width delta of 0, the bar follows the screen's width,
    // while the pivot at its top edge makes its 130 units hang downward.
    bar.Rect().SetAnchors({0, 1}, {1, 1});
    bar.Rect().SetPivot({0.5f, 1});
    bar.Rect().SetSizeDelta({0, 130});
    bar.Rect().SetAnchoredPosition({0, 0});
    Image& strip = bar.Object().AddComponent<Image>();
    strip.color = {theme::kNavyDeep.x, theme::kNavyDeep.y, theme::kNavyDeep.z, 0.88f};
    strip.raycastTarget = false;
    Node edge = bar.Child("Edge");
    edge.Rect().SetAnchors({0, 0}, {1, 0});
    edge.Rect().SetPivot({0.5f, 0});
    edge.Rect().SetSizeDelta({0, 5});
    edge.Object().AddComponent<Image>().color = theme::kTeal;

    TextLook brand = TextLook::Title();
    brand.size = 80;
    brand.horizontal = HorizontalAlignment::Left;
    // Set as a plain value and not through a localisation key, so it reads the same in every
    // language.
    Node name = bar.Value("SORVANTA", brand);
    name.Place(Anchor::Left, {600, 110}, {70, 0});

    // Builds one chip placed from the bar's right edge and returns the transform of the chip, not
    // of the text inside it. Offsets of -60 and -400 are 340 apart, which leaves 20 units between
    // chips 320 wide.
    auto balance = [&](glm::vec2 offset, std::string text, const char* material) -> Transform* {
        Node chip = bar.Child("Balance");
        chip.Place(Anchor::Right, {320, 84}, offset);
        Image& back = chip.Object().AddComponent<Image>();
        back.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
        back.type = ImageType::Sliced;
        back.pixelsPerUnitMultiplier = 1.4f;
        back.color = theme::kNavyLight;
        back.raycastTarget = false;
        TextLook look = TextLook::Value();
        look.size = 46;
        look.material = material;
        look.horizontal = HorizontalAlignment::Right;
        Node value = chip.Value(text, look);
        value.Fill({20, 6, 24, 6});
        return &chip.transform();
    };
    HeaderParts parts;
    // The balances are fixed sample figures. The leading space in each string separates the number
    // from its icon.
    parts.soft =
        balance({-60, 0}, RichText::Create().AddCurrencySprite(CurrencyType{0}, false).AddString(" 12 450").ToString(),
                "light");
    parts.hard = balance(
        {-400, 0}, RichText::Create().AddCurrencySprite(CurrencyType{1}, false).AddString(" 385").ToString(), "gold");
    return parts;
}

/// A card with a sliced frame and a radial boost gauge cut by a clip, beside tagged text.
void GaugeCard(Node screen) {
    // The node returned by Panel is the content inside the frame, so the frame is moved through
    // its parent. The offset is -(40 + 760) / 2 = -400, which puts the card from -680 to -120
    // about the centre.
    Node card = screen.Panel("BoostCard", Anchor::Center, {kCardWidth, kPanelHeight});
    static_cast<RectTransform&>(*card.Rect().Parent())
        .SetAnchoredPosition({-(kPanelGap + kPaletteWidth) * 0.5f, kPanelRise});
    Node column = card.Column(theme::kGap, {theme::kPadding, theme::kPadding, theme::kPadding, 70});
    column.Heading("showcase.boost");

    // The gauge: a ring filling radially, its lower part cut off by a clip (the dial's window).
    Node window = column.Child("GaugeWindow");
    window.Place(Anchor::Center, {400, 290});
    // Clips everything below this node, so the track, the fill, the glow and the number must stay
    // its descendants.
    window.Object().AddComponent<RectMask2D>();
    Node dial = window.Child("Dial");
    // The dial is taller than its window and sits 140 units below the window's bottom edge, so 260
    // of its 400 units remain visible.
    dial.Place(Anchor::Bottom, {400, 400}, {0, -140});
    Image& track = dial.Object().AddComponent<Image>();
    track.SetSprite(UiAssets::Get().SpriteNamed("ring"));
    track.color = {theme::kNavyLight.x, theme::kNavyLight.y, theme::kNavyLight.z, 1.0f};
    track.raycastTarget = false;
    Node fillNode = dial.Child("Fill");
    Image& fill = fillNode.Object().AddComponent<Image>();
    fill.SetSprite(UiAssets::Get().SpriteNamed("ring"));
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 3;
    // The caption's 72% is drawn on a scale of half a turn: 0.72 * 0.5 = 0.36 of the full circle.
    // Nothing links the two, so change them together.
    fill.fillAmount = 0.36f;
    fill.color = theme::kTeal;
    fill.raycastTarget = false;
    Node glowNode = dial.Child("Glow");
    glowNode.Fill({40, 40, 40, 40});  // Inside the ring, clear of the window's edges.
    Image& glow = glowNode.Object().AddComponent<Image>();
    glow.SetSprite(UiAssets::Get().SpriteNamed("glow_radial"));
    // The tint and its strength come from the material here. Since materials are cached by colour,
    // another glow of the same shade would share this one.
    glow.SetMaterial(UiAssets::Get().AdditiveMaterial({theme::kTeal.x, theme::kTeal.y, theme::kTeal.z, 0.35f}));
    glow.raycastTarget = false;
    TextLook big = TextLook::Value();
    big.size = theme::kDisplaySize;
    big.glow = {theme::kTealBright.x, theme::kTealBright.y, theme::kTealBright.z, 0.5f};
    Node value = dial.Value("72<size=55%>%</size>", big);
    // Raised above the dial's centre because the clip hides the lower part, which moves the middle
    // of what is visible upward.
    value.Place(Anchor::Center, {360, 140}, {0, 60});

    // Running text with tags: colour, size and inline sprites, wrapped in the card.
    TextLook body = TextLook::Body();
    body.size = 38;
    Node text = column.Localized("showcase.goal", body);
    // The 96 is the padding of 48 on both sides, which leaves a text width of 464.
    text.Size({kCardWidth - 96.0f, 130});
    text.AsLabel()->SetMinFontSizePercentage(0.7f);
}

/// Rarities and the button palette along the right and bottom.
void Palette(Node screen) {
    // Mirrors the placement of the gauge card: the offset (40 + 560) / 2 = 300 puts this panel
    // from -80 to 680, 40 units to the right of the card.
    Node panel = screen.Panel("Palette", Anchor::Center, {kPaletteWidth, kPanelHeight});
    static_cast<RectTransform&>(*panel.Rect().Parent())
        .SetAnchoredPosition({(kPanelGap + kCardWidth) * 0.5f, kPanelRise});
    Node column = panel.Column(theme::kGap, {theme::kPadding, theme::kPadding, theme::kPadding, 70});
    column.Heading("showcase.garage");
    Node tags = column.Row(18);
    // The row is 760 - 96 = 664 wide. Three tags with two gaps take 3 * 200 + 2 * 18 = 636, while
    // a fourth would need 854.
    tags.Size({kPaletteWidth - 96.0f, 70});
    Tag(tags, "rarity.common", theme::kRarityCommon);
    Tag(tags, "rarity.rare", theme::kRarityRare);
    Tag(tags, "rarity.epic", theme::kRarityEpic);
    // Three tags fill the row; the fourth goes on its own row below.
    Node tags2 = column.Row(18);
    tags2.Size({kPaletteWidth - 96.0f, 70});
    Tag(tags2, "rarity.legendary", theme::kRarityLegendary);
    Node row1 = column.Row(theme::kGap);
    // Two buttons and the gap fill the row exactly: 320 + 24 + 320 = 664. A wider button or gap
    // needs a wider panel.
    row1.Size({kPaletteWidth - 96.0f, theme::kButtonHeight + 16});
    row1.Button(GraphicConfig::FullRectLight, "showcase.upgrade", {kWideButton, theme::kButtonHeight})
        .WithIcon(icons::kWrench);
    row1.Button(GraphicConfig::FullRectYellow, "showcase.buy", {kWideButton, theme::kButtonHeight})
        .WithIcon(icons::kCart);
    Node row2 = column.Row(theme::kGap);
    row2.Size({kPaletteWidth - 96.0f, theme::kButtonHeight + 16});
    row2.Button(GraphicConfig::FullRectPink, "showcase.sell", {kWideButton, theme::kButtonHeight});
    auto ready = row2.Button(GraphicConfig::FullRectPistachio, "showcase.ready", {kWideButton, theme::kButtonHeight});
    ready.WithIcon(icons::kCheck);
    ready.Common().SetWeaveType(WeaveType::WeaveSide);
}

}  // namespace

// Each pixel is computed on its own from u and v, its position as a fraction of the picture, so
// the scene keeps its layout at other sizes. Row 0 is the bottom of the scene: v grows upward,
// with sky above the horizon and road below it.
Bitmap PaintShowcaseBackdrop(int width, int height) {
    // A night circuit under floodlights: sky, skyline, grandstand lights and a road in perspective.
    Bitmap b(width, height);
    const glm::vec3 skyTop(0.02f, 0.04f, 0.12f);
    const glm::vec3 skyLow(0.12f, 0.16f, 0.34f);
    const glm::vec3 road(0.07f, 0.08f, 0.12f);
    const float horizon = 0.46f;
    for (int y = 0; y < height; ++y) {
        const float v = float(y) / float(height);
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / float(width);
            glm::vec3 c;
            if (v > horizon) {
                c = Mix(skyLow, skyTop, (v - horizon) / (1.0f - horizon));
                // Skyline blocks with lit windows.
                const int block = int(u * 36.0f);
                // Roofs end between 0.51 and 0.67 of the height. Multiplying two hashes favours
                // small values, so most blocks stay low and a few stand out.
                const float top = horizon + 0.05f + 0.16f * Hash(block, 7) * Hash(block, 3);
                if (v < top) {
                    c = glm::vec3(0.04f, 0.05f, 0.11f);
                    // Windows are cells of a 420 by 260 grid over the whole picture; the threshold
                    // lights roughly one in seven.
                    if (Hash(int(u * 420.0f), int(v * 260.0f)) > 0.86f) c = glm::vec3(0.95f, 0.75f, 0.4f) * 0.8f;
                }
            } else {
                // The road narrows toward the horizon; kerbs of red and white at its edges.
                const float depth = (horizon - v) / horizon;
                // Depth runs from 0 at the horizon to 1 at the bottom, so the half width grows
                // from 0.06 to 0.61. Beyond 0.5 the road covers the full width, and the kerbs
                // leave the picture near the bottom.
                const float half = 0.06f + 0.55f * depth;
                const float d = std::abs(u - 0.5f);
                c = Mix(glm::vec3(0.03f, 0.07f, 0.06f), glm::vec3(0.02f, 0.05f, 0.05f), depth);
                if (d < half) {
                    c = road * (0.8f + 0.4f * depth);
                    // The reciprocal of depth acts as distance, so equal stripes shrink toward the
                    // horizon. At depth 0.45 it is 2.22, whose fraction 0.22 paints a stripe; at
                    // 0.6 it is 1.67, which leaves a gap. The lower bound of 0.02 prevents a
                    // division by zero at the horizon.
                    const float stripe = std::fmod(1.0f / std::max(depth, 0.02f), 1.0f);
                    if (d < half * 0.02f && stripe < 0.5f) c = glm::vec3(0.85f);
                    // The kerb takes the outer 8% of the half width. Doubling the distance makes
                    // its colours alternate twice as often as the centre stripes.
                    if (d > half * 0.92f)
                        c = std::fmod(1.0f / std::max(depth, 0.02f) * 2.0f, 1.0f) < 0.5f ? glm::vec3(0.85f, 0.1f, 0.15f)
                                                                                         : glm::vec3(0.9f);
                }
            }
            // Floodlights glowing over the stands.
            for (int i = 0; i < 6; ++i) {
                const glm::vec2 lamp(0.1f + 0.16f * float(i), horizon + 0.23f + 0.05f * Hash(i, 1));
                // Scaling x by the aspect ratio measures both axes in units of the height, so the
                // glow is round and not stretched.
                const glm::vec2 p(u * float(width) / float(height), v);
                const glm::vec2 q(lamp.x * float(width) / float(height), lamp.y);
                const float r = glm::length(p - q);
                // The glow falls off with the squared distance. The added 0.002 keeps it finite at
                // the lamp itself, where the factor peaks at 0.018 / 0.002 * 0.02 = 0.18.
                c += glm::vec3(0.45f, 0.7f, 1.0f) * (0.018f / (r * r + 0.002f)) * 0.02f;
            }
            // Teal and pink neon bands along the barriers.
            const float band = std::abs(v - (horizon - 0.015f));
            // The glow fades quickly on both sides of v = 0.445: at a distance of 0.01 only about
            // 7% of it is left. Teal lights the left half and pink the right.
            c += glm::vec3(0.1f, 0.75f, 0.64f) * std::exp(-band * 260.0f) * 0.9f * (u < 0.5f ? 1.0f : 0.0f);
            c += glm::vec3(1.0f, 0.29f, 0.55f) * std::exp(-band * 260.0f) * 0.9f * (u >= 0.5f ? 1.0f : 0.0f);
            // The lamps and bands are added on top and can push a channel past 1, so the clamp
            // must precede the conversion to bytes, which cannot hold more than 255.
            c = glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
            b.Set(x, y, glm::u8vec4(glm::vec4(c, 1.0f) * 255.0f));
        }
    }
    return b;
}

UiShowcase BuildUiShowcase(const Bitmap& backdrop) {
    UiAssets& assets = UiAssets::Get();
    assets.InstallWidgetMaterials();
    // Created only when none is current, so an event manager that is already there is kept.
    if (!EventManager::Current()) GameObject::Create("EventManager").AddComponent<EventManager>();

    UiShowcase showcase;
    Node screen = Node::Screen("Showcase");
    // The frozen picture of the scene, sharp, with its blurred copy over it for open windows.
    Node backdropNode = screen.Child("Backdrop");
    auto& frozen = backdropNode.Object().AddComponent<FrozenBackdrop>();
    // Both pictures get the same stretched rectangle, so the blurred copy lies exactly over the
    // sharp one.
    auto addRaw = [&](std::string_view name) -> RawImage& {
        RawImage& raw = NewRect(name, backdropNode.Rect()).gameObject().AddComponent<RawImage>();
        static_cast<RectTransform&>(raw.transform()).Stretch();
        raw.raycastTarget = false;
        return raw;
    };
    frozen.sharp = Ref<RawImage>(&addRaw("Sharp"));
    RawImage& blurred = addRaw("Blurred");
    // Starts fully transparent, so the sharp picture shows until the blurred one is faded in.
    blurred.color = {1, 1, 1, 0};
    frozen.blurred = Ref<RawImage>(&blurred);
    // Comes after both images have been assigned, so the backdrop already has them when it
    // receives the picture.
    frozen.SetPicture(backdrop);
    Node vignette = screen.Picture("vignette", {0, 0, 0, 0.55f});
    // Lets the vignette stretch to the shape of the screen, so its darkening reaches the edges at
    // any aspect ratio.
    vignette.AsImage()->preserveAspect = false;

    HeaderParts header = Header(screen);
    GaugeCard(screen);
    Palette(screen);
    Node play = screen.Child("PlayArea");
    play.Place(Anchor::Bottom, {640, 140}, {0, 40});
    play.PrimaryButton("showcase.race").WithIcon(icons::kFlag).Fill();

    // Built last, after the screen's other content. The backdrop and both balance transforms must
    // exist by now, since they are passed in here.
    WindowStage stage = BuildWindowStage(GenericTestWindowPanels(), &frozen, "Foreground", header.soft, header.hard);
    showcase.windowManager = &stage.windows;
    showcase.backdrop = &frozen;
    return showcase;
}

}  // namespace sv
