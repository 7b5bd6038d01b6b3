#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

/// The drift distance of the local car's current skid, shown through the HUD's trick label. The road holds it;
/// the car's skid state drives it.
class SkidMeter : public Component {
public:
    void EnableMeter(bool enable);
    void StartNew() { _units = 0.0f; }
    /// Adds game units to the drift and shows the floor of the total in the player's distance unit.
    void UpdateWithUnits(float units);
    float units() const { return _units; }

private:
    float _units = 0.0f;
};

/// The horizontal length of the local car's current jump, shown through the HUD's trick label.
class JumpMeter : public Component {
public:
    void EnableMeter(bool enable);
    void SetStartPoint(glm::vec3 point) { _startPoint = Stored(point); }
    /// Stores the current point and shows the floor of the distance in the player's distance unit.
    void SetEndPoint(glm::vec3 point);
    /// Game units over x and z between the take-off and the current point.
    float GetUnits() const;

private:
    /// A point as kept: (x, z, 0) relative to the meter; only differences of two are ever used.
    glm::vec3 Stored(glm::vec3 point) const;

    glm::vec3 _startPoint{0.0f};
    glm::vec3 _endPoint{0.0f};
};

}  // namespace sv
