#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class CanvasGroup;
class CarCamera;
class PlayerInfoRacePosition;
class RoadSection;
class Transform;

/// The warning sign of an upcoming section, a 3D object that floats ahead of the local car in the camera's view,
/// turned to the road's direction at the end of the car's chunk. The road decides when a sign is due.
class HUDRoadSignal : public Component {
public:
    Ref<Transform> container;  ///< Parent of the shown sign.

    int lastSectionShown() const { return _lastSectionShown; }
    void ShowSignal(const RoadSection& section);
    void HideSignal();
    bool IsShowingSignal() const;

    /// Local Euler rotation given to the shown sign every frame (tilted back), degrees.
    glm::vec3 rotation{50.0f, 0.0f, 0.0f};
    /// y: height along the car's up axis; z: distance along the camera's forward axis (units).
    glm::vec3 offsetFromCar{0.0f, 4.0f, 10.0f};

    void Start() override;
    void Update() override;

private:
    int _lastSectionShown = -1;
    Ref<Car> _localCar;
    Ref<Transform> _lastTransform;
};

/// On a part of a sign: adds its grandparent's roll to its own yaw, once, so that the part stays upright.
class HUDRoadSignalLockRotation : public Component {
public:
    void Start() override;
};

/// A screen-edge marker for the opponent directly behind the player: on a rectangle inset from the screen border,
/// in the direction of that car, with the car's position badge; it fades with the distance between the cars.
class HUDOutOfCameraMarker : public Component {
public:
    static constexpr float kMarginShare = 0.15f;  ///< Of the screen height, inset from each edge.
    static constexpr float kFadeRate = 4.0f;      ///< Alpha per second.

    Ref<Transform> markerParent;  ///< Turned toward the car.
    Ref<Transform> root;          ///< Active while visible.
    Ref<CanvasGroup> canvasGroup;
    Ref<PlayerInfoRacePosition> racePosition;
    Ref<Car> car;  ///< The opponent, set by the container.

    /// The marker's screen point and turn (degrees) for a car projected to `screen` (z < 0: behind the camera)
    /// on a screen of `size` pixels.
    static glm::vec3 EdgePoint(glm::vec3 screen, glm::vec2 size);
    /// The marker's strength at `distance` units: full at 10, gone at 1 and at 30.
    static float TargetAlpha(float distance);

    void Start() override;
    void LateUpdate() override;

private:
    Ref<CarCamera> _carCamera;
};

/// Creates one marker per opponent of the race.
class HUDOutOfCameraMarkersContainer : public Component {
public:
    Ref<HUDOutOfCameraMarker> markerTemplate;

    void Start() override;
};

}  // namespace sv
