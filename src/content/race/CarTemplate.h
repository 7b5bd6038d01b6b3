#pragma once

#include <glm/glm.hpp>

namespace sv {

class Car;
class GameObject;
class Transform;

/// The race's car template: the car's own object chain with a painted body box and four dark wheels. The race
/// controller clones it once per racer; `PaintCar` then gives each clone its racer's colour.
GameObject& BuildCarTemplate(Transform& parent);

/// The body colour of a racer by player number, from 1.
glm::vec4 RacerColour(int playerNumber);

/// Paints the body of a car built from the template.
void PaintCar(Car& car, glm::vec4 colour);

}  // namespace sv
