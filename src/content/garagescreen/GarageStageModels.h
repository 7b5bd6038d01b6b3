#pragma once

#include <string>

#include <glm/glm.hpp>

namespace sv {

class GameObject;
class Transform;

// The visual library's side of the garage stage, kept apart from the design catalogue's headers.

/// The livery ident for the car at `carIndex` of the catalogue and its skin at `skinIndex`.
std::string StageLook(int carIndex, int skinIndex);
/// The wheel style ident for a wheel index.
std::string StageWheelStyle(int index);
/// The car model of a livery with four (or six) wheels of a style; nullptr for an unknown livery.
GameObject* BuildStageCar(const std::string& look, const std::string& wheelStyle, Transform* parent);
/// The front right wheel's anchor in the model's space.
glm::vec3 StageFrontRightWheel(GameObject& model);

}  // namespace sv
