#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// Runs the race's start without the intro camera and the on-screen countdown: after a short look at the grid it
/// starts the game and hands the player the car, and when the countdown has begun it starts the race once the
/// start lights have gone green.
class RaceStartSequence : public Component {
public:
    float gridSeconds = 1.0f;  ///< Seconds of scaled time the grid is shown before the game starts.

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCountdownStarted();
    Routine ShowGrid();
    Routine Countdown();
};

}  // namespace sv
