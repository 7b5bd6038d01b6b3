#pragma once

#include <vector>

#include "content/ui/WindowShell.h"

namespace sv {

/// The profile window and its flag, language and name windows, as panels of the menu's window shell.
std::vector<WindowPanelRecipe> ProfileWindowPanels();

struct MenuLayout;
/// The header's profile button, beside the league card: it opens the profile window.
void BuildProfileHeaderButton(MenuLayout& layout);

}  // namespace sv
