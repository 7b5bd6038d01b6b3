#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class BoxCollider;
class Car;
class MaterialOpacityGroup;
class MeshFilter;
class ParticleSystem;
class Transform;

/// The root of a car's appearance: wheel geometry, the opaque and the ghost bodywork, the blob shadow, the lights
/// and the exhaust points. In a race it sets itself up when it starts (driver, exhaust effects, car layer, static
/// batching), then plays the exhaust effects that the car asks for, shakes the bodywork while the engine revs on
/// the grid, switches between its opaque and ghost bodywork as the car fades, and reports the bodywork's bounds.
/// The garage disables it at once and only plays the bounce.
class CarModel : public Component {
public:
    // Wheel geometry, model space: origin on the ground, +z forward. An anchor is the outer face of a wheel at
    // axle height; the wheel extends `wheelWidth` inward from it.
    float maxBodyworkPitch = 1.5f;  ///< Degrees; carried for the template, nothing reads it.
    float maxBodyworkRoll = 8.0f;   ///< Degrees of body roll at full drift.
    float wheelRadius = 0.4f;
    float wheelWidth = 0.3f;
    float wheelZOffset = 0.0f;  ///< z midway between the axles.
    float wheelZSpacing = 4.5f;
    float wheelXSpacingFront = 3.0f;
    float wheelXSpacingRear = 3.0f;
    std::vector<float> wheelExtraAxlesZ;  ///< Axles beyond the front and rear pairs (a six-wheeler's middle one).
    glm::vec3 driverOffset{0.0f};         ///< Where the driver sits, model space.

    /// The car's light component; its object is switched with the ghost opacity.
    Ref<Component> lightSystem;
    Ref<BoxCollider> carCollider;
    Ref<Transform> bodyworkRoot;  ///< Shaken by jolting; its local position at set-up is its rest.
    Ref<Transform> opaqueBodywork;
    /// The opaque body's mesh: its lighter build keeps the outline and the painted texture of the full one.
    Ref<MeshFilter> opaqueBody;
    Ref<Transform> ghostBodywork;
    Ref<Transform> shadowRoot;
    Ref<Transform> exhaustsRoot;  ///< Its direct children are the exhaust points, forward axis out of the pipe.

    static constexpr float kJoltSeconds = 0.1f;
    static constexpr glm::vec3 kJoltStrength{0.02f, 0.05f, 0.02f};  ///< Units at the top of the rpm range.
    static constexpr float kJoltRpmThreshold = 0.5f;                ///< Share of the rpm range above which it shakes.

    CarModel() = default;
    CarModel(const CarModel& other);

    glm::vec3 GetFrontLeftWheelLocalPosition() const;
    glm::vec3 GetFrontRightWheelLocalPosition() const;
    glm::vec3 GetRearLeftWheelLocalPosition() const;
    glm::vec3 GetRearRightWheelLocalPosition() const;
    glm::vec3 GetFrontLeftWheelWorldPosition() const;
    glm::vec3 GetFrontRightWheelWorldPosition() const;
    glm::vec3 GetRearLeftWheelWorldPosition() const;
    glm::vec3 GetRearRightWheelWorldPosition() const;

    int GetExhaustsCount() const { return int(_exhausts.size()); }
    /// The index must be below GetExhaustsCount.
    Transform& GetExhaust(int index) const;

    void PlayExhaustSpitFlameParticles();
    void PlayExhaustBoostParticles();
    void StopExhaustBoostParticles();
    void PlayExhaustEngineStartParticles();
    void EnableBodyworkJolting(bool enable) { _enableBodyworkJolting = enable; }
    bool IsBodyworkJoltingEnabled() const { return _enableBodyworkJolting; }

    /// World bounds of the renderers of the bodywork in use; all zero when there are none.
    Bounds GetBodyworkBounds() const;
    /// At 1 or more the opaque bodywork, between 0 and 1 the ghost one faded to `opacity`, at 0 or less nothing.
    void SetGhostOpacity(float opacity);
    void PopulateOpacityGroups();
    void PopulateExhausts();
    void PlayGarageAnimation(float distance, float duration);
    void StopGarageAnimation();

    const std::vector<Ref<MaterialOpacityGroup>>& OpacityGroups() const { return _opacityGroups; }
    const std::vector<Ref<ParticleSystem>>& BoostParticles() const { return _exhaustBoostParticles; }
    const std::vector<Ref<ParticleSystem>>& IdleParticles() const { return _exhaustIdleParticles; }
    /// The running bodywork shake, or an inactive handle.
    const Tween& JoltTween() const { return _bodyworkJoltingTweener; }
    Car* OwningCar() const;

    void Start() override;
    void Update() override;

private:
    Routine IdleExhaustSequence();
    float RpmFraction() const;

    std::vector<Ref<ParticleSystem>> _exhaustBoostParticles;
    std::vector<Ref<ParticleSystem>> _exhaustIdleParticles;
    /// Per exhaust point, the copies of the one-shot flames, made on first use and played again after.
    std::vector<Ref<ParticleSystem>> _exhaustSpitFlames;
    std::vector<Ref<ParticleSystem>> _exhaustBoostFlames;
    glm::vec3 _bodyworkInitialLocalPosition{0.0f};
    bool _enableBodyworkJolting = false;
    Tween _bodyworkJoltingTweener;
    Tween _garageAnimationTweener;
    std::vector<Ref<Transform>> _exhausts;
    std::vector<Ref<MaterialOpacityGroup>> _opacityGroups;
    Ref<Car> _car;
    /// The opacity the parts were last set to, until something else sets them: an opponent's is handed over every
    /// frame, mostly unchanged, and setting it again would look at every part.
    std::optional<float> _shownGhostOpacity;
};

}  // namespace sv
