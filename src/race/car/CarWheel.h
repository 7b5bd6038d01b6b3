#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class AudioClip;
class Car;
class EffectsGroup;
class GameObject;
class MaterialOpacityGroup;
class RoadSkidmarks;
class RoadSurfaceData;
class Transform;

/// A wheel's instances of one surface's effect groups; each may be absent.
struct CarWheelSurfaceEffects {
    int surfaceType = 0;
    Ref<EffectsGroup> skidEffects;
    Ref<EffectsGroup> skidStartEffects;
    Ref<EffectsGroup> moveEffects;
};

/// A wheel's strip of marks on one surface.
struct CarWheelSurfaceSkidmarks {
    std::shared_ptr<const RoadSurfaceData> surfaceData;
    Ref<RoadSkidmarks> skidmarks;
    int lastIndex = -1;                          ///< The trail's last mark; -1 starts a new run.
    float lastDistanceDrivenInUnits = -1000.0f;  ///< The car's distance driven at the last mark.
};

/// One visible wheel: it turns for steering (front wheels), spins with the distance driven, shows as a ghost, and
/// fans out the car's surface effects and skidmarks.
class CarWheel : public Component {
public:
    Ref<Transform> opaqueRoot;
    Ref<Transform> opaqueSpinning;
    Ref<Transform> ghostRoot;
    Ref<Transform> ghostSpinning;
    bool isLeftWheel = false;
    bool isFrontWheel = false;
    bool enableEffects = true;
    bool enableSkidmarks = true;

    static constexpr float kGripLossSpinDegreesPerSecond = 1500.0f;

    void Initialize(float wheelRadius, float wheelWidth);
    void SetSteerDegrees(float degrees);
    /// Spins by the distance (units); with grip loss the wheel spins faster than the road (a wheel-spin start).
    void AddSpinRotation(float distanceCoveredInUnits, bool useGripLoss);
    void SetGhostOpacity(float opacity);
    /// (0, -radius, 0): where the wheel meets the road.
    glm::vec3 GetEffectsLocalPosition() const { return {0.0f, -_wheelRadius, 0.0f}; }
    glm::vec3 GetEffectsWorldPosition() const;

    /// A strip left without marks for this many units of driving is hidden.
    static constexpr float kSkidmarkVisibleUnits = 100.0f;

    void PlaySkidEffects();
    void StopSkidEffects();
    void PlaySkidStartEffects();
    void StopSkidStartEffects();
    void PlayMoveEffects();
    void StopMoveEffects();
    void PlayPuddleEffects(GameObject* effectsTemplate);
    void StopPuddleEffects();
    bool IsPuddleEffectsPlaying() const;
    void AddSkidMark(float intensity);
    void ResetSkidmarkIndex();
    /// The effect instances of the current surface, made on first need; none without a surface.
    CarWheelSurfaceEffects* GetOrCreateEffects();
    /// Follows the car onto a new surface, and hides strips left behind.
    void UpdateEffects();

    void Update() override;

    /// The car above the wheel, or nullptr without one (a wheel in the garage).
    Car* OwnerCar() const;

    float wheelRadius() const { return _wheelRadius; }
    float wheelWidth() const { return _wheelWidth; }
    float wheelLength() const { return _wheelLength; }
    float spinDegrees() const { return _spinDegrees; }
    bool initialized() const { return _initialized; }

private:
    float _wheelRadius = 1.0f;
    float _wheelWidth = 1.0f;
    float _wheelLength = 1.0f;  ///< Circumference, units.
    float _spinDegrees = 0.0f;
    bool _initialized = false;
    Ref<MaterialOpacityGroup> _ghostOpacityGroup;  ///< Fades the see-through wheel with the ghost body.
    std::optional<float> _shownGhostOpacity;       ///< As last set, until Initialize sets the roots again.
    mutable Ref<Car> _car;                         ///< The car OwnerCar last found.
    std::map<int, CarWheelSurfaceEffects> _surfaceEffects;
    std::map<int, CarWheelSurfaceSkidmarks> _skidmarks;
    int _lastSkidmark = -1;  ///< Surface type of the strip marks go to; -1 for none.
    Ref<EffectsGroup> _puddleEffects;
    std::shared_ptr<const RoadSurfaceData> _lastSurfaceData;
    bool _dirtyEffects = true;
};

}  // namespace sv
