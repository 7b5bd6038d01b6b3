#pragma once

namespace sv {

class HUDManager;
class Journey;
class MenuPendingPrizesPanel;

// Where a career journey stands between the game's screens, and the taps that lead on from a race's results.

/// The loading screen is up.
bool LoadingShows();
/// The menu is loaded, set up and no longer behind the loading screen.
bool MenuShows();
/// The race's HUD; nullptr outside a race.
HUDManager* Hud();
/// The menu's pending-prize panel; nullptr outside the menu.
MenuPendingPrizesPanel* PrizePanel();
/// Taps Continue through the standings, the cup standings and the tricks money until a scene change begins.
void ContinueToNextScene(Journey& journey);

}  // namespace sv
