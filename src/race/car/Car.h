#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "race/RaceLocation.h"
#include "race/RacerProfile.h"
#include "race/car/CarEngine.h"

namespace sv {

class CarAudio;
class CarDamage;
class CarModel;
class CarStateMachine;
class CarWheelSystem;
class ControlHandler;
class EffectsGroup;
class GameObject;
class PlayerInfoBillboard;
class Rigidbody;
class RoadChunk;
class RoadSurfaceData;
class Transform;
struct RacePlayerInfo;
enum class CarStateType;

/// One hit of the downward road test, as the car reads it from the collider.
struct RoadProbeHit {
    Ref<RoadChunk> chunk;
    bool isRoadSurface = false;  ///< The collider carries a road surface...
    int surfaceType = 0;         ///< ...of this type,
    bool isSecondary = false;    ///< which lies under a primary one (a patch).
    bool isTerrain = false;      ///< The collider is the terrain beside the road.
};

/// What the road test concludes from its hits, in the order the query returned them.
struct RoadProbeResult {
    Ref<RoadChunk> chunk;  ///< Empty when no chunk was found.
    int surfaceType = 0;
    bool usesTerrainSurface = false;  ///< The surface is the track's terrain surface.
    bool canCollideWithTerrain = false;
    static RoadProbeResult Resolve(const std::vector<RoadProbeHit>& hits, bool roadBoundsCollisionEnabled);
};

/// One racing car of the race scene. The game alone places it: each physics step its current state computes the
/// next pose from the engine's speed and the road, and pushes it with `Move` and `Rotate`. The root carries the
/// position and travel heading, `yaw` the drift angle, `spin` spins and crash rolls, `pitchAndRoll` body pitch and
/// drift roll; the model hangs under `pitchAndRoll`.
class Car : public Component {
public:
    // Tuning, set in the car template.
    float rotationSpeedOnMove = 45.0f;              ///< Degrees per second the heading turns in the Move state.
    float rotationSpeedOnSkidSteerPerUnit = 1.75f;  ///< Degrees per second per speed unit in a drift.
    float yawSpeedPerUnit = 2.5f;                   ///< Drift yaw acceleration per speed unit.
    float rotationMaxRoadDeviationAngle = 60.0f;    ///< Degrees between heading and road that steering asks for.

    Ref<Transform> ghost;  ///< Child shown only for opponents.
    float ghostOpacity = 1.0f;
    Ref<CarEngine> engine;
    Ref<CarWheelSystem> wheelSystem;
    Ref<Transform> yaw;
    Ref<Transform> spin;
    Ref<Transform> pitchAndRoll;
    Ref<CarAudio> carAudio;
    Ref<CarDamage> carDamage;
    Ref<PlayerInfoBillboard> playerInfoBillboard;  ///< An opponent's name tag, made when the car starts.
    Ref<CarModel> model;                           ///< Set by Initialize once the visuals are there.
    Ref<GameObject> effectsGroupImpactGuardrail;   ///< Template of the guardrail impact effect.

    bool roadBoundsCollisionEnabled = true;  ///< May collide with the terrain beside the road; off after the finish.
    bool canNitro = true;                    ///< The tutorial HUD switches these.
    bool canBrake = true;
    bool isInsideCameraSight = true;
    float yawPercentage = 0.0f;  ///< Drift strength: drift angle over the surface's largest drift angle.
    glm::vec3 size{0.0f};        ///< The world box's size, measured when the car starts.

    /// Makes the driver of an opponent whose racer replays a recording; the ghost replay installs it. Without it
    /// such an opponent is driven by the AI.
    static std::function<ControlHandler*(Car&)> ghostDriverFactory;

    Car();
    Car(const Car& other);
    ~Car() override;

    /// Called once by the race flow right after the car object is created.
    void Initialize(const Racer& racer);

    // Pose.
    void Move(glm::vec3 position);
    void Rotate(glm::quat rotation);
    glm::vec3 physicsPosition() const { return _physicsPosition; }
    glm::quat physicsRotation() const { return _physicsRotation; }
    glm::vec3 GetStartLinePosition(bool intro) const;
    glm::vec3 startingLineOffset() const { return _startingLineOffset; }

    // Road tracking.
    void UpdateRoadChunkInfo();
    RoadChunk* lastRoadChunkVisited() const;
    const RoadSurfaceData* lastRoadSurfaceVisited() const { return _lastRoadSurfaceVisited.get(); }
    const std::shared_ptr<const RoadSurfaceData>& lastRoadSurfaceRecord() const { return _lastRoadSurfaceVisited; }
    bool canCollideWithTerrain() const { return _canCollideWithTerrain; }
    /// A copy: changing it does not move the car.
    RaceLocation raceLocation() const { return _raceLocation; }
    void SetRaceLocation(const RaceLocation& location) { _raceLocation.CopyValues(location); }
    /// The car's live location object, which keeps moving with the car (the results hold on to it).
    const RaceLocation& liveRaceLocation() const { return _raceLocation; }

    // Queries.
    const RacerProfile& profile() const { return _racer.profile; }
    const std::shared_ptr<RacePlayerInfo>& racePlayerInfo() const { return _racer.info; }
    CarStateMachine* stateMachine() const { return _stateMachine.get(); }
    ControlHandler* controlHandler() const;
    /// Hands the car to another driver (tools and tests; the race set-up picks the driver itself).
    void SetControlHandler(ControlHandler& driver);
    bool IsLocalPlayer() const;
    int GetPlayerNumber() const;
    /// The current state's type, or none before the state machine exists.
    bool HasState(CarStateType type) const;
    bool IsMovingOrSkidding() const;
    bool IsSkidding() const;
    bool IsStopped() const;
    bool IsFinishLineCrossed() const { return _isFinishLineCrossed; }
    int GetRacePosition() const;
    bool CanGhostByProximity() const;
    float GetNormalGrip() const { return _racer.profile.skills.normalGrip; }
    float GetSpecialGrip() const { return _racer.profile.skills.normalGrip * _racer.profile.skills.specialGrip; }
    float GetGripOnCurrentSurface() const;
    float GetSkidSpeedUnits(bool skidReduction) const;
    float GetRoadSurfaceGripBasedOnSpeed(bool skidReduction) const;
    /// Degrees of body roll at the car's full drift angle.
    float maxBodyworkRoll() const;
    bool IsPreparedForSkid() const { return _isPreparedForSkid; }
    void ConsumePreparedForSkid() { _isPreparedForSkid = false; }
    Bounds GetLocalCarBounds();
    Bounds GetCarBounds();
    void InitializeLocalYawBounds();
    std::string GetLayerName() const;
    static std::string LayerNameForPlayer(int playerNumber);
    int GetLayer() const;

    // Boost, collisions, damage and finish (CarCollisions.cpp).
    bool TryEnableBoostCoroutine(CarEngine::BoostType type);
    void EnableBoostEffects(bool enable, CarEngine::BoostType type);
    /// The HUD's flash over the exhausts as the player's nitro fires.
    void ShowBoostFlash();
    void EnablePrepareSkidEffects(bool enable);
    void SolveCollision(glm::vec3 colliderPosition, glm::vec3 colliderNormal, glm::vec3 collisionPoint,
                        bool preventFrontalCollisionBreakThrough, bool forceCrashCollision);
    void FatalDamage();
    void PlayCarDestroyedEffects();
    void CrossFinishLine();
    void EnableBrakeEffects(bool enable);
    void PlayBackfireExhaustEffect();
    Routine BrakeCoroutine();
    bool isBoostEffectsEnabled() const { return _isBoostEffectsEnabled; }
    /// What the car asks of its lamps: brake lights while a drift is armed or the engine brakes, boost trails while
    /// a boost other than the start's shows its effects. The light system reads these.
    bool brakeLightsRequested() const { return _brakeLightsRequested; }
    bool boostTrailsRequested() const { return _boostTrailsRequested; }
    bool isBoostClear() const { return _isBoostClear; }
    /// The effect operations of the motion states.
    void PlayJumpEffects();
    void PlayLandingEffects();
    void PlaySpinEffects();

    /// Collision outcome table: [angle class][speed class] -> 0 scrape, 1 spin, 2 crash.
    static int CollisionOutcome(int angleClass, int speedClass);
    static int AngleClass(float degrees);
    static int SpeedClass(float unitsPerSecond);

    void Start() override;
    void LateUpdate() override;
    void Update() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine BoostRoutine(CarEngine::BoostType type);
    void UpdateMaxSpeedTrick();
    void UpdateCameraSight();
    void CreateDriver();
    /// The racer's skin under `pitchAndRoll`, with the wheel geometry and template it brings.
    CarModel* CreateModel();
    /// An opponent's name tag over it, under the HUD's billboard container.
    void CreateBillboard();
    void PlayUpshiftEffect();
    void PlaySurfaceEffect(int which);
    /// The body that `Move` and `Rotate` hand the pose to: the object's first live one, kept between steps (each
    /// car moves through it at every step) and found again once it is gone or being destroyed.
    Rigidbody* Body();

    glm::vec3 _physicsPosition{0.0f};
    glm::quat _physicsRotation{0.0f, 0.0f, 0.0f, 0.0f};
    Ref<Rigidbody> _body;
    Racer _racer;
    Ref<RoadChunk> _lastRoadChunkVisited;
    std::shared_ptr<const RoadSurfaceData> _lastRoadSurfaceVisited;
    bool _canCollideWithTerrain = false;
    std::unique_ptr<CarStateMachine> _stateMachine;
    Ref<ControlHandler> _controlHandler;
    bool _isPreparedForSkid = false;
    float _preparedForSkidElapsed = 999.0f;  ///< Seconds since the last brake request.
    Bounds _localYawBounds;
    RaceLocation _raceLocation;
    glm::vec3 _startingLineOffset{0.0f};
    int _lastGear = 0;
    bool _isFinishLineCrossed = false;
    bool _isBoostEffectsEnabled = false;
    bool _brakeLightsRequested = false;
    bool _boostTrailsRequested = false;
    bool _isBoostClear = false;
    float _maxSpeedTrick = 0.0f;  ///< Units driven at top speed for the running MaxSpeed trick.
    int _boostShakeIdent = -1;
};

}  // namespace sv
