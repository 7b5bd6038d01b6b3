#pragma once

namespace sv {

class GameObject;
class Transform;

/// Builds a car object as the car template holds it: the root with its car, engine, damage, wheels and sound
/// components and a box collider on a kinematic body, and the chain yaw -> spin -> pitchAndRoll with the ghost
/// child. Used when the race scene has no car template of its own.
GameObject& BuildCarObject(Transform* parent = nullptr);

}  // namespace sv
