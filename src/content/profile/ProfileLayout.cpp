/*
 * Builds the contents of four menu windows (profile, flag, language and name) and the header
 * button that opens the first. ProfileWindowPanels registers the window classes and returns
 * recipes that carry the build functions, so nothing is built until a recipe's function is called
 * with a panel. Each build function adds its window component first, then creates the widgets,
 * stores references to them in that component's fields and subscribes its handlers to the buttons.
 * The layout code holds no state of its own: what happens after a press belongs to the window
 * classes.
 */
#include "content/profile/ProfileLayout.h"

#include "content/garagescreen/GarageLayoutParts.h"
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "menu/profile/WindowEditPickers.h"
#include "menu/profile/WindowPlayerProfile.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

using garagelayout::At;
using garagelayout::Fill;
using garagelayout::Look;
using garagelayout::Text;
using kit::Anchor;
using kit::Node;
using kit::TextLook;

/// As wide as a 4:3 screen leaves a window, so that the options never run over the identity column.
constexpr glm::vec2 kProfileSize{1340.0f, 820.0f};
// Three columns take 3 × 224 + 2 × 16 = 704. With the identity column's 470 and a margin of 20 on
// both sides that makes 1214 of the window's 1340, so 126 stay free between the columns. Widening
// a tile by 43 or more would use that up.
constexpr glm::vec2 kOptionSize{224.0f, 206.0f};
constexpr int kOptionColumns = 3;
constexpr int kOptionRows = 3;
constexpr float kOptionGap = 16.0f;
constexpr float kIdentityWidth = 470.0f;
constexpr glm::vec2 kPickerSize{1300.0f, 800.0f};
constexpr glm::vec2 kFlagCell{150.0f, 110.0f};
constexpr glm::vec2 kLanguageCell{520.0f, 110.0f};
constexpr int kNameLimit = 16;  ///< Characters of a player's name.

/// A tile of the options grid: an icon over its label, pressed to change the option.
ButtonCommon& OptionTile(Node grid, std::string_view name, const char* glyph, Ref<Image>* icon, Ref<Label>* label) {
    // The button's own text is emptied because the tile has a separate label, placed under the
    // icon.
    ButtonCommon& tile = kit::MakeButtonCommon(grid.Rect(), name, GraphicConfig::FullRectDark, kOptionSize);
    tile.SetText("");
    Node node(static_cast<RectTransform&>(tile.transform()));
    // The icon ends 16 + 112 = 128 below the tile's top, and the label reaches 6 + 72 = 78 above
    // its bottom. Together they fill the 206 of the tile's height exactly, so making either one
    // taller makes them overlap.
    Node iconNode = At(node, "Icon", Anchor::Top, {112, 112}, {0, -16});
    Node glyphNode = iconNode.Icon(glyph, 94, glm::vec4(1.0f));
    glyphNode.Fill();
    // The glyph's colour is what UpdateOption tints: an image behind it carries the same tint as a ring.
    Image& ring = Fill(iconNode, "ring", glm::vec4(1.0f), false);
    // The caller receives the ring and not the glyph. Both out pointers may be null, for tiles
    // whose icon or label the window doesn't change.
    if (icon) *icon = ring;
    // Below the ring, never over it: a label of two lines shrinks to fit.
    Node labelNode = At(node, "Label", Anchor::Bottom, {kOptionSize.x - 24, 72}, {0, 6});
    TextLook look = Look(TextLook::Face::Strong, 34, glm::vec4(1.0f));
    look.wrapping = true;
    Label& text = Text(labelNode, "OptionLabel", look);
    if (label) *label = text;
    return tile;
}

// Shared by the profile window and the name window, so the length limit and content type are the
// same in both. The position suits the identity column, and another parent has to move the field
// afterwards.
InputField& NameField(Node parent, Ref<InputField>& out) {
    Node field = At(parent, "NameField", Anchor::Top, {430, 100}, {0, -190});
    // The field's background takes the tap that gives it the focus.
    Fill(field, "button_flat", theme::kNavyDeep, true).raycastTarget = true;
    InputField& input = field.Object().AddComponent<InputField>();
    input.characterLimit = kNameLimit;
    input.contentType = InputField::ContentType::Name;
    Node text = field.Value("", Look(TextLook::Face::Strong, 46, theme::kTextPrimary));
    text.Fill({24, 8, 24, 8});
    // The kit's labels keep their texts on child objects: the field writes into the label's main text.
    input.textComponent = text.AsLabel()->textMesh;
    // The hint has the same insets as the typed text, so the two occupy the same area of the
    // field.
    Node hint = field.Localized("profile.namePlaceholder", Look(TextLook::Face::Body, 40, theme::kTextSecondary));
    hint.Fill({24, 8, 24, 8});
    input.placeholder = hint.AsLabel()->textMesh;
    out = input;
    return input;
}

// The window component comes first because the widgets below are stored in its fields and their
// callbacks subscribe with its address.
void BuildProfile(Node panel) {
    auto& profile = panel.Object().AddComponent<WindowPlayerProfile>();
    // The column is 820 - 180 = 640 high and its rows are placed by hand. From the top, the avatar
    // takes 30 to 170, the name field 190 to 290 and the language button 316 to 426; the version
    // text lies at 566 to 616. A change to one row has to be checked against its neighbours.
    Node left = At(panel, "Identity", Anchor::Left, {kIdentityWidth, kProfileSize.y - 180}, {20, -10});
    Fill(left, "panel", theme::kNavyLight, true);
    Node avatar = At(left, "Avatar", Anchor::Top, {140, 140}, {-100, -30});
    Fill(avatar, "circle", theme::kNavy, false);
    avatar.Icon(icons::kAccount, 120, theme::kTeal).Fill();
    Node flag = At(left, "Flag", Anchor::Top, {180, 124}, {100, -36});
    // The size passed here doesn't last: Stretch below makes the button follow its 180 by 124
    // holder.
    ButtonCommon& flagButton =
        kit::MakeButtonCommon(flag.Rect(), "FlagButton", GraphicConfig::FullRectDark, {190, 130});
    flagButton.SetText("");
    static_cast<RectTransform&>(flagButton.transform()).Stretch();
    Node flagPicture = Node(static_cast<RectTransform&>(flagButton.transform())).Child("FlagPicture");
    // Insets of 14 leave 152 by 96 for the picture, and preserveAspect keeps a flag of other
    // proportions from being distorted inside it.
    flagPicture.Fill({14, 14, 14, 14});
    Image& flagImage = Fill(flagPicture, "", glm::vec4(1.0f), false);
    flagImage.preserveAspect = true;
    profile._countryIcon = flagImage;
    flagButton.callback.Subscribe(&profile, &WindowPlayerProfile::OnCountryPressed);

    NameField(left, profile._inputField);
    // Inactive and without a subscriber here, this button gives _nameButton an object to refer to,
    // while the name is edited in the field above.
    ButtonCommon& nameButton = kit::MakeButtonCommon(left.Rect(), "NameButton", GraphicConfig::None, {10, 10});
    nameButton.gameObject().SetActive(false);
    profile._nameButton = nameButton;

    Node language = At(left, "Language", Anchor::Top, {430, 110}, {0, -316});
    ButtonCommon& languageButton =
        kit::MakeButtonCommon(language.Rect(), "LanguageButton", GraphicConfig::FullRectLight, {430, 110});
    languageButton.SetText("");
    Node langNode(static_cast<RectTransform&>(languageButton.transform()));
    At(langNode, "Icon", Anchor::Left, {90, 90}, {20, 0}).Icon(icons::kLanguage, 72, theme::kTextPrimary).Fill();
    Node langText = langNode.Child("Caption");
    // The left inset of 120 clears the icon, which ends at 20 + 90 = 110.
    langText.Fill({120, 8, 20, 8});
    profile._languageLabel = Text(langText, "LanguageLabel",
                                  Look(TextLook::Face::Strong, 44, theme::kTextPrimary, HorizontalAlignment::Left));
    languageButton.callback.Subscribe(&profile, &WindowPlayerProfile::OnLanguagePressed);

    Node version = At(left, "Version", Anchor::Bottom, {430, 50}, {0, 24});
    profile._versionLabel = Text(version, "VersionLabel", Look(TextLook::Face::Body, 30, theme::kTextSecondary));

    // The grid is sized for exactly three by three tiles, 704 by 650. Seven tiles are added below,
    // which leaves room for two more before kOptionRows has to grow.
    Node grid = At(panel, "Options", Anchor::Right,
                   {kOptionColumns * kOptionSize.x + (kOptionColumns - 1) * kOptionGap,
                    kOptionRows * kOptionSize.y + (kOptionRows - 1) * kOptionGap},
                   {-20, -10});
    auto& layout = grid.Object().AddComponent<GridLayoutGroup>();
    layout.cellSize = kOptionSize;
    layout.spacing = {kOptionGap, kOptionGap};
    OptionTile(grid, "OptionMusic", icons::kMusic, &profile._musicIcon, &profile._musicLabel)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnMusicPressed);
    OptionTile(grid, "OptionSound", icons::kSound, &profile._soundIcon, &profile._soundLabel)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnSoundPressed);
    OptionTile(grid, "OptionNotifications", icons::kBell, &profile._notificationsIcon, &profile._notificationsLabel)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnNotificationsPressed);
    OptionTile(grid, "OptionFPS", icons::kTimer, &profile._fpsIcon, &profile._fpsLabel)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnFPSPressed);
    OptionTile(grid, "OptionGraphics", icons::kPicture, &profile._graphicsIcon, &profile._graphicsLabel)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnGraphicsPressed);
    Ref<Label> units;
    // No icon is asked for, so the window can change this tile's label but has no reference to its
    // ring.
    OptionTile(grid, "OptionUnits", icons::kSpeed, nullptr, &units)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnUnitSystemPressed);
    profile._unitSystemLabel = units;
    Ref<Label> cloud;
    OptionTile(grid, "OptionCloud", icons::kCloudUpload, nullptr, &cloud)
        .callback.Subscribe(&profile, &WindowPlayerProfile::OnCloudSyncPressed);
    // OptionTile has filled the reference by the time it returns, so it can be used at once. The
    // caption comes from a fixed key, and the window keeps no reference to it.
    cloud->gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey("profile.cloud");
}

/// A scrolling area: a clipped viewport over a content rectangle laid out as a grid.
Node Viewport(Node panel, Ref<RectTransform>& viewport, Ref<RectTransform>& content, glm::vec2 cell) {
    Node view = panel.Child("Viewport");
    view.Fill({30, 150, 30, 30});
    view.Object().AddComponent<RectMask2D>();
    viewport = view.Rect();
    Node inner = view.Child("Content");
    // Anchored along the viewport's top edge with a top pivot, the content takes the viewport's
    // width and grows downwards. The fitter sets its height from the grid, which gives the
    // vertical scroll its range.
    inner.Rect().SetAnchors({0, 1}, {1, 1});
    inner.Rect().SetPivot({0.5f, 1});
    inner.Rect().SetSizeDelta({0, 0});
    inner.Object().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    // With a panel 1300 wide and side insets of 30, 1240 remain. Two language cells need 2 × 520 +
    // 16 = 1056, while a third would bring it to 1592.
    auto& grid = inner.Object().AddComponent<GridLayoutGroup>();
    grid.cellSize = cell;
    grid.spacing = {16, 16};
    grid.childAlignment = TextAnchor::UpperCenter;
    content = inner.Rect();
    ScrollRect& scroll = view.Object().AddComponent<ScrollRect>();
    scroll.content = inner.Rect();
    scroll.horizontal = false;
    return inner;
}

// Returns the button without a subscriber, as each window adds its own handler. The button hangs
// on the panel and not on the scrolled content, so it stays in place while a list moves.
ButtonCommon& OkButton(Node panel) {
    Node holder = At(panel, "OK", Anchor::Bottom, {360, 110}, {0, 0});  // Inside the frame, above the banner.
    ButtonCommon& ok = kit::MakeButtonCommon(holder.Rect(), "OKButton", GraphicConfig::FullRectPistachio, {360, 110});
    ok.gameObject().AddComponent<LocalizedButtonCommon>().SetLocalizedKey("profile.ok");
    return ok;
}

// The one entry built here sits inside the scrolled content and is handed to the window as
// _template. Its FlagButton shares the button's object and receives the press itself.
void BuildFlagPicker(Node panel) {
    auto& window = panel.Object().AddComponent<WindowEditFlag>();
    Node content = Viewport(panel, window._viewport, window._flagsParent, kFlagCell);
    ButtonCommon& button = kit::MakeButtonCommon(content.Rect(), "FlagEntry", GraphicConfig::None, kFlagCell);
    button.SetText("");
    FlagButton& flag = button.gameObject().AddComponent<FlagButton>();
    flag.buttonCommon = button;
    Node picture = Node(static_cast<RectTransform&>(button.transform())).Child("Flag");
    picture.Fill({12, 12, 12, 12});
    flag.flagImage = Fill(picture, "", glm::vec4(1.0f), false);
    flag.flagImage->preserveAspect = true;
    button.callback.Subscribe(&flag, &FlagButton::OnFlagButtonPressed);
    window._template = flag;
    OkButton(panel).callback.Subscribe(&window, &WindowEditFlag::OnOKPressed);
}

// Works like the flag picker, with a text label in place of the picture.
void BuildLanguagePicker(Node panel) {
    auto& window = panel.Object().AddComponent<WindowEditLanguage>();
    Node content = Viewport(panel, window._viewport, window._languagesParent, kLanguageCell);
    ButtonCommon& button = kit::MakeButtonCommon(content.Rect(), "LanguageEntry", GraphicConfig::None, kLanguageCell);
    button.SetText("");
    LanguageButton& entry = button.gameObject().AddComponent<LanguageButton>();
    entry.buttonCommon = button;
    Node text = Node(static_cast<RectTransform&>(button.transform())).Child("Name");
    text.Fill({20, 8, 20, 8});
    entry.label = Text(text, "LanguageName", Look(TextLook::Face::Strong, 48, theme::kTextPrimary));
    button.callback.Subscribe(&entry, &LanguageButton::OnLanguageButtonPressed);
    window._template = entry;
    OkButton(panel).callback.Subscribe(&window, &WindowEditLanguage::OnOKPressed);
}

void BuildNameWindow(Node panel) {
    auto& window = panel.Object().AddComponent<WindowEditName>();
    Node body = panel.Child("Body");
    body.Fill({40, 150, 40, 120});
    NameField(body, window._inputField);
    // NameField places the field 190 below its parent's top, which suits the profile column; here
    // it moves up to 40. This has to follow the NameField call, which sets _inputField.
    static_cast<RectTransform&>(window._inputField->transform()).SetAnchoredPosition({0, -40});
    OkButton(panel).callback.Subscribe(&window, &WindowEditName::OnOKPressed);
}

constexpr float kHeaderButtonSize = 104.0f;
constexpr float kHeaderButtonGap = 16.0f;

}  // namespace

// Does nothing if the menu has no header or the header has no profile container.
void BuildProfileHeaderButton(MenuLayout& layout) {
    MenuHeader* header = layout.menu.header.Get();
    RectTransform* area = header ? header->playerProfileInfoContainer.Get() : nullptr;
    if (!area) return;
    // The offset of 104 + 16 = 120 pushes the button past the container's right edge, leaving a
    // gap of 16 between them.
    Node holder = At(Node(*area), "ProfileButton", Anchor::Right, {kHeaderButtonSize, kHeaderButtonSize},
                     {kHeaderButtonSize + kHeaderButtonGap, 0});
    kit::ButtonNode button = holder.IconButton(icons::kAccount, GraphicConfig::FullRectBase, kHeaderButtonSize);
    button.Fill();
    // The handler runs long after this call, so it captures its own Ref and not the layout
    // parameter. The menu and its window manager are looked up and checked for null at each press.
    Ref<MenuManager> menu(layout.menu);
    button.OnClick(layout.menu, [menu] {
        MenuManager* m = menu.Get();
        WindowManager* windows = m ? m->windowManager.Get() : nullptr;
        // NewWindow opens the window as well.
        if (WindowPlayerProfile* content = windows ? windows->NewWindow<WindowPlayerProfile>() : nullptr) {
            // The window is already open when it gets its manager, so its opening code can't count
            // on this assignment.
            content->windowManager = windows;
        }
    });
}

// Each window needs both a registration and a recipe, and the two must name the same WindowType.
std::vector<WindowPanelRecipe> ProfileWindowPanels() {
    WindowTypes::Register<WindowPlayerProfile>(WindowType::PlayerProfile);
    WindowTypes::Register<WindowEditFlag>(WindowType::EditFlag);
    WindowTypes::Register<WindowEditLanguage>(WindowType::EditLanguage);
    WindowTypes::Register<WindowEditName>(WindowType::EditName);
    std::vector<WindowPanelRecipe> panels;
    panels.push_back({WindowType::PlayerProfile, kProfileSize, "profile.title", true, true, false, BuildProfile});
    panels.push_back({WindowType::EditFlag, kPickerSize, "profile.flagTitle", true, true, false, BuildFlagPicker});
    panels.push_back(
        {WindowType::EditLanguage, kPickerSize, "profile.languageTitle", true, true, false, BuildLanguagePicker});
    panels.push_back(
        {WindowType::EditName, {1000.0f, 520.0f}, "profile.nameTitle", true, true, false, BuildNameWindow});
    return panels;
}

}  // namespace sv
