#pragma once

#include "content/ui/WidgetKit.h"

namespace sv {

class GarageStage;
class MenuGarage;
class MultiGraphicMaskAnimatorManager;

/// Builds the garage screen inside `screen` over the stage's picture: the skill rows, the PR, the configuration
/// shortcut, the footer with its three rows of buttons, and the tuning and customise modes. The screen starts
/// hidden; `MenuGarage::Open` shows it.
MenuGarage& BuildGarageScreen(kit::Node screen, GarageStage& stage, MultiGraphicMaskAnimatorManager& animators);

struct MenuLayout;
/// Builds the garage screen over the menu's panels, shown through the menu's car viewer, and gives it to the menu.
void BuildGarageScreenOverlay(MenuLayout& layout);

/// The number of skill rows the panel has: at least as many as the longest skill list of any car's parts.
int GarageStatRowCount();

}  // namespace sv
