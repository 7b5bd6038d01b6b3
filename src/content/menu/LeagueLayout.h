#pragma once

#include "content/ui/WidgetKit.h"
#include "content/ui/WindowShell.h"

namespace sv {

class MenuManager;
class Transform;

/// One inactive badge per league of the catalogue, under `parent`, found by the league's template name.
void BuildLeagueBadges(Transform& parent);
/// The league panel on a card's body: badge, name, bar and points, with the button to the league window.
void BuildLeagueCard(kit::Node card);
/// What the league panel of a prize card adds to it: the floating change in points, the new league's glow and line,
/// the prompt to tap on, and the bar's sound.
void BuildLeagueCardPrizeParts(kit::Node card);
/// The header's league button, filling `area`.
void BuildLeagueHeaderButton(kit::Node area, MenuManager& menu);
/// The league window.
WindowPanelRecipe LeagueWindowRecipe();

}  // namespace sv
