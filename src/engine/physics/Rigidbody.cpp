/*
 * Holds one body's settings and requests between physics steps and leaves the simulation to
 * PhysicsWorld, a friend with access to _state. Setters and force calls write into _state, while
 * the component callbacks add the body to the world or remove it. PhysicsModule::Active() may be
 * null: registering and waking are then skipped, and poses come from the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {
constexpr float kMinimumMass = 1e-4f;  ///< Kilograms; what a zero or negative mass is taken as.
}

// _state is absent from the list, so a copy has zero velocity, no pending move and no summed
// forces. A new setting must be added here by hand, or copies lose it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      useGravity(other.useGravity),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      interpolation(other.interpolation),
      _isKinematic(other._isKinematic) {}

// OnDisable and OnDestroy ask for removal too, so RemoveBody must cope with a body that has
// already left the world.
Rigidbody::~Rigidbody() {
    if (auto* m = PhysicsModule::Active()) m->World().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (auto* m = PhysicsModule::Active()) m->World().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* m = PhysicsModule::Active()) m->World().RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (auto* m = PhysicsModule::Active()) m->World().RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    if (auto* m = PhysicsModule::Active()) m->World().WakeBody(*this);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (_isKinematic) return;
    // The optional marks an explicit set, even one to zero; the second write lets Velocity()
    // return the new value before a step runs.
    _state.setVelocity = velocity;
    _state.velocity = velocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (_isKinematic) return;
    _state.setAngularVelocity = velocity;
    _state.angularVelocity = velocity;
}

glm::vec3 Rigidbody::Position() const {
    auto* module = PhysicsModule::Active();
    return module ? module->World().BodyPose(*this).position : transform().Position();
}

glm::quat Rigidbody::Rotation() const {
    auto* module = PhysicsModule::Active();
    return module ? module->World().BodyPose(*this).rotation : transform().Rotation();
}

void Rigidbody::SetPosition(glm::vec3 position) {
    _state.pendingPosition.reset();
    _state.pendingRotation.reset();
    transform().SetPosition(position);
}

void Rigidbody::SetRotation(glm::quat rotation) {
    _state.pendingPosition.reset();
    _state.pendingRotation.reset();
    transform().SetRotation(rotation);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    _state.pendingPosition = State::Pending<glm::vec3>{position, transform().PoseVersion()};
    if (auto* m = PhysicsModule::Active()) m->World().WakeBody(*this);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    _state.pendingRotation = State::Pending<glm::quat>{rotation, transform().PoseVersion()};
    if (auto* m = PhysicsModule::Active()) m->World().WakeBody(*this);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (_isKinematic) return;
    float m = std::max(mass, kMinimumMass);
    // Accelerations still need scaling by the step length and velocity changes do not, hence two
    // sums. With mass 2, a Force of 10 adds 5 to accelerationSum.
    switch (mode) {
        case ForceMode::Force: _state.accelerationSum += force / m; break;
        case ForceMode::Acceleration: _state.accelerationSum += force; break;
        case ForceMode::Impulse: _state.velocityChange += force / m; break;
        case ForceMode::VelocityChange: _state.velocityChange += force; break;
    }
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_isKinematic) return;
    auto* module = PhysicsModule::Active();
    glm::vec3 center = module ? module->World().CenterOfMass(*this) : transform().Position();
    float distance = glm::length(center - position);
    if (radius > 0.0f && distance > radius) return;
    // Fall-off uses the real distance, not the lowered centre: radius 10 and distance 4 leave 0.6
    // of the force. A negative radius acts like 0.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = center - from;
    float length = glm::length(direction);
    // A body at the very centre is thrown straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * force * falloff, mode);
}

}  // namespace sv
