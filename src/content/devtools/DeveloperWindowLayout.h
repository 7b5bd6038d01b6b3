#pragma once

#include "content/ui/WindowShell.h"

namespace sv {

struct MenuLayout;

/// The developer window's content and layout, for the menu's window shell.
WindowPanelRecipe DeveloperWindowRecipe();
/// The header button that opens it; built only in development builds.
void BuildDeveloperHeaderButton(MenuLayout& layout);

}  // namespace sv
