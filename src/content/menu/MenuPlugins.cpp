// The one list of what the menu is made of. A screen that joins the menu adds its builder call here (see
// MenuLayout in MenuLayout.h).
#include "content/devtools/DeveloperWindowLayout.h"
#include "content/garage/DownloadWindowLayout.h"
#include "content/garage/MenuShowroomLayout.h"
#include "content/garagescreen/GarageScreenLayout.h"
#include "content/menu/LeagueLayout.h"
#include "content/menu/MenuLayout.h"
#include "content/profile/ProfileLayout.h"
#include "content/shop/ShopLayouts.h"

namespace sv {

std::vector<WindowPanelRecipe> MenuWindowRecipes() {
    std::vector<WindowPanelRecipe> recipes = MenuOwnWindowRecipes();
    recipes.push_back(LeagueWindowRecipe());
    recipes.push_back(DownloadWindowRecipe());
    recipes.push_back(DeveloperWindowRecipe());
    for (WindowPanelRecipe& recipe : ShopMenuWindowRecipes()) recipes.push_back(std::move(recipe));
    for (WindowPanelRecipe& recipe : ProfileWindowPanels()) recipes.push_back(std::move(recipe));
    return recipes;
}

void BuildMenuPanels(MenuLayout& layout) {
    BuildHomePanel(layout);
    BuildGaragePanel(layout);
    BuildEventsPanel(layout);
    BuildShopIntoMenu(layout);
}

void BuildMenuOverlays(MenuLayout& layout) {
    BuildMenuShowroom(layout);
    BuildGarageScreenOverlay(layout);
    BuildProfileHeaderButton(layout);
    BuildDeveloperHeaderButton(layout);
}

}  // namespace sv
