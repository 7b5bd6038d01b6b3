#pragma once

#include <memory>

#include "engine/scene/Object.h"

namespace sv {

class Car;
class ControlHandlerAI;
class RoadChunk;
class Transform;

/// The nearest obstacle ahead of a car in its section (or, from the section's last chunk, in the next one when
/// looking that far), and whether the section's obstacles take both sides of the road.
struct AIObstacleAhead {
    Ref<Transform> obstacle;
    bool bothSides = false;
};
AIObstacleAhead FindObstacleAhead(const Car& car, bool lookIntoNextSection);

/// One part of the AI driver's judgement. Each physics step the driver lets every behaviour look at the road
/// under the car; then it takes the steering of one of them, the nitro and the fast-start answers.
class AIBehaviour {
public:
    enum class Strength { Weak = 0, Normal = 1, Pro = 2 };
    /// The first differing direction ahead (-1 left, 0 straight, +1 right) and how many chunks ahead it lies.
    struct NextDirection {
        int direction = 0;
        int chunksAhead = 0;
    };

    virtual ~AIBehaviour() = default;
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate(RoadChunk& chunk) { (void)chunk; }
    virtual bool ObstacleForeseen() { return false; }

    void SetControlHandlerAI(ControlHandlerAI& handler) { _controlHandlerAI = &handler; }
    void SetCar(Car* car);
    void SetStrength(Strength strength) { _strength = strength; }
    Strength strength() const { return _strength; }

    /// Look-ahead in chunks: 0, 2 or 4.
    int GetForeseenStrength() const { return 2 * static_cast<int>(_strength); }
    static int GetChunkDirection(const RoadChunk& chunk);
    static NextDirection GetNextDirection(RoadChunk& currentChunk, int foreseenStrength);

protected:
    Car* car() const;
    /// Seconds of the physics step.
    static float StepSeconds();

    ControlHandlerAI* _controlHandlerAI = nullptr;  ///< The owner; it outlives its behaviours.
    Ref<Car> _car;
    Strength _strength = Strength::Normal;
};

class AIBehaviourSteering : public AIBehaviour {
public:
    bool SteerLeft() const { return _steerLeft; }
    bool SteerRight() const { return _steerRight; }

protected:
    /// Holds lane `b` within the tolerance, else steers towards it; `p` is the car's fraction across the road.
    void SteerTowardsLane(RoadChunk& chunk, float p, float b);
    /// Within this fraction of the road from the target lane, nothing is steered: wider the more the heading
    /// deviates from the road.
    float LaneTolerance(RoadChunk& chunk) const;

    bool _steerLeft = false;
    bool _steerRight = false;
};

class AIBehaviourNitro : public AIBehaviour {
public:
    enum class SteeringBehaviourType { Straight = 0, Curve = 1, Obstacle = 2 };
    virtual void NitroFixedUpdate(SteeringBehaviourType type) = 0;
    virtual bool Nitro() const = 0;
    void SetAggressiveOverride(bool aggressive) { _aggressiveOverride = aggressive; }

protected:
    bool _aggressiveOverride = false;
};

class AIBehaviourFastStart : public AIBehaviour {
public:
    virtual bool FastStartGas() const = 0;
};

/// Revs on the grid towards a target picked from the engine's start bands.
class AIBehaviourFastStartDefault : public AIBehaviourFastStart {
public:
    void Start() override;
    bool FastStartGas() const override;
    float startTargetRPM() const { return _startTargetRPM; }

private:
    float _startTargetRPM = 0.0f;
};

/// On straights: a start lane picked by performance rank, then the middle or the side of the next bend.
class AIBehaviourStraightDefault : public AIBehaviourSteering {
public:
    void Start() override;
    void FixedUpdate(RoadChunk& chunk) override;
    float spreadPercentageOnStart() const { return _spreadPercentageOnStart; }
    bool hasReachedSpreadPercentage() const { return _hasReachedSpreadPercentage; }

private:
    float _normalPercentageTillNextCurve = 0.5f;
    float _spreadPercentageOnStart = 0.5f;
    float _timeToStayOnSpreadPercentage = 0.0f;
    float _elapsedStayOnSpreadPercentage = 0.0f;
    bool _hasReachedSpreadPercentage = false;
};

/// In curves: drifts towards the inner edge, and switches early before an opposite bend.
class AIBehaviourCurveDefault : public AIBehaviourSteering {
public:
    void FixedUpdate(RoadChunk& chunk) override;
};

/// On straights with obstacles: a lane away from the nearest obstacle ahead.
class AIBehaviourObstacleDefault : public AIBehaviourSteering {
public:
    void FixedUpdate(RoadChunk& chunk) override;
    bool ObstacleForeseen() override;
    /// The lane to take past an obstacle at fraction `q` across the road.
    static float TargetLane(float q, bool bothSides);

private:
    Ref<Transform> _targetObstacle;
    bool _isBothSidesObstacle = false;
};

/// Fires the nitro after a random wait, by strength and road.
class AIBehaviourNitroDefault : public AIBehaviourNitro {
public:
    void Start() override { PrepareNextNitro(); }
    void NitroFixedUpdate(SteeringBehaviourType type) override;
    bool Nitro() const override { return _nitro; }
    void PrepareNextNitro();
    bool TestTimeToNextNitro() const;

private:
    bool _nitro = false;
    float _timeToNextNitro = 0.0f;
    float _elapsedTimeToNextNitro = 0.0f;
};

/// Re-rates every behaviour each frame and sets the top-speed factor: opponents hold back when they lead the
/// player and catch up when they trail.
class AIBehaviourAdaptativeDefault : public AIBehaviour {
public:
    void Start() override;
    void Update() override;
    /// Catch-up factor by distance behind the player, and hold-back factor by distance ahead.
    static float CatchUpFactor(float distance);
    static float HoldBackFactor(float distance);
    /// The section handicap r for a car on section `order` of a track of `sectionCount` sections.
    static float SectionHandicap(float maxFactorBySection, int sectionCount, int order);
    static float MaxFactorBySection(int gamesPlayed);

private:
    float _maxFactorBySection = 1.0f;
};

/// The tutorial's opponents: they drive only while behind the player and the player is not boosting.
class AIBehaviourAdaptativeTutorial : public AIBehaviour {
public:
    static constexpr float kCoastFactorPerFrame = 0.997f;
    void Start() override;
    void Update() override;
};

/// A computer-driven local car presses on through the race screen by itself: it skips the intro, starts the game
/// and continues from the results. Only a car given a computer driver in place of the player's touches needs it.
class AIBehaviourLocalPlayerDefault : public AIBehaviour {
public:
    static constexpr float kActionSeconds = 0.5f;  ///< Between two presses.
    void Update() override;

private:
    float _actionElapsed = 0.0f;
};

/// One press through the race screen: the tap catcher if it is up, then the start button, else the continue
/// button, each only while shown.
void PressRaceScreenOnce();

}  // namespace sv
