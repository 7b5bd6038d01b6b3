#pragma once

#include <string_view>
#include <vector>

#include "app/services/ads/AdBannerManager.h"
#include "content/ui/Theme.h"
#include "content/ui/WidgetKit.h"
#include "content/ui/WindowShell.h"
#include "menu/MenuPanel.h"

namespace sv {

class MenuManager;

/// What the menu's layout builders work on while the scene "Menu" is built.
///
/// A screen joins the menu in MenuPlugins.cpp:
/// - a panel: a builder called from BuildMenuPanels makes a child of `panels` (AddPanelRoot) and puts its
///   MenuPanel component on it; MenuManager::SetActivePanel then shows it by its type, and a header button
///   (AddHeaderButton) switches to it;
/// - a window: a recipe returned by MenuWindowRecipes (its content class registered with its window type), opened
///   with `MenuManager::instance->windowManager->NewWindow<Content>()`;
/// - anything over the panels (the garage screen, the car list, prize panels): a builder called from
///   BuildMenuOverlays, given the menu's canvas and the references of MenuManager to fill.
struct MenuLayout {
    MenuManager& menu;
    kit::Node screen;         ///< The menu canvas, under the header.
    kit::Node panels;         ///< `panelsContainer`: one child per panel.
    kit::Node headerButtons;  ///< The row of panel buttons in the header.
    kit::Node foreground;     ///< Drawn over open windows: the header's balances move here.
    /// Home keeps these areas free for the screens that fill them; each is an empty rectangle under the panel.
    kit::Node homeDailyMissions;
    kit::Node homeCarousel;
    kit::Node homeDailyReward;
    kit::Node homeChestSlots;
    kit::Node homeGarageButton;
    kit::Node homeLeague;  ///< The league card's body.

    /// A full-size, inactive panel object under `panels`.
    kit::Node AddPanelRoot(std::string_view name) const;
    /// A header button, named `name` and showing `glyph`, that switches to the panel of `type`.
    kit::ButtonNode AddHeaderButton(MenuPanel::Type type, std::string_view name, const char* glyph) const;
};

/// Design sizes of the menu, canvas units at 1920 x 1080.
namespace menulook {
constexpr float kHeaderHeight = 150.0f;
/// The strip at the bottom edge that the ad banner takes: nothing the player must reach lies in it. The menu's
/// adaptive banner is at most that share of the screen's height, and the canvas is always 1080 units high.
constexpr float kBannerStrip = theme::kReference.y * float(AdBannerManager::kAdaptiveHeightPercent) / 100.0f;
constexpr float kEdge = 48.0f;  ///< Margin from the screen's sides.
}  // namespace menulook

/// The window contents of the menu, with their layouts.
std::vector<WindowPanelRecipe> MenuWindowRecipes();
/// Builds every panel of the menu.
void BuildMenuPanels(MenuLayout& layout);
/// Builds what lies over the panels.
void BuildMenuOverlays(MenuLayout& layout);

/// The home panel.
void BuildHomePanel(MenuLayout& layout);
/// The current car's maker, model, class and rating, at the top left of a panel.
void BuildCarInfo(kit::Node panel);
/// Three diamonds that stand in for a Play button's label while the race loads; hidden.
kit::Node BuildLoadingDots(kit::Node parent);
/// The garage panel: the chosen car with its league, Play, customise or buy.
void BuildGaragePanel(MenuLayout& layout);
/// The empty events panel.
void BuildEventsPanel(MenuLayout& layout);
/// The menu's own windows: message, recommended rating.
std::vector<WindowPanelRecipe> MenuOwnWindowRecipes();

/// Builds the whole scene "Menu".
void BuildMenuScene();

}  // namespace sv
