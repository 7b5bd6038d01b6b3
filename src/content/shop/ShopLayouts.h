#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "content/ui/WidgetKit.h"
#include "content/ui/WindowShell.h"

namespace sv {

class GameObject;
class NewChestPanel;
class ShopContent;
class ShopContext;
class ShopHeaderButton;
class ShopScroll;
class Transform;
struct MenuLayout;

/// The shop's screens in the menu (called from the menu's plug-in list).
void BuildShopIntoMenu(MenuLayout& layout);
std::vector<WindowPanelRecipe> ShopMenuWindowRecipes();

namespace shoplayout {

/// One shop card's design size, canvas units.
constexpr glm::vec2 kCardSize{380.0f, 500.0f};
constexpr float kCardGap = 32.0f;
constexpr int kCardColumns = 3;

/// The inactive picture templates the shop's screens copy: chests (the car-chest variant on Rare, Epic and
/// Legendary), packs, blueprints, the car of an offer, the empty slot and the landing glow.
void BuildShopPictures(Transform& parent);
/// The card template, inactive, under `parent`.
GameObject& BuildShopItemTemplate(Transform& parent);
/// A line label template for lists of prizes and odds, inactive.
GameObject& BuildLineTemplate(Transform& parent, float fontSize);

struct ShopPanelParts {
    ShopContent* content = nullptr;
    ShopScroll* scroll = nullptr;
};
/// The shop panel: side tabs, the scroll of the five containers under their section anchors, and the renewal
/// timer. Fills `parent`.
ShopPanelParts BuildShopPanel(kit::Node parent);
/// The header's shop button (its press also goes to `onPress`).
ShopHeaderButton& BuildShopHeaderButton(kit::Node parent, glm::vec2 size);

/// The windows of the shop, the chest slots and the daily rewards.
std::vector<WindowPanelRecipe> ShopWindowPanels();

/// The home panel's pieces.
void BuildSpecialOffersButton(kit::Node parent);
void BuildDailyMissionsPanel(kit::Node parent);
void BuildDailyRewardButton(kit::Node parent, std::function<void()> onPress);
void BuildChestSlots(kit::Node parent, NewChestPanel& newChestPanel);
void BuildChestCupsInfo(kit::Node parent);
/// The full-screen layer new chests fly across, on its own canvas.
NewChestPanel& BuildNewChestPanel(int sortingOrder);

/// Installs the theme's shades and icons where the shop's screens read them.
void InstallShopPalette();

}  // namespace shoplayout
}  // namespace sv
