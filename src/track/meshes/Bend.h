#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

/// Bends the mesh of its object about a pivot when the object starts: each vertex turns about the chosen axis in
/// proportion to its distance from the pivot, `rotate` degrees at a distance equal to the mesh's larger size
/// across that axis. The shared mesh itself changes, for every object that draws it.
class Bend : public Component {
public:
    enum class BendAxis : int { X = 0, Y = 1, Z = 2 };

    float rotate = 90.0f;        ///< Degrees at the mesh's size from the pivot.
    float fromPosition = 0.5f;   ///< Kept with the settings; the bend does not read it.
    glm::vec3 localPivot{0.0f};  ///< Mesh space.
    BendAxis axis = BendAxis::X;

    void Rebuild();
    /// Marks the settings changed, so that the next start bends again.
    void SetDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }
    static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 eulerDegrees);

protected:
    void Start() override { Rebuild(); }

private:
    bool _dirty = true;
};

}  // namespace sv
