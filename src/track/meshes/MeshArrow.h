#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class MeshFilter;

/// A straight ribbon arrow: `sectionsPoints` pairs of points along its body, a wider head base and a pointed tip,
/// optionally narrowed along stretches of its body, with an outline mesh a little larger. Builds only on request.
class MeshArrow : public Component {
public:
    enum class TightnessType : int { None = 0, Both = 1, Left = 2, Right = 3 };

    struct Tightness {
        TightnessType tightnessType = TightnessType::None;
        int tightnessStartPoint = 0;
        int tightnessEndPoint = 0;
        float tightnessPercent = 1.0f;  ///< Factor on the narrowed points' x.
    };

    int sectionsPoints = 4;
    float sectionsWidth = 1.0f;   ///< Units.
    float sectionsLength = 5.0f;  ///< Units.
    float arrowLength = 1.0f;
    float arrowWidthMultiplier = 2.0f;
    std::vector<Tightness> tightnesses;
    Ref<MeshFilter> outlineMeshFilter;
    float outlineWidth = 0.1f;

    void UpdateMesh();
};

}  // namespace sv
