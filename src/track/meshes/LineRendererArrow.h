#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class LineRenderer;

/// An arrow drawn by a line renderer: a body of straights and curves rescaled to `sectionsLength`, then a head
/// whose width widens and closes to a point, with an optional outline line behind it. Builds only on request; in
/// the game the line keeps the points it was given.
class LineRendererArrow : public Component {
public:
    enum class Section : int {
        Straight = 0,
        CurveLeft45 = 10,
        CurveRight45 = 20,
        CurveLeft90 = 30,
        CurveRight90 = 40,
        CurveLeft135 = 50,
        CurveRight135 = 60,
        CurveLeft180 = 70,
        CurveRight180 = 80,
    };

    float sectionsLength = 5.0f;  ///< Units of the body.
    float arrowLength = 1.0f;     ///< Units of the head.
    float arrowWidthMultiplier = 2.0f;
    std::vector<Section> sections;
    bool centerInOrigin = true;
    Ref<LineRenderer> outlineRenderer;
    float outlineWidth = 0.1f;  ///< Units.
    inline static bool updateOnValidate = false;

    LineRenderer* GetLineRenderer();
    void UpdateLineRenderer();
    glm::vec3 GetLastDirection();
    void AddStraight();
    /// Degrees > 0 turn counter-clockwise seen from above.
    void AddCurve(float degrees);
    /// Narrows the line to `percent` of its width between two of its points.
    void AddTightness(int startPoint, int endPoint, float percent);

private:
    Ref<LineRenderer> _renderer;
};

}  // namespace sv
