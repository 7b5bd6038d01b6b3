#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// Puts the probes over every race while it lives: the frame-rate label, the two drift bars and the measuring
/// panel, on a canvas of their own in the race scene. It outlives scene loads; the tool scene "RaceProbes" makes
/// one and launches a bot cup of the player's league.
class RaceProbesHost : public Component {
public:
    /// Launches the cup once the progress is ready (the tool scene); off, it only watches for races.
    bool launchCup = false;

    /// A host kept across loads, made when there is none; journeys and the tool scene call it.
    static RaceProbesHost& Attach();

    void Update() override;

private:
    bool _launched = false;
    Ref<GameObject> _overlay;
};

/// Builds the probes' canvas in the active scene; answers its root.
GameObject& BuildRaceProbesOverlay();

}  // namespace sv
