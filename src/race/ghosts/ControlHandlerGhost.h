#pragma once

#include <memory>

#include "race/drivers/ControlHandler.h"

namespace sv {

class GameManager;
class RaceRecord;

/// The driver of a ghost opponent: it steers no simulation but puts the car where its recording was at the
/// current race time, with the recorded speed and steering, and replays the recorded toggles (spin, boost, brake,
/// steering, damage, finish). Each recorded toggle acts once, when the replay reaches its sample.
class ControlHandlerGhost : public ControlHandler {
public:
    // The tutorial's ghost runs on a clock of its own that keeps it near the player.
    static constexpr float kTutorialSlowRate = 0.75f;    ///< Clock rate while held back.
    static constexpr float kTutorialBoostChange = 0.5f;  ///< Rate change per second while the player boosts.
    static constexpr float kTutorialChange = 0.25f;      ///< Rate change per second otherwise.
    static constexpr float kTutorialLead = 0.02f;        ///< Share of the track a lead must pass to switch.

    ControlHandlerGhost();

    const std::shared_ptr<RaceRecord>& record() const { return _race; }
    /// The tutorial clock's rate now.
    float tutorialSpeedMult() const { return _tutorialSpeedMult; }

    void Start() override;
    void Update() override;

private:
    float TutorialReplayTime(const GameManager& game, const Car& ghostCar);
    void ApplyFlagsOfSample(int index, Car& ghostCar);

    bool _stopUpdating = false;
    bool _isSpinning = false;
    int _lastGear = 1;
    std::shared_ptr<RaceRecord> _race;
    float _tutorialAccumPlayedTime = 0.0f;
    float _tutorialLastElapsedPlayedTime = 0.0f;
    float _tutorialSpeedMult = 1.0f;
    bool _tutorialPing = false;
    int _nextFlagSample = 0;  ///< The first sample whose flags have not acted yet.
};

}  // namespace sv
