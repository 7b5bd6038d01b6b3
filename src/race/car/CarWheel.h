#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class Transform;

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
};

}  // namespace sv
