#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class Camera;
class Car;
class EffectsGroup;
struct Collision;

/// A solid wall along the road side. A car touching it is turned back along the road by its own collision
/// response, on the first contact and on every physics step of the contact.
class RoadColliderGuardrail : public Component {
public:
    /// The response for one car: escape across the road toward its middle, from the nearest edge.
    static void SolveCollision(Car& car, const Collision* collision);

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
};

/// A guardrail that stands for no model of its own; only its collider matters.
class RoadColliderGuardrailDummy : public RoadColliderGuardrail {};

/// A big obstacle that hands the hit to the car's collision response, once by default.
class RoadColliderObstacle : public Component {
public:
    bool justOneCollision = true;
    bool forceCrashCollision = false;

    bool DidCollide() const { return _didCollide; }
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool _didCollide = false;
};

/// A breakable prop: its intact model is swapped for the broken one, whose pieces fly off.
class RoadColliderDestructible : public Component {
public:
    Ref<Transform> idleTransform;
    Ref<Transform> destructionTransform;  ///< Its descendants carry bodies and sound sources.
    bool addExplosionForce = true;
    float explosionPower = 100.0f;       ///< Newtons at the contact point.
    float explosionRadius = 10.0f;       ///< Units.
    Ref<EffectsGroup> collisionEffects;  ///< Template, shown at the contact point.
    bool setCollisionEffectsParentToCar = false;
    bool isMoneyBox = false;  ///< Pays the local player a MoneyBox trick.

    /// Whether the main camera sees the transform's position.
    static bool TransformIsOnScreen(const Transform& t);

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
};

/// A prop with its own body, kinematic until a car knocks it away.
class RoadColliderDynamic : public Component {
public:
    bool addExplosionForce = true;
    float explosionPower = 100.0f;  ///< Newtons at 300 km/h and above; less at lower speeds.
    float explosionRadius = 10.0f;  ///< Units.
    Ref<EffectsGroup> collisionEffects;
    bool setCollisionEffectsParentToCar = false;

    static constexpr float kFullForceKmh = 300.0f;

    void OnCollisionEnter(const Collision& collision) override;

private:
    bool _didCollide = false;
};

/// The trigger of a ramp: asks the car's state for a jump.
class RoadColliderJump : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

/// A gate beside the road: the local player's car that drives through it fast earns a near miss, once per
/// enabling.
class RoadColliderPassingBy : public Component {
public:
    static constexpr float kMinSpeedUnits = 40.0f;

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool _used = false;
};

/// The finish line: a trigger that makes each car cross it, and sets the local player's finish view.
class RoadColliderFinish : public Component {
public:
    Ref<Camera> cameraTightVictoryLeft;
    Ref<Camera> cameraTightVictoryRight;
    std::vector<Ref<Camera>> cameraRandomLeft;
    std::vector<Ref<Camera>> cameraRandomRight;

    static constexpr float kTriggerShift = 5.0f;  ///< Units the trigger's centre moves back at start.
    static constexpr float kCloseFinishShare = 0.5f;

    /// The finish view for the local player's car: a tight camera of its side of the road for a close finish,
    /// else a random one of that side; a missing one falls back to that side's tight camera, then to the main
    /// camera.
    Camera* ChooseCamera(bool cameraOnLeft, bool closeFinish) const;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sv
