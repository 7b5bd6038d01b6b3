#pragma once

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"

namespace sv {

class Camera;

/// Where a camera looks from, for the frame being drawn. Renderers that face the camera (particles, trails,
/// lines) build their meshes from it.
struct CameraView {
    const Camera* camera = nullptr;
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    FrustumPlanes frustum{};
    bool orthographic = false;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    /// Where `world` lies in the viewport this view was made for (0..1, origin bottom left), with z its distance
    /// ahead in world units: as the camera placed it when the view was made, though it has moved since.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
};

}  // namespace sv
