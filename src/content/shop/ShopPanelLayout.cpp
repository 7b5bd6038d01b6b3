/*
 * Builds the shop panel, a scrolling column of sections beside a strip of side tabs, and the
 * header button that leads to the shop. The scroll content alternates section anchors, headings
 * and empty card grids, and the order of the calls is the order from top to bottom. ShopContent
 * receives the grids, the card template and the timer label. ShopScrollRect and ShopScroll share
 * the same viewport and content and point at each other, so both must exist before they are
 * joined. The tabs come last because each one stores a reference to the finished ShopScroll.
 */
#include "content/shop/ShopLayouts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "shop/ShopContent.h"
#include "shop/ShopDeepLinks.h"
#include "shop/ShopScroll.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv::shoplayout {

using kit::Anchor;
using kit::NewRect;
using kit::Node;
using kit::TextLook;

namespace {

// Used twice: as the width of the tab strip and in the viewport's left inset. The strip starts at
// x = 20 and ends at 190, which is exactly where the viewport begins (170 + 20), so the two must
// change together.
constexpr float kTabsWidth = 170.0f;
constexpr float kTabSize = 128.0f;
constexpr float kHeadingHeight = 90.0f;
constexpr float kContentPadding = 36.0f;
constexpr float kViewportRightInset = 24.0f;

/// A section's anchor: a direct child of the scroll content that marks where the section begins.
void SectionAnchor(RectTransform& content, ShopItemSection section, std::string_view name) {
    // The anchor takes part in the column like any other child, so its position follows whatever
    // the grids above it hold. Create it just before its heading, or the marked place will not
    // match the section's visible start.
    RectTransform& anchor = NewRect(name, content);
    anchor.SetSizeDelta({10.0f, 1.0f});
    anchor.gameObject().AddComponent<ShopSection>().section = section;
    auto& element = anchor.gameObject().AddComponent<LayoutElement>();
    // The column controls its children's heights, so the height has to be given as a preferred
    // height; one unit keeps the marker from opening a visible gap of its own.
    element.preferredHeight = 1.0f;
}

// Lays out one heading row by fixed offsets: the accent bar starts at 0, the icon's 70-wide box
// runs from 30 to 100, and the text begins at 114. The key is localized, and the accent colours
// both the bar and the icon.
void SectionHeading(RectTransform& content, std::string_view key, const char* glyph, glm::vec4 accent) {
    Node row(NewRect("Heading", content));
    row.LayoutSize({-1.0f, kHeadingHeight});
    Node bar = row.Child("Bar");
    bar.Place(Anchor::Left, {12, 64}, {0, 0});
    bar.Object().AddComponent<Image>().color = accent;
    Node icon = row.Icon(glyph, 58, accent);
    icon.Place(Anchor::Left, {70, 70}, {30, 0});
    TextLook look = TextLook::Heading();
    look.horizontal = HorizontalAlignment::Left;
    look.size = 58;
    Node label = row.Localized(key, look);
    label.Place(Anchor::Left, {900, kHeadingHeight}, {114, 0});
}

// Makes an empty grid whose rows grow downwards with the cards put in it. The column count is
// fixed, so with 3 columns, 7 cards would take 3 rows. The caller must store the returned rect in
// ShopContent, as nothing else here keeps it.
RectTransform& Container(RectTransform& content, std::string_view name) {
    RectTransform& rect = NewRect(name, content);
    auto& grid = rect.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = kCardSize;
    grid.spacing = {kCardGap, kCardGap};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kCardColumns;
    grid.childAlignment = TextAnchor::UpperCenter;
    return rect;
}

}  // namespace

ShopPanelParts BuildShopPanel(Node parent) {
    Node panel = parent.Child("ShopPanel");

    // The scroll view, right of the tabs.
    Node viewport = panel.Child("Viewport");
    viewport.Fill({kTabsWidth + 20.0f, 0, kViewportRightInset, 0});
    viewport.Object().AddComponent<RectMask2D>();
    auto& hit = viewport.Object().AddComponent<Image>();  // Drags anywhere in the view scroll it.
    hit.color = {0, 0, 0, 0};
    RectTransform& content = NewRect("Content", viewport.Rect());
    // Anchored across the viewport's top edge with the pivot at the top, the content keeps its
    // start in place and grows downwards as its height changes. The 2000 below is just a starting
    // height, since the fitter sets the height from the column.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1.0f});
    content.SetSizeDelta({0, 2000});
    auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = theme::kGap;
    column.padding = {kContentPadding, kContentPadding, kContentPadding, 120.0f};
    column.controlChildWidth = true;
    column.controlChildHeight = true;
    column.childForceExpandWidth = true;
    column.childAlignment = TextAnchor::UpperCenter;
    auto& fitter = content.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::Fit::PreferredSize;

    auto& shopContent = panel.Object().AddComponent<ShopContent>();
    // The template hangs under the panel and not under the scroll content, where the column would
    // lay it out as one more row.
    shopContent.shopItemPrefab = Ref<GameObject>(&BuildShopItemTemplate(panel.Rect()));
    SectionAnchor(content, ShopItemSection::Offer, "SectionOffers");
    SectionHeading(content, "ShopSectionOffers", icons::kStar, theme::kPink);
    // The renewal timer under the offers' heading.
    Node timerRow(NewRect("RenewTimer", content));
    // The row is a child of the column, so the timer moves with the offers. Its label starts at
    // 114, the same offset as the heading's text, which lines the two up.
    timerRow.LayoutSize({-1.0f, 56.0f});
    TextLook timerLook = TextLook::Value();
    timerLook.size = 36;
    timerLook.horizontal = HorizontalAlignment::Left;
    timerLook.color = theme::kTextSecondary;
    Node timer = timerRow.Value("", timerLook);
    timer.Place(Anchor::Left, {900, 56}, {114, 0});
    shopContent.renewShopTimer = Ref<Label>(timer.AsLabel());
    // Cars and blueprints have separate grids but share the offers' anchor and heading, so the
    // offers tab leads to the start of both.
    shopContent.carsItemContainer = Ref<RectTransform>(&Container(content, "CarsContainer"));
    shopContent.blueprintsItemContainer = Ref<RectTransform>(&Container(content, "BlueprintsContainer"));
    SectionAnchor(content, ShopItemSection::Chest, "SectionChests");
    SectionHeading(content, "ShopSectionChests", icons::kGift, theme::kTeal);
    shopContent.chestsItemContainer = Ref<RectTransform>(&Container(content, "ChestsContainer"));
    shopContent.spacerSize = kCardSize;
    SectionAnchor(content, ShopItemSection::HardCurrency, "SectionHard");
    SectionHeading(content, "ShopSectionHard", icons::kCrown, theme::kGold);
    shopContent.hardCurrencyItemContainer = Ref<RectTransform>(&Container(content, "HardContainer"));
    SectionAnchor(content, ShopItemSection::SoftCurrency, "SectionSoft");
    SectionHeading(content, "ShopSectionSoft", icons::kCart, theme::kTealBright);
    shopContent.softCurrencyItemContainer = Ref<RectTransform>(&Container(content, "SoftContainer"));
    shopContent.scrollContent = Ref<RectTransform>(&content);

    auto& view = viewport.Object().AddComponent<ShopScrollRect>();
    view.content = Ref<RectTransform>(&content);
    view.viewport = Ref<RectTransform>(&viewport.Rect());
    view.horizontal = false;
    view.vertical = true;
    // The scroll rect sits on the viewport and the section logic on the panel. The link back from
    // the view is made last, once both components exist.
    auto& scroll = panel.Object().AddComponent<ShopScroll>();
    scroll.scroll = Ref<ShopScrollRect>(&view);
    scroll.scrollViewport = Ref<RectTransform>(&viewport.Rect());
    scroll.scrollContent = Ref<RectTransform>(&content);
    view.shopScroll = Ref<ShopScroll>(&scroll);

    // The side tabs: one per section, lit while it is the nearest.
    Node tabs = panel.Child("Tabs");
    // Anchored to the panel's left edge over its whole height, so the height delta of 0 means the
    // full height of the panel.
    tabs.Rect().SetAnchors({0, 0}, {0, 1});
    tabs.Rect().SetPivot({0, 0.5f});
    tabs.Rect().SetSizeDelta({kTabsWidth, 0});
    tabs.Rect().SetAnchoredPosition({20, 0});
    Node tabColumn = tabs.Column(theme::kGap);
    struct Tab {
        ShopItemSection section;
        const char* glyph;
        const char* name;
    };
    // The tabs follow the order of the sections in the column. A section named here needs a
    // matching SectionAnchor above, or its tab has no marker to lead to.
    for (Tab tab : {Tab{ShopItemSection::Offer, icons::kStar, "TabOffers"},
                    Tab{ShopItemSection::Chest, icons::kGift, "TabChests"},
                    Tab{ShopItemSection::HardCurrency, icons::kCrown, "TabHard"},
                    Tab{ShopItemSection::SoftCurrency, icons::kCart, "TabSoft"}}) {
        kit::ButtonNode button = tabColumn.IconButton(tab.glyph, GraphicConfig::FullRectBaseDarker, kTabSize);
        button.Object().name = tab.name;
        button.Common().SetGraphicConfigOnSelected(GraphicConfig::FullRectBase);
        button.Common().SetGlowTypeOnSelected(GlowType::Standard);
        // The menu item carries the section, its button and the shared ShopScroll; a press goes to
        // the item, which has all it needs to act on the scroll.
        auto& item = button.Object().AddComponent<ShopVerticalMenuItem>();
        item.shopSection = tab.section;
        item.button = Ref<ButtonCommon>(&button.Common());
        item.shopScroll = Ref<ShopScroll>(&scroll);
        button.OnClick(item, &ShopVerticalMenuItem::OnButtonPressed);
    }
    // Plain pointers to components that live on the panel's object; the caller stores them but
    // does not own them.
    return {&shopContent, &scroll};
}

// Builds the button without text, marks it with the cart icon and puts ShopHeaderButton on the
// same object. The returned component gives the caller access to the button through its button
// field.
ShopHeaderButton& BuildShopHeaderButton(Node parent, glm::vec2 size) {
    kit::ButtonNode button = parent.Button(GraphicConfig::FullRectBaseBrighter, "", size);
    button.Object().name = "HeaderShopButton";
    button.WithIcon(icons::kCart);
    auto& header = button.Object().AddComponent<ShopHeaderButton>();
    header.button = Ref<ButtonCommon>(&button.Common());
    button.OnClick(header, &ShopHeaderButton::OnButtonPressed);
    return header;
}

}  // namespace sv::shoplayout
