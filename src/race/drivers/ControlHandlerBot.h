#pragma once

#include "race/drivers/ControlHandler.h"

namespace sv {

class RoadChunk;

/// A self-contained computer driver with its own rules for the grid, lanes, obstacles, curves and nitro. The
/// catalogue keeps a template of it; the race set-up chooses the touch, ghost and AI drivers only.
class ControlHandlerBot : public ControlHandler {
public:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    float startTargetRPM() const { return _startTargetRPM; }

private:
    /// Driving the local car, the bot also presses on through the race screen, every half second.
    Routine PressThroughRaceScreen();
    void Straight(RoadChunk& chunk, float dt);
    void Curve(RoadChunk& chunk);

    float _chunkMovePercThreshold = 0.5f;  ///< Share of the half width that counts as on target.
    float _chunkSkidPercThreshold = 0.5f;  ///< Share across from the middle aimed at in a curve.
    float _startTargetRPM = 0.0f;
    float _waitForNitro = 0.0f;  ///< Seconds.
    float _elapsedForNitro = 0.0f;
    float _firstStraightWidthTarget = 0.5f;
    float _firstStraightNonMovingElapsed = 0.0f;
    float _firstStraightNonMovingTarget = 0.0f;
    float _chunkPercForSteeringBeforeNextCurve = -1.0f;  ///< -1: not armed.
    bool _isFirstStraight = true;
    bool _exitedFromSkiddingAtCurve = false;
};

}  // namespace sv
