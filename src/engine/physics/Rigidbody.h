#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace sv {

/// How AddForce and AddExplosionForce apply their amount over the next physics step.
enum class ForceMode {
    Force,           ///< Newtons: changes velocity by force / mass * step.
    Acceleration,    ///< Units/s^2: changes velocity by amount * step, whatever the mass.
    Impulse,         ///< Newton-seconds: changes velocity by amount / mass.
    VelocityChange,  ///< Units/s: changes velocity by the amount.
};

enum class RigidbodyInterpolation {
    None,         ///< The transform shows the pose of the last physics step.
    Interpolate,  ///< Between steps the transform shows a blend of the last two step poses.
};

/// Makes its object and the colliders below it (down to the next Rigidbody) move as one body.
///
/// A kinematic body is moved by the game alone, through MovePosition/MoveRotation or by writing its transform.
/// Its contacts with static, kinematic and simulated colliders are reported; static and kinematic ones never push
/// it or are pushed. A simulated (non-kinematic) body falls with gravity, rests on colliders and reacts to forces.
class Rigidbody : public Component {
public:
    bool useGravity = true;
    float mass = 1.0f;          ///< Kilograms, > 0.
    float drag = 0.0f;          ///< Linear damping, fraction of velocity lost per second, 0..1.
    float angularDrag = 0.05f;  ///< Angular damping, fraction per second, 0..1.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    /// Moved by the game alone (true) or simulated (false, the default). Set through here, so that the physics world
    /// hears of it: a kinematic body at rest costs a step nothing until it is moved or changes its kind.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    /// Units per second. A kinematic body reports the velocity of its last kinematic move.
    glm::vec3 Velocity() const { return _state.velocity; }
    void SetVelocity(glm::vec3 velocity);
    /// Radians per second about each world axis.
    glm::vec3 AngularVelocity() const { return _state.angularVelocity; }
    void SetAngularVelocity(glm::vec3 velocity);

    /// The pose that physics steps and queries use: that of the last step, or the one the game wrote to the
    /// transform since. With interpolation the transform may show a blend in between.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Teleports: writes the transform at once and drops any pending move.
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);

    /// Requests a move to a world pose at the next physics step; the last request before the step wins. A write to
    /// the transform made after the request cancels it. A kinematic move sweeps the body's shapes from the old to
    /// the new pose, so contacts are reported however far it goes in one step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);
    bool HasPendingMove() const { return _state.pendingPosition || _state.pendingRotation; }

    /// Accumulates until the next physics step; ignored by kinematic bodies.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// A push away from `position` through the body's centre of mass, falling off linearly to nothing at `radius`
    /// (radius 0: no fall-off; beyond the radius: no push). `upwardsModifier` lowers the explosion's centre by
    /// that many units for the push direction only, so bodies are thrown upward more.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

private:
    friend class PhysicsWorld;

    /// Run-time state; a copy of the component starts without it.
    struct State {
        /// A requested move and the transform's pose version when it was requested.
        template <class T>
        struct Pending {
            T value;
            std::uint64_t atVersion;
        };
        std::optional<Pending<glm::vec3>> pendingPosition;
        std::optional<Pending<glm::quat>> pendingRotation;
        glm::vec3 velocity{0.0f};
        glm::vec3 angularVelocity{0.0f};
        std::optional<glm::vec3> setVelocity;
        std::optional<glm::vec3> setAngularVelocity;
        glm::vec3 velocityChange{0.0f};   ///< Units/s, to apply at the next step.
        glm::vec3 accelerationSum{0.0f};  ///< Units/s^2, to apply over the next step.
    };

    State _state;
    bool _isKinematic = false;
};

}  // namespace sv
