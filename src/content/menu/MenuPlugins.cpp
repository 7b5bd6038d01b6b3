// The one list of what the menu is made of. A screen that joins the menu adds its builder call here (see
// MenuLayout in MenuLayout.h).
#include "content/garagescreen/GarageScreenLayout.h"
#include "content/menu/LeagueLayout.h"
#include "content/menu/MenuLayout.h"
#include "content/profile/ProfileLayout.h"

namespace sv {

std::vector<WindowPanelRecipe> MenuWindowRecipes() {
    std::vector<WindowPanelRecipe> recipes = MenuOwnWindowRecipes();
    recipes.push_back(LeagueWindowRecipe());
    for (WindowPanelRecipe& recipe : ProfileWindowPanels()) recipes.push_back(std::move(recipe));
    return recipes;
}

void BuildMenuPanels(MenuLayout& layout) {
    BuildHomePanel(layout);
    BuildGaragePanel(layout);
    BuildEventsPanel(layout);
}

void BuildMenuOverlays(MenuLayout& layout) {
    BuildGarageScreenOverlay(layout);
    BuildProfileHeaderButton(layout);
}

}  // namespace sv
