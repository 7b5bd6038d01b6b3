// The developer window: six sections in a three-by-two grid (currencies, league and cups, cars, skins and wheels,
// blueprints and chests, data and test play), and the header button that opens it in development builds.
#include "content/devtools/DeveloperWindowLayout.h"

#include "content/devtools/DevToolsKit.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "data/save/PlayerPrefsHelper.h"
#include "devtools/WindowDeveloper.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "ui/Label.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

using garagelayout::At;
using garagelayout::Fill;
using garagelayout::Look;
using kit::Anchor;
using kit::Node;
using kit::TextLook;

// Builds the developer window as a grid of six sections and wires its controls to one
// WindowDeveloper component. The builder adds that component first, then goes section by section:
// helpers make the controls and tie clicks to window methods, and the window's fields receive the
// controls it needs later. The layout itself keeps no state. The menu comes in by two ways: the
// recipe, which registers the window type and passes the builder on, and the header button, which
// asks the menu manager to open the window.
constexpr glm::vec2 kWindowSize{1780.0f, 880.0f};
constexpr float kGridGap = 16.0f;
constexpr glm::vec4 kGridPadding{20.0f, 20.0f, 16.0f, 20.0f};  // left, right, top, bottom
// Three columns across the 1780-unit window leave (1780 - 2 * 20 - 2 * 16) / 3, about 569 units a
// cell, which holds a 540-unit section and its side padding.
constexpr float kSectionWidth = 540.0f;
constexpr float kControlHeight = 62.0f;
constexpr float kSectionGap = 8.0f;
// Three thirds with their gaps take 3 * 170 + 2 * 8 = 526 units and two halves take 2 * 262 + 8 =
// 532, both inside a 540-unit row.
constexpr glm::vec2 kThird{170.0f, kControlHeight};
constexpr glm::vec2 kHalf{262.0f, kControlHeight};
constexpr glm::vec2 kWhole{kSectionWidth, kControlHeight};
constexpr float kHeaderButtonSize = 104.0f;
constexpr float kHeaderButtonGap = 16.0f;

/// One cell of the grid: a raised panel with its heading and a column of rows.
Node Section(Node grid, std::string_view name, std::string_view headingKey) {
    Node cell = grid.Child(name);
    Fill(cell, "button_flat", theme::kNavyLight, true);
    Node column = cell.Column(kSectionGap, {10, 10, 10, 8});
    column.Object().GetComponent<VerticalLayoutGroup>()->childAlignment = TextAnchor::UpperCenter;
    Node heading =
        column.Localized(headingKey, Look(TextLook::Face::Heading, 36, theme::kTealBright, HorizontalAlignment::Left));
    heading.Size({kSectionWidth, 44});
    // The inner column is returned, not the cell, so rows added by the caller stack below the
    // heading. League, with four rows, is the tallest section: 44 + 4 * (62 + 8) = 324 units
    // before padding.
    return column;
}

// The size is fixed and not derived from the controls, so adding or widening one does not widen
// the row.
Node Row(Node column) {
    Node row = column.Row(kSectionGap);
    row.Size({kSectionWidth, kControlHeight});
    return row;
}

/// A caption and a number shown beside it.
Ref<Label> Reading(Node row, std::string_view key, std::string_view name, float width) {
    // A width of 262 splits into about 162 for the caption and 100 for the number. Both are direct
    // children of the row, so its 8-unit gap between them comes on top of `width`.
    devkit::Caption(row, key, {width * 0.62f, kControlHeight});
    return devkit::ValueLabel(row, name, {width * 0.38f, kControlHeight}, 38);
}

// Makes a button and ties its click to `method` on `window`. The returned node lets the caller
// keep the button's object where the window needs it.
template <class M>
kit::ButtonNode Action(Node row, std::string_view name, std::string_view key, glm::vec2 size, WindowDeveloper& window,
                       M method) {
    kit::ButtonNode button = devkit::Button(row, name, key, size);
    button.OnClick(window, method);
    return button;
}

// Builds a list whose row template carries a WindowDeveloperDropdownItem. The item's `type` tells
// the lists apart, so one item class serves cars, skins, wheels and tuning parts. `marker`
// receives the stripe of the closed box and may be null.
Dropdown& List(Node row, std::string_view name, float width, WindowDeveloper& window, Ref<Image>* marker,
               WindowDeveloperDropdownItem::Type type) {
    // `row` is just a starting value that MakeDropdown replaces through the pointer. Left in
    // place, it would put the item component below on the row that holds the list.
    Node rowTemplate = row;
    Ref<Image> rowMarker;
    Dropdown& dropdown = devkit::MakeDropdown(row, name, {width, kControlHeight}, marker, &rowTemplate, &rowMarker);
    auto& item = rowTemplate.Object().AddComponent<WindowDeveloperDropdownItem>();
    item.type = type;
    // The row's main text (the template is built inactive, so the search takes inactive objects too).
    if (Label* rowLabel = rowTemplate.Object().GetComponentInChildren<Label>(true)) item.label = rowLabel->textMesh;
    item.background = rowMarker;
    item.window = window;
    return dropdown;
}

// Fills `panel` with the window component and its sections. Rows and grid take their children in
// creation order, so moving a statement here also moves its control on screen.
void BuildDeveloperWindow(Node panel) {
    // Added before the controls, because the click handlers and list items below need a window to
    // refer to.
    auto& window = panel.Object().AddComponent<WindowDeveloper>();
    Node gridNode = panel.Child("Grid");
    gridNode.Fill({0, 0, 0, 0});
    auto& grid = gridNode.Object().AddComponent<GridLayoutGroup>();
    grid.spacing = {kGridGap, kGridGap};
    grid.padding = kGridPadding;
    grid.childAlignment = TextAnchor::UpperCenter;
    window.grid = grid;

    // Currencies: the amount, then add or set each of the three.
    Node money = Section(gridNode, "Currencies", "devtools.dev.currencies");
    Node amountRow = Row(money);
    devkit::Caption(amountRow, "devtools.dev.amount", {kHalf.x, kControlHeight});
    // One amount field serves the six buttons below, whose clicks carry no number of their own.
    window.currencyInputField = devkit::MakeNumberField(amountRow, "CurrencyAmount", kHalf);
    Node add = Row(money);
    Action(add, "AddSoft", "devtools.dev.addSoft", kThird, window, &WindowDeveloper::AddSoftCurrency);
    Action(add, "AddHard", "devtools.dev.addHard", kThird, window, &WindowDeveloper::AddHardCurrency);
    Action(add, "AddScrap", "devtools.dev.addScrap", kThird, window, &WindowDeveloper::AddScrapCurrency);
    Node set = Row(money);
    Action(set, "SetSoft", "devtools.dev.setSoft", kThird, window, &WindowDeveloper::SetSoftCurrency);
    Action(set, "SetHard", "devtools.dev.setHard", kThird, window, &WindowDeveloper::SetHardCurrency);
    Action(set, "SetScrap", "devtools.dev.setScrap", kThird, window, &WindowDeveloper::SetScrapCurrency);

    // League points, the cup conveyor belt and the cups chest.
    Node league = Section(gridNode, "League", "devtools.dev.league");
    Node pointsRow = Row(league);
    window.leaguePointsInputField = devkit::MakeNumberField(pointsRow, "LeaguePointsAmount", kHalf);
    Action(pointsRow, "AddLeaguePoints", "devtools.dev.addPoints", kHalf, window, &WindowDeveloper::AddLeaguePoints);
    Node readings = Row(league);
    window.currentLeaguePointsLabel = Reading(readings, "devtools.dev.currentPoints", "CurrentPoints", kHalf.x);
    window.targetLeaguePointsLabel = Reading(readings, "devtools.dev.targetPoints", "TargetPoints", kHalf.x);
    Node belt = Row(league);
    // This row is exactly full: 262 for the reading, 262 for the button and two 8-unit gaps make
    // 540.
    window.conveyorBeltIndexLabel = Reading(belt, "devtools.dev.cupIndex", "CupIndex", kHalf.x);
    Action(belt, "NextCup", "devtools.dev.nextCup", kHalf, window, &WindowDeveloper::MoveConveyorBeltIndex);
    Node cups = Row(league);
    devkit::Caption(cups, "devtools.dev.cupsChest", {150, kControlHeight});
    window.cupChestLabel = devkit::ValueLabel(cups, "CupsChestCount", {60, kControlHeight}, 38);
    window.cupChestRemoveButton = Action(cups, "CupsChestRemove", "devtools.dev.minus", {80, kControlHeight}, window,
                                         &WindowDeveloper::CupChestsRemove)
                                      .Object();
    window.cupChestAddButton =
        Action(cups, "CupsChestAdd", "devtools.dev.plus", {80, kControlHeight}, window, &WindowDeveloper::CupChestsAdd)
            .Object();
    window.cupChestRestoreButton = Action(cups, "CupsChestRestore", "devtools.dev.restore", {150, kControlHeight},
                                          window, &WindowDeveloper::CupChestsRestore)
                                       .Object();

    // Cars.
    Node cars = Section(gridNode, "Cars", "devtools.dev.cars");
    window.carsDropdown =
        List(Row(cars), "CarsList", kSectionWidth, window, &window.carsMarker, WindowDeveloperDropdownItem::Type::Car);
    Node carRow = Row(cars);
    Action(carRow, "UnlockCar", "devtools.dev.unlock", kHalf, window, &WindowDeveloper::UnlockCar);
    Action(carRow, "PurchaseCar", "devtools.dev.purchase", kHalf, window, &WindowDeveloper::PurchaseCar);
    Node allCars = Row(cars);
    Action(allCars, "UnlockAllCars", "devtools.dev.unlockAll", kThird, window, &WindowDeveloper::UnlockAllCars);
    Action(allCars, "PurchaseAllCars", "devtools.dev.purchaseAll", kThird, window, &WindowDeveloper::PurchaseAllCars);
    Action(allCars, "UnlockAndPurchaseAll", "devtools.dev.everything", kThird, window,
           &WindowDeveloper::UnlockAndPurchaseAll);

    // Skins and wheels of the selected car.
    Node looks = Section(gridNode, "SkinsAndWheels", "devtools.dev.looks");
    // The list and its two buttons take 262 + 2 * 128 + 2 * 8 = 534 of the 540 units. The wheel
    // row uses the same split.
    Node skinRow = Row(looks);
    window.skinsDropdown =
        List(skinRow, "SkinsList", kHalf.x, window, &window.skinsMarker, WindowDeveloperDropdownItem::Type::Skin);
    Action(skinRow, "PurchaseSkin", "devtools.dev.purchase", {128, kControlHeight}, window,
           &WindowDeveloper::PurchaseSkin);
    Action(skinRow, "PurchaseAllSkins", "devtools.dev.all", {128, kControlHeight}, window,
           &WindowDeveloper::PurchaseAllSkins);
    Node wheelRow = Row(looks);
    window.wheelsDropdown =
        List(wheelRow, "WheelsList", kHalf.x, window, &window.wheelsMarker, WindowDeveloperDropdownItem::Type::Wheel);
    Action(wheelRow, "PurchaseWheels", "devtools.dev.purchase", {128, kControlHeight}, window,
           &WindowDeveloper::PurchaseWheels);
    Action(wheelRow, "PurchaseAllWheels", "devtools.dev.all", {128, kControlHeight}, window,
           &WindowDeveloper::PurchaseAllWheels);

    // Blueprints of a tuning part, and chests.
    Node parts = Section(gridNode, "BlueprintsAndChests", "devtools.dev.blueprints");
    Node partRow = Row(parts);
    // No marker is asked for here, so the window holds no stripe for this list. The row takes 300
    // + 3 * 70 + 3 * 8 = 534 units.
    window.tuningPartsDropdown =
        List(partRow, "TuningPartsList", 300, window, nullptr, WindowDeveloperDropdownItem::Type::Other);
    Action(partRow, "RemoveBlueprint", "devtools.dev.minus", {70, kControlHeight}, window,
           &WindowDeveloper::RemoveBlueprint);
    window.blueprintsLabel = devkit::ValueLabel(partRow, "BlueprintsCount", {70, kControlHeight}, 38);
    Action(partRow, "AddBlueprint", "devtools.dev.plus", {70, kControlHeight}, window, &WindowDeveloper::AddBlueprint);
    Node chests = Row(parts);
    window.ironChestButton =
        Action(chests, "AddChestCommon", "devtools.dev.chestCommon", kThird, window, &WindowDeveloper::AddChestCommon)
            .Object();
    window.silverChestButton =
        Action(chests, "AddChestRare", "devtools.dev.chestRare", kThird, window, &WindowDeveloper::AddChestRare)
            .Object();
    window.goldChestButton =
        Action(chests, "AddChestEpic", "devtools.dev.chestEpic", kThird, window, &WindowDeveloper::AddChestEpic)
            .Object();
    // The caption is as wide as the whole row, so it has no room beside the three chest buttons,
    // which take 526 units. The window holds the caption and the button objects separately and can
    // switch between them.
    Node full = devkit::Caption(chests, "devtools.dev.noFreeSlot", kWhole);
    full.Object().name = "NoFreeSlot";
    window.unavailableSlotsLabel = full.Object();

    // Data and test play.
    Node data = Section(gridNode, "Data", "devtools.dev.data");
    window.testPlayToggle = devkit::MakeToggle(Row(data), "TestPlayToggle", "devtools.dev.testPlay", kWhole);
    Node clear = Row(data);
    // Made straight from the widget kit to get the pink look, as devkit::Button gives a pale one.
    // This call takes no name, so the object is named afterwards.
    kit::ButtonNode clearAll = clear.Button(GraphicConfig::FullRectPink, "devtools.dev.clearData", kHalf);
    clearAll.Object().name = "ClearData";
    clearAll.OnClick(window, &WindowDeveloper::ClearData);
    kit::ButtonNode clearTutorial = clear.Button(GraphicConfig::FullRectPink, "devtools.dev.clearTutorial", kHalf);
    clearTutorial.Object().name = "ClearDataAndTutorial";
    clearTutorial.OnClick(window, &WindowDeveloper::ClearDataAndTutorial);
    Action(Row(data), "RateUs", "devtools.dev.rateUs", kWhole, window, &WindowDeveloper::RateUs);
}

}  // namespace

WindowPanelRecipe DeveloperWindowRecipe() {
    // Asking for the recipe also registers the window class, so the type is known before a window
    // is built from the recipe. BuildDeveloperWindow is passed on as a function and does not run
    // here.
    WindowTypes::Register<WindowDeveloper>(WindowType::Developer);
    return {WindowType::Developer, kWindowSize, "devtools.dev.title", true, true, false, BuildDeveloperWindow};
}

// Does nothing outside development builds, or when the header or its profile container is not
// there yet, so the header has to be built before this call.
void BuildDeveloperHeaderButton(MenuLayout& layout) {
    if (!PlayerPrefsHelper::IsDevelopmentBuild()) return;
    MenuHeader* header = layout.menu.header.Get();
    RectTransform* area = header ? header->playerProfileInfoContainer.Get() : nullptr;
    if (!area) return;
    // The offset is 2 * (104 + 16) = 240 units from the container's right anchor, two
    // button-and-gap steps.
    Node holder = At(Node(*area), "DeveloperButton", Anchor::Right, {kHeaderButtonSize, kHeaderButtonSize},
                     {2 * (kHeaderButtonSize + kHeaderButtonGap), 0});
    kit::ButtonNode button = holder.IconButton(icons::kWrench, GraphicConfig::FullRectBase, kHeaderButtonSize);
    button.Fill();
    button.Object().name = "DeveloperWindowButton";
    // The handler holds a Ref and looks the manager up at click time, so a click after the menu is
    // gone does nothing instead of using a dangling reference.
    Ref<MenuManager> menu(layout.menu);
    button.OnClick(layout.menu, [menu] {
        if (MenuManager* m = menu.Get()) m->OpenDeveloperWindow();
    });
}

}  // namespace sv
