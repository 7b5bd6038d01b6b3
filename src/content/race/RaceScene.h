#pragma once

#include <memory>

#include "race/GameManager.h"

namespace sv {

class SceneManager;
struct RaceConfig;

/// What the race controller reads from a race configuration: the track's scene, the surfaces, and one racer per
/// entry with its car's skills in game units.
RaceSetup MakeRaceSetup(const RaceConfig& config);

/// Builds what the race scene "Game" holds (below), for the race that the cup hand-over points at. The benchmark
/// builds its race with it, beside a track it builds itself.
void BuildRaceScene();

/// Registers the race scene "Game": the race controller with the race that the cup hand-over points at, the road
/// that the track scene's track attaches to, one car per racer, the chase camera with the ears, the touch area
/// and the frame-rate meter.
void RegisterRaceScene(SceneManager& scenes);

}  // namespace sv
