#pragma once

#include <optional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "race/car/CarWheel.h"

namespace sv {

class AudioClip;
class Car;
class GameObject;
class Transform;

/// The car's visible wheels: built once from the wheel set, the front pair turned for steering, all spun with the
/// distance driven, and the car's requests (surface effects, skidmarks, ghost look) handed to each wheel. Without
/// wheels, or without a car (the garage), it does nothing where it would use them.
class CarWheelSystem : public Component {
public:
    static constexpr float kMaxSteerDegrees = 35.0f;
    static constexpr float kSteerRate = 360.0f;       ///< Degrees per second.
    static constexpr float kDriftSteerRate = 120.0f;  ///< Degrees per second while a drift counter-steers.

    /// Where the wheels of a model stand and how big they are, in the car's pitchAndRoll space.
    struct WheelGeometry {
        float radius = 0.42f;
        float width = 0.5f;
        float xSpacingFront = 2.7f;
        float xSpacingRear = 2.7f;
        float zSpacing = 4.5f;  ///< Wheelbase.
        float zOffset = 0.0f;
        /// z of further axles (a six-wheeler's middle pair), in the same space; their wheels roll and do not steer.
        std::vector<float> extraAxlesZ;
    };

    Ref<Transform> root;  ///< Parent of the built wheels.
    bool blockWheelsSpin = false;
    bool blockWheelsDirection = false;
    Ref<CarWheel> frontLeftWheel;
    Ref<CarWheel> frontRightWheel;
    Ref<CarWheel> rearLeftWheel;
    Ref<CarWheel> rearRightWheel;
    /// Template of one wheel; plain wheel objects are made without one.
    Ref<GameObject> wheelTemplate;
    WheelGeometry geometry;

    /// Builds the four wheels once (the car calls it for opponents before it switches the system off).
    void EnsureWheels();
    void InstantiateWheels(const WheelGeometry& wheelGeometry);
    void SetSteer(int steer);
    void SetSteerDegrees(float degrees);
    void AddSpinRotation(float distanceCoveredInUnits, bool useGripLoss);
    void PlaySkidEffects();
    void StopSkidEffects();
    void PlaySkidStartEffects();
    void StopSkidStartEffects();
    void PlayMoveEffects();
    void StopMoveEffects();
    /// The race start's wheel spin: skid effects for a second of game time.
    void PlayAccelerationEffects();
    /// Every wheel starts the puddle's effect; the car's sound plays the puddle's clip.
    void PlayPuddleEffects(GameObject* effectsTemplate, const std::shared_ptr<AudioClip>& clip);
    void StopPuddleEffects();
    void AddSkidMark(float intensity);
    void ResetSkidmarkIndex();
    void SetGhostOpacity(float opacity);
    glm::vec3 GetFrontWheelsWorldPosition() const;
    std::vector<CarWheel*> GetAllWheels() const;
    /// The box around every wheel, or none without wheels.
    std::optional<Bounds> WorldBounds() const;
    float wheelYawDegrees() const { return _wheelYawDegrees; }
    bool IsInitialized() const { return _isInitialized; }

    void Start() override;
    void Update() override;

private:
    /// The steer request of this frame: -1 left, 0 straight, +1 right.
    int SteerFromDriver(const Car& car) const;
    Routine AccelerationEffects();
    template <class F>
    void ForEachWheel(F f) const;

    std::vector<Ref<CarWheel>> _frontWheels;
    std::vector<Ref<CarWheel>> _rearWheels;
    std::vector<Ref<CarWheel>> _extraWheels;
    std::vector<Ref<CarWheel>> _allWheels;
    float _wheelYawDegrees = 0.0f;
    bool _isInitialized = false;
};

}  // namespace sv
