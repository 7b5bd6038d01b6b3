/*
 * Two labels are refreshed from the shared player stats every frame, so the effect of a button
 * press appears without the press touching them. The buttons pass plus or minus ten to the league
 * manager.
 */
#include "devtools/TestLeague.h"

#include <string>

#include "app/boot/SceneLoader.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "ui/Label.h"

namespace sv {

void TestLeague::Update() {
    const PlayerStats& stats = PlayerStats::instance();
    if (Label* current = currentLeaguePointsLabel.Get()) current->SetText(std::to_string(stats.currentLeaguePoints));
    if (Label* target = targetLeaguePointsLabel.Get()) target->SetText(std::to_string(stats.targetLeaguePoints));
}

void TestLeague::AddPoints() {
    LeagueManager::AddLeaguePoints(kStep);
}

void TestLeague::RemovePoints() {
    LeagueManager::AddLeaguePoints(-kStep);
}

void TestLeague::GoToMenu() {
    // With no scene loader in place the press does nothing.
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

}  // namespace sv
