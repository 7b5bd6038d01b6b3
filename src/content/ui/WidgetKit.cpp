/*
 * Builds UI out of engine objects through chainable handles: each `Node` stands for one
 * RectTransform, and the builder calls add children with images, texts, layout groups or buttons
 * below it. Calls such as `Place`, `LayoutSize` and `Active` change the node and return it, while
 * `Child`, `Panel`, `Column`, `Localized` and `Button` return a different, new node, so the place
 * of a call in a chain decides what it affects. `MakeLabel` and `MakeButtonCommon` do the heavy
 * assembly: they create their root inactive, wire the references, activate it, and then apply the
 * look. Fonts, sprites and materials come from the shared `UiAssets`, sizes and colours mostly
 * from `theme`.
 */
#include "content/ui/WidgetKit.h"

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "core/AndroidBackButtonBinding.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"
#include "ui/TouchSwallower.h"

namespace sv::kit {

// The cast holds because the object is created with a RectTransform as its transform. Passing
// false for `active` lets a caller add components and fill in their references first; that caller
// must then call SetActive(true) itself, as MakeLabel and MakeButtonCommon do.
RectTransform& NewRect(std::string_view name, Transform& parent, bool active) {
    GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent, active);
    return static_cast<RectTransform&>(go.transform());
}

namespace {

// Normalised position within the parent, with x running right and y running up, so Top is y = 1
// and BottomLeft is {0, 0}. Place uses the result for both the anchors and the pivot.
glm::vec2 AnchorPoint(Anchor a) {
    switch (a) {
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Top: return {0.5f, 1.0f};
        case Anchor::Bottom: return {0.5f, 0.0f};
        case Anchor::Left: return {0.0f, 0.5f};
        case Anchor::Right: return {1.0f, 0.5f};
        case Anchor::TopLeft: return {0.0f, 1.0f};
        case Anchor::TopRight: return {1.0f, 1.0f};
        case Anchor::BottomLeft: return {0.0f, 0.0f};
        case Anchor::BottomRight: return {1.0f, 0.0f};
        case Anchor::Stretch: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

std::shared_ptr<Font> FontOf(TextLook::Face face) {
    UiAssets& a = UiAssets::Get();
    switch (face) {
        case TextLook::Face::Heading: return a.HeadingFont();
        case TextLook::Face::Body: return a.BodyFont();
        case TextLook::Face::Strong: return a.StrongFont();
        case TextLook::Face::Number: return a.NumberFont();
        case TextLook::Face::Icon: return a.IconFont();
    }
    // Reached when the value matches none of the cases; body text is the fallback face.
    return a.BodyFont();
}

// An empty sprite name leaves the image without a sprite, which is how plain colour fills such as
// the panel accent are made. Pass `sliced` for frame art that has to stretch to different sizes
// without distorting its borders.
Image& AddImage(RectTransform& rt, std::string_view sprite, glm::vec4 color, bool sliced) {
    Image& img = rt.gameObject().AddComponent<Image>();
    // Decoration must not catch touches; in a button the NonDrawingGraphic on the root is the hit
    // area.
    img.raycastTarget = false;
    if (!sprite.empty()) img.SetSprite(UiAssets::Get().SpriteNamed(sprite));
    img.type = sliced ? ImageType::Sliced : ImageType::Simple;
    img.color = color;
    return img;
}

/// The art each background variant draws with.
const char* SpriteOf(GraphicConfig config) {
    switch (config) {
        case GraphicConfig::EdgedBottom:
        case GraphicConfig::EdgedBottomDark:
        case GraphicConfig::EdgedBottomWhite: return "button_edged_bottom";
        case GraphicConfig::EdgedTop:
        case GraphicConfig::EdgedTopDark:
        case GraphicConfig::EdgedTopWhite: return "button_edged_top";
        case GraphicConfig::EdgedFull:
        case GraphicConfig::EdgedFullWhite: return "button_edged_full";
        // Takes in the FullRect variants and any config without its own case, so a new edged
        // variant needs a case above to get its edge.
        default: return "button_flat";
    }
}

// MakeButtonCommon builds one background object per entry, which lets a button change its config
// later without creating anything. A config missing from this list gets no background object, so a
// new one has to be added here as well as in SpriteOf and ConfigColor.
constexpr GraphicConfig kAllConfigs[] = {
    GraphicConfig::None,
    GraphicConfig::EdgedBottom,
    GraphicConfig::EdgedTop,
    GraphicConfig::EdgedBottomDark,
    GraphicConfig::EdgedTopDark,
    GraphicConfig::EdgedBottomWhite,
    GraphicConfig::EdgedTopWhite,
    GraphicConfig::EdgedFull,
    GraphicConfig::EdgedFullWhite,
    GraphicConfig::FullRectLight,
    GraphicConfig::FullRectBase,
    GraphicConfig::FullRectDark,
    GraphicConfig::FullRectBaseBrighter,
    GraphicConfig::FullRectBaseDarker,
    GraphicConfig::FullRectYellow,
    GraphicConfig::FullRectPistachio,
    GraphicConfig::FullRectPink,
    GraphicConfig::FullRectGray,
};

constexpr float kGlowBleed = 32.0f;    ///< Canvas units the halo art reaches beyond the button.
constexpr float kShadowBleed = 34.0f;  ///< ... and the panel shadow beyond the panel.
constexpr float kShadowDrop = 14.0f;   ///< The shadow falls this far below.
constexpr float kCornerSize = 30.0f;
constexpr float kInfoPaddingX = 28.0f;
constexpr float kInfoPaddingY = 10.0f;
constexpr float kButtonGlyphSize = 64.0f;
constexpr float kLabelLineFactor = 1.35f;  ///< Height of a one-line label, in font sizes.
constexpr float kMinAutoSize = 0.6f;

}  // namespace

// The glow takes its colour from the theme but its strength from the fourth component, here 0.55.
// MakeLabel turns the glow on only when that component is above zero.
TextLook TextLook::Title() {
    TextLook l;
    l.face = Face::Heading;
    l.size = theme::kTitleSize;
    l.material = "heading";
    l.glow = {theme::kTealBright.x, theme::kTealBright.y, theme::kTealBright.z, 0.55f};
    l.upperCase = true;
    return l;
}

// Starts from Title, so a change to the face, material, glow colour or upper case there shows up
// here too; only the size and the glow strength differ.
TextLook TextLook::Heading() {
    TextLook l = Title();
    l.size = theme::kHeadingSize;
    l.glow.w = 0.4f;
    return l;
}

// Wrapping does more than break lines: Localized reserves the height of two lines for a look that
// has it set. Caption inherits this.
TextLook TextLook::Body() {
    TextLook l;
    l.face = Face::Body;
    l.size = theme::kBodySize;
    l.color = theme::kTextSecondary;
    l.wrapping = true;
    return l;
}

TextLook TextLook::Caption() {
    TextLook l = Body();
    l.size = theme::kCaptionSize;
    return l;
}

TextLook TextLook::ButtonText() {
    TextLook l;
    l.face = Face::Heading;
    l.size = theme::kButtonTextSize;
    l.upperCase = true;
    return l;
}

TextLook TextLook::Value() {
    TextLook l;
    l.face = Face::Number;
    l.size = theme::kHeadingSize;
    l.material = "light";
    return l;
}

GameObject& Node::Object() const {
    return _rect->gameObject();
}

// The object is created without a parent, so this is the root that the other builder calls hang
// from.
Node Node::Screen(std::string_view name, int sortingOrder) {
    GameObject& go = GameObject::CreateWith<RectTransform>(name);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    CanvasScaler& scaler = go.AddComponent<CanvasScaler>();
    scaler.referenceResolution = theme::kReference;
    scaler.matchWidthOrHeight = 1.0f;
    return Node(static_cast<RectTransform&>(go.transform()));
}

// Anchors and pivot share one point, so `offset` is the distance between that point on the parent
// and the same point on this node. With TopRight and an offset of {-20, -10}, the node's top right
// corner lies 20 units left of and 10 below the parent's. Stretch goes to Fill instead and ignores
// both `size` and `offset`.
Node& Node::Place(Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    if (anchor == Anchor::Stretch) return Fill();
    glm::vec2 p = AnchorPoint(anchor);
    _rect->SetAnchors(p, p);
    _rect->SetPivot(p);
    _rect->SetSizeDelta(size);
    _rect->SetAnchoredPosition(offset);
    return *this;
}

// Insets run left, bottom, right, top. Positive values shrink the rect inside its parent and
// negative ones let it reach beyond, which the shadow in Panel and the button glows rely on. The
// overload that takes a colour is different: it adds a child and leaves this node's rect alone.
Node& Node::Fill(glm::vec4 insets) {
    _rect->Stretch(insets);
    return *this;
}

// Reuses a LayoutElement that is already there, so a second call overwrites all four values rather
// than adding a competing component.
Node& Node::LayoutSize(glm::vec2 preferred, glm::vec2 flexible) {
    LayoutElement* e = Object().GetComponent<LayoutElement>();
    if (!e) e = &Object().AddComponent<LayoutElement>();
    e->preferredWidth = preferred.x;
    e->preferredHeight = preferred.y;
    e->flexibleWidth = flexible.x;
    e->flexibleHeight = flexible.y;
    return *this;
}

Node& Node::Active(bool active) {
    Object().SetActive(active);
    return *this;
}

Node Node::Child(std::string_view name) const {
    Node n(NewRect(name, *_rect));
    n.Fill();
    return n;
}

// Creates a frame holding two siblings, the shadow and the body, and returns the body so that
// further children land on the panel art. Moving or hiding the returned node therefore leaves the
// shadow where it was; to hide the whole panel, deactivate a node above it.
Node Node::Panel(std::string_view name, Anchor anchor, glm::vec2 size) const {
    Node frame(NewRect(name, *_rect));
    frame.Place(anchor, size);
    Node shadow(NewRect("Shadow", frame.Rect()));
    // The shadow is larger than the panel and shifted down: it reaches 34 units out at the sides,
    // 34 + 14 = 48 below and 34 - 14 = 20 above.
    shadow.Fill({-kShadowBleed, -kShadowBleed - kShadowDrop, -kShadowBleed, -kShadowBleed + kShadowDrop});
    AddImage(shadow.Rect(), "panel_shadow", {1, 1, 1, 1}, true);
    Node body(NewRect("Body", frame.Rect()));
    body.Fill();
    AddImage(body.Rect(), "panel", {1, 1, 1, 1}, true);
    // A teal accent along the top edge, after the slanted corner.
    Node accent(NewRect("Accent", body.Rect()));
    // Both anchors and the pivot sit at the top left, so the position below is measured from that
    // corner. The width is 35% of the panel's but at most 360: a panel 800 wide gets 280, one 1200
    // wide gets 360. It is taken from the `size` argument, even under Stretch, where Place does
    // not use that argument.
    accent.Rect().SetAnchors({0, 1}, {0, 1});
    accent.Rect().SetPivot({0, 1});
    accent.Rect().SetSizeDelta({std::min(size.x * 0.35f, 360.0f), 8.0f});
    accent.Rect().SetAnchoredPosition({theme::kPanelCut + 24.0f, -2.0f});
    AddImage(accent.Rect(), "", theme::kTeal, false);
    return body;
}

// The group sits on a new child that fills this node inside `padding`. Add the items to the
// returned node, since children added to the original one are not arranged by the group.
Node Node::Column(float gap, glm::vec4 padding) const {
    Node n(NewRect("Column", *_rect));
    n.Fill(padding);
    auto& group = n.Object().AddComponent<VerticalLayoutGroup>();
    group.spacing = gap;
    group.childAlignment = TextAnchor::MiddleCenter;
    return n;
}

Node Node::Row(float gap, glm::vec4 padding) const {
    Node n(NewRect("Row", *_rect));
    n.Fill(padding);
    auto& group = n.Object().AddComponent<HorizontalLayoutGroup>();
    group.spacing = gap;
    group.childAlignment = TextAnchor::MiddleCenter;
    return n;
}

// Square, so that it has the same extent in a Column as in a Row.
Node Node::Spacer(float size) const {
    Node n(NewRect("Spacer", *_rect));
    n.Place(Anchor::Center, {size, size});
    return n;
}

// A label is two stacked texts, a glow and the main one, driven together through the Label
// component. The root stays inactive until both mesh references are set, and the style setters
// follow once it is active. The text is left empty, so the caller has to supply a string or a
// localisation key, as Localized and Value do.
Label& MakeLabel(Transform& parent, std::string_view name, const TextLook& look) {
    RectTransform& rt = NewRect(name, parent, false);
    Label& label = rt.gameObject().AddComponent<Label>();
    label.rectTransform = Ref<RectTransform>(&rt);
    UiAssets& assets = UiAssets::Get();
    auto makeText = [&](std::string_view textName) -> Text& {
        RectTransform& t = NewRect(textName, rt);
        t.Stretch();
        Text& text = t.gameObject().AddComponent<Text>();
        text.SetFont(FontOf(look.face));
        text.SetSpriteSheet(assets.InlineSprites());
        return text;
    };
    // The glow first, so that it is drawn behind.
    Text& glow = makeText("Glow");
    Text& main = makeText("Text");
    label.textMesh = Ref<Text>(&main);
    label.glowMesh = Ref<Text>(&glow);
    main.SetMaterial(assets.TextMaterial(look.material));
    // Both texts exist even for a look without a glow; in that case the glow text gets no glow
    // material and is switched off through SetGlowEnabled below.
    if (look.glow.w > 0.0f) glow.SetMaterial(assets.GlowMaterial(look.glow));
    rt.gameObject().SetActive(true);
    label.SetFontStyle(look.upperCase ? FontStyle::UpperCase : FontStyle::Normal);
    label.SetFontSize(look.size);
    label.SetAutoSize(look.autoSize);
    label.SetMinFontSizePercentage(kMinAutoSize);
    label.SetWrapping(look.wrapping);
    label.SetHorizontalAlignment(look.horizontal);
    label.SetVerticalAlignment(look.vertical);
    label.SetColor(look.color);
    label.SetGlowEnabled(look.glow.w > 0.0f);
    label.SetText("");
    return label;
}

// The key serves both as the object's name and as what LocalizedLabel looks up. The node returned
// carries the Label, so AsLabel works on it directly.
Node Node::Localized(std::string_view key, const TextLook& look) const {
    Label& label = MakeLabel(*_rect, key, look);
    Node n(*label.rectTransform);
    // The width is read from the parent once, at this moment, so size the parent before adding
    // text to it. A parent that has no width yet gives 800.
    float width = _rect->Size().x > 0.0f ? _rect->Size().x : 800.0f;
    // One line is 1.35 font sizes high and a wrapping look gets two: at size 40 that is 54 units,
    // or 108 with wrapping.
    n.Place(Anchor::Center, {width, look.size * kLabelLineFactor * (look.wrapping ? 2.0f : 1.0f)});
    label.gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey(key);
    return n;
}

// For text that is shown as given, without localisation. The box is one line high whatever the
// look's wrapping setting, unlike in Localized.
Node Node::Value(std::string_view text, const TextLook& look) const {
    Label& label = MakeLabel(*_rect, "Value", look);
    Node n(*label.rectTransform);
    float width = _rect->Size().x > 0.0f ? _rect->Size().x : 800.0f;
    n.Place(Anchor::Center, {width, look.size * kLabelLineFactor});
    label.SetText(text);
    return n;
}

Node Node::Title(std::string_view key) const {
    return Localized(key, TextLook::Title());
}
Node Node::Heading(std::string_view key) const {
    return Localized(key, TextLook::Heading());
}
Node Node::Body(std::string_view key) const {
    return Localized(key, TextLook::Body());
}
Node Node::Caption(std::string_view key) const {
    return Localized(key, TextLook::Caption());
}

// The glyph is a character of the icon font, drawn by a bare Text rather than a Label. AsText is
// therefore the way to reach it afterwards, as IconButton and WithIcon do to change its material.
Node Node::Icon(const char* glyph, float size, glm::vec4 color) const {
    Node n(NewRect("Icon", *_rect));
    n.Place(Anchor::Center, {size, size});
    Text& t = n.Object().AddComponent<Text>();
    t.SetFont(UiAssets::Get().IconFont());
    t.SetMaterial(UiAssets::Get().TextMaterial("light"));
    TextSettings s;
    s.fontSize = size;
    s.horizontalAlignment = HorizontalAlignment::Center;
    s.verticalAlignment = VerticalAlignment::Middle;
    s.wrapping = false;
    t.SetSettings(s);
    t.SetText(glyph);
    t.color = color;
    return n;
}

Node Node::Picture(std::string_view sprite, glm::vec4 color) const {
    Node n(NewRect(sprite, *_rect));
    n.Fill();
    Image& img = AddImage(n.Rect(), sprite, color, false);
    // The rect fills the parent, so without this the picture would be stretched to the parent's
    // proportions.
    img.preserveAspect = true;
    return n;
}

// Adds a child with a plain colour over the whole of this node and returns that child, not this
// node.
Node Node::Fill(glm::vec4 color, std::string_view name) const {
    Node n(NewRect(name, *_rect));
    n.Fill();
    AddImage(n.Rect(), "", color, false);
    return n;
}

// These three give null when the component is not on this very object. A label's texts sit on its
// child objects, so reach them through AsLabel rather than AsText.
Label* Node::AsLabel() const {
    return Object().GetComponent<Label>();
}
Image* Node::AsImage() const {
    return Object().GetComponent<Image>();
}
Text* Node::AsText() const {
    return Object().GetComponent<Text>();
}

glm::vec4 ConfigColor(GraphicConfig config) {
    switch (config) {
        case GraphicConfig::EdgedBottom:
        case GraphicConfig::EdgedFull:
        case GraphicConfig::FullRectBase: return theme::kTeal;
        case GraphicConfig::EdgedTop:
        case GraphicConfig::FullRectLight: return theme::kNavyLight;
        case GraphicConfig::FullRectDark: return theme::kNavy;
        case GraphicConfig::EdgedBottomDark:
        case GraphicConfig::EdgedTopDark: return theme::kSteel;
        case GraphicConfig::FullRectBaseBrighter: return theme::kTealBright;
        case GraphicConfig::FullRectBaseDarker: return theme::kTealDark;
        case GraphicConfig::FullRectYellow: return theme::kGold;
        case GraphicConfig::FullRectPistachio: return {0.4f, 0.7f, 0.16f, 1.0f};
        case GraphicConfig::FullRectPink: return theme::kPink;
        case GraphicConfig::FullRectGray: return theme::kGrey;
        // White covers None, the white edged variants and any config without a case of its own.
        default: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

// Assembles the full set of optional parts for each button: every glow, background, weave and
// corner is built up front with a marker component naming its type, and ButtonCommon holds the
// containers. Siblings draw in creation order, so the order of the blocks is the stacking order:
// glows at the back, then backgrounds, weaves, corners, vignette, highlight, and the content on
// top.
ButtonCommon& MakeButtonCommon(Transform& parent, std::string_view name, GraphicConfig config, glm::vec2 size) {
    UiAssets& assets = UiAssets::Get();
    RectTransform& root = NewRect(name, parent, false);
    // Each axis is raised to the minimum touch size separately. The icon, label and font sizes
    // further down are computed from the `size` that was asked for, not from the raised one.
    root.SetSizeDelta(glm::max(size, glm::vec2(theme::kMinTouch)));
    GameObject& go = root.gameObject();
    go.AddComponent<NonDrawingGraphic>();  // The hit area: the whole button.
    auto& button = go.AddComponent<Button>();
    button.pressedScale = 1.0f;  // The scaler animates presses.
    ButtonCommon& common = go.AddComponent<ButtonCommon>();
    common.button = Ref<Button>(&button);

    // The visible layers, apart from the selection mark, go under this child, and the scaler
    // animates it rather than the root. The hit area on the root thus keeps its size while the
    // button shrinks under a finger.
    RectTransform& content = NewRect("Content", root);
    content.Stretch();
    common.buttonContainer = Ref<RectTransform>(&content);

    RectTransform& glows = NewRect("Glows", content);
    glows.Stretch();
    common.glowContainer = Ref<RectTransform>(&glows);
    for (GlowType g : {GlowType::Standard, GlowType::Large}) {
        RectTransform& rt = NewRect(g == GlowType::Standard ? "Standard" : "Large", glows);
        // The standard halo reaches 32 units beyond the button and the large one 32 * 1.6 = 51.2.
        float bleed = g == GlowType::Standard ? kGlowBleed : kGlowBleed * 1.6f;
        rt.Stretch({-bleed, -bleed, -bleed, -bleed});
        AddImage(rt, "button_glow", {1, 1, 1, 1}, true);
        rt.gameObject().AddComponent<ButtonGlow>().glowType = g;
    }

    RectTransform& backgrounds = NewRect("Backgrounds", content);
    backgrounds.Stretch();
    common.backgroundContainer = Ref<RectTransform>(&backgrounds);
    for (GraphicConfig c : kAllConfigs) {
        RectTransform& rt = NewRect("Background", backgrounds);
        rt.Stretch();
        rt.gameObject().AddComponent<ButtonBackground>().graphicConfig = c;
        // None still gets its marker object, just without an image, so it draws nothing when
        // selected.
        if (c != GraphicConfig::None) AddImage(rt, SpriteOf(c), ConfigColor(c), true);
    }

    RectTransform& weaves = NewRect("Weaves", content);
    weaves.Stretch();
    common.weaveContainer = Ref<RectTransform>(&weaves);
    {
        RectTransform& side = NewRect("WeaveSide", weaves);
        // Covers the right 38% of the button, 6 units in from top and bottom and 10 from the right
        // edge. On a button 400 wide it runs from 248 to 390.
        side.SetAnchors({0.62f, 0.0f}, {1.0f, 1.0f});
        side.SetOffsetMin({0, 6});
        side.SetOffsetMax({-10, -6});
        AddImage(side, "stripes", {1, 1, 1, 1}, false);
        side.gameObject().AddComponent<ButtonWeave>().weaveType = WeaveType::WeaveSide;
        RectTransform& full = NewRect("WeaveFull", weaves);
        full.Stretch({12, 8, 12, 8});
        AddImage(full, "stripes", {1, 1, 1, 1}, false);
        full.gameObject().AddComponent<ButtonWeave>().weaveType = WeaveType::WeaveFull;
    }

    RectTransform& corners = NewRect("Corners", content);
    corners.Stretch();
    common.cornerContainer = Ref<RectTransform>(&corners);
    struct CornerPlace {
        CornerType type;
        glm::vec2 anchor;
        float degrees;
    };
    for (const CornerPlace& cp :
         {CornerPlace{CornerType::BottomLeft, {0, 0}, 0.0f}, CornerPlace{CornerType::TopLeft, {0, 1}, -90.0f},
          CornerPlace{CornerType::TopRight, {1, 1}, 180.0f}, CornerPlace{CornerType::BottomRight, {1, 0}, 90.0f}}) {
        RectTransform& rt = NewRect("Corner", corners);
        rt.SetAnchors(cp.anchor, cp.anchor);
        rt.SetPivot(cp.anchor);
        rt.SetSizeDelta({kCornerSize, kCornerSize});
        // Moves the corner 6 units towards the button's centre on each axis: an anchor at 0 gives
        // -0.5 * -12 = +6, and one at 1 gives 0.5 * -12 = -6.
        rt.SetAnchoredPosition({(cp.anchor.x - 0.5f) * -12.0f, (cp.anchor.y - 0.5f) * -12.0f});
        rt.SetLocalRotation(glm::angleAxis(glm::radians(cp.degrees), glm::vec3(0, 0, 1)));
        AddImage(rt, "corner", {1, 1, 1, 1}, false);
        auto& marker = rt.gameObject().AddComponent<ButtonCorner>();
        marker.cornerType = cp.type;
        RectTransform& glow = NewRect("CornerGlow", rt);
        glow.Stretch({-10, -10, -10, -10});
        marker.glow = Ref<Image>(&AddImage(glow, "glow_radial", {1, 1, 1, 1}, false));
    }

    RectTransform& vignette = NewRect("Vignette", content);
    vignette.Stretch();
    common.vignette = Ref<Image>(&AddImage(vignette, "vignette", {0, 0, 0, 0}, false));

    RectTransform& highlight = NewRect("Highlight", content);
    highlight.Stretch();
    Image& highlightImage = AddImage(highlight, "button_flat", {1, 1, 1, 0}, true);
    highlightImage.SetMaterial(assets.AdditiveMaterial({0.55f, 0.65f, 0.75f, 1.0f}));
    // Starts both inactive and with zero alpha; ButtonHighlighter is given this image below and
    // needs it to exist, so keep the object even though it shows nothing at first.
    highlight.gameObject().SetActive(false);

    RectTransform& info = NewRect("Info", content);
    info.Stretch({kInfoPaddingX, kInfoPaddingY, kInfoPaddingX, kInfoPaddingY});
    common.infoContainer = Ref<RectTransform>(&info);
    auto& layout = info.gameObject().AddComponent<ButtonInfoLayout>();
    common.infoLayout = Ref<ButtonInfoLayout>(&layout);
    layout.vSpacing = 0.0f;
    {
        // The image has no sprite yet. It is the layout's icon until WithIcon puts a glyph in its
        // place.
        RectTransform& icon = NewRect("Icon", info);
        icon.SetSizeDelta({size.y * 0.6f, size.y * 0.6f});
        Image& img = AddImage(icon, "", {1, 1, 1, 1}, false);
        img.preserveAspect = true;
        common.image = Ref<Image>(&img);
        layout.icon = Ref<Graphic>(&img);
        TextLook look = TextLook::ButtonText();
        // Text takes up to 42% of the button's height, capped by the theme: a height of 100 allows
        // 42 at most. The same formula is passed to SetFontSize at the end, so change both
        // together.
        look.size = std::min(theme::kButtonTextSize, size.y * 0.42f);
        Label& label = MakeLabel(info, "Label", look);
        // The label box is the requested size less the info padding on both sides: 400 by 100
        // becomes 344 by 80.
        label.rectTransform->SetSizeDelta({size.x - 2.0f * kInfoPaddingX, size.y - 2.0f * kInfoPaddingY});
        common.label = Ref<Label>(&label);
        layout.label = Ref<Label>(&label);
    }

    RectTransform& custom = NewRect("CustomInfo", content);
    custom.Stretch();
    common.customInfoContainer = Ref<RectTransform>(&custom);

    // Parented to the root instead of the content, so the press animation does not scale it.
    RectTransform& selected = NewRect("Selected", root);
    selected.SetSizeDelta({36, 18});
    selected.SetLocalRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1)));
    common.selectedImage = Ref<Image>(&AddImage(selected, "", theme::kTealBright, false));
    selected.gameObject().SetActive(false);

    auto& scaler = go.AddComponent<ButtonScaler>();
    scaler.scalable = Ref<Transform>(&content);
    common.scaler = Ref<ButtonScaler>(&scaler);
    auto& highlighter = go.AddComponent<ButtonHighlighter>();
    highlighter.highlight = Ref<Image>(&highlightImage);
    common.highlighter = Ref<ButtonHighlighter>(&highlighter);

    // Activation comes after the last reference is set, and the calls below come after activation
    // because they work through those references to the containers and the label.
    go.SetActive(true);
    common.SetGraphicConfig(config);
    common.SetFontSize(std::min(theme::kButtonTextSize, size.y * 0.42f));
    common.SetAutoSize(true);
    return common;
}

// An empty key gives a button without localised text, named "Button"; IconButton uses this to keep
// the label empty.
ButtonNode Node::Button(GraphicConfig config, std::string_view key, glm::vec2 size) const {
    ButtonCommon& common = MakeButtonCommon(*_rect, key.empty() ? "Button" : key, config, size);
    auto& rt = static_cast<RectTransform&>(common.transform());
    if (!key.empty()) common.gameObject().AddComponent<LocalizedButtonCommon>().SetLocalizedKey(key);
    return ButtonNode(rt, common);
}

// This and the four presets after it share one theme size and differ in config; the primary one
// also gets a glow and a weave, and the ready one a weave.
ButtonNode Node::PrimaryButton(std::string_view key) const {
    ButtonNode b = Button(GraphicConfig::FullRectBase, key, {theme::kButtonWidth, theme::kButtonHeight});
    b.Common().SetGlowType(GlowType::Standard);
    b.Common().SetWeaveType(WeaveType::WeaveSide);
    return b;
}
ButtonNode Node::SecondaryButton(std::string_view key) const {
    return Button(GraphicConfig::FullRectLight, key, {theme::kButtonWidth, theme::kButtonHeight});
}
ButtonNode Node::WarningButton(std::string_view key) const {
    return Button(GraphicConfig::FullRectPink, key, {theme::kButtonWidth, theme::kButtonHeight});
}
ButtonNode Node::ReadyButton(std::string_view key) const {
    ButtonNode b = Button(GraphicConfig::FullRectPistachio, key, {theme::kButtonWidth, theme::kButtonHeight});
    b.Common().SetWeaveType(WeaveType::WeaveSide);
    return b;
}
ButtonNode Node::GoldButton(std::string_view key) const {
    return Button(GraphicConfig::FullRectYellow, key, {theme::kButtonWidth, theme::kButtonHeight});
}

// The glyph goes into the custom info container, apart from the layout that arranges icon and
// label, and fills 55% of the button: 55 units on one of 100.
ButtonNode Node::IconButton(const char* glyph, GraphicConfig config, float size) const {
    ButtonNode b = Button(config, "", {size, size});
    Node glyphNode = Node(*b.Common().customInfoContainer).Icon(glyph, size * 0.55f, {1, 1, 1, 1});
    if (Text* t = glyphNode.AsText()) {
        // The text material that belongs to the config replaces the "light" one set by Icon; a
        // config without such a material keeps "light".
        if (auto m = ButtonCommon::MaterialsFor(config).text) t->SetMaterial(m);
    }
    return b;
}

Event<>& ButtonNode::Callback() const {
    return _button->callback;
}

// Subscribes to the same event that Callback exposes, on behalf of `owner`. Returns this button,
// so clicks, an icon and the back key can be set in one chain.
ButtonNode& ButtonNode::OnClick(const sv::Object& owner, std::function<void()> action) {
    _button->callback.Subscribe(owner, std::move(action));
    return *this;
}

// Adds the glyph beside the label and makes it the layout's icon instead of the image built with
// the button. Call it once per button: every call adds another glyph and the earlier one stays. A
// button without an info layout is returned unchanged.
ButtonNode& ButtonNode::WithIcon(const char* glyph) {
    ButtonInfoLayout* layout = _button->infoLayout.Get();
    if (!layout) return *this;
    Node glyphNode = Node(static_cast<RectTransform&>(layout->transform())).Icon(glyph, kButtonGlyphSize, {1, 1, 1, 1});
    if (Text* t = glyphNode.AsText()) {
        // Uses the config in effect at the time of this call, so set the button's config before
        // adding the icon.
        if (auto m = ButtonCommon::MaterialsFor(_button->EffectiveConfig()).text) t->SetMaterial(m);
        layout->icon = Ref<Graphic>(t);
    }
    layout->spacing = 14.0f;
    // The layout centres icon and text together when the text starts at the label's left edge.
    _button->SetHorizontalAlignment(HorizontalAlignment::Left);
    return *this;
}

// The binding goes on the button's root object, next to Button and ButtonCommon.
ButtonNode& ButtonNode::OnBackKey() {
    Object().AddComponent<AndroidBackButtonBinding>();
    return *this;
}

}  // namespace sv::kit
