#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class CarCamera;
class ParticleSystem;

/// Rain or snow that follows the view: after every frame it moves to the ground point at the centre of the view
/// and leads the camera's motion, so that the particles fall where the camera is about to look.
class EffectsWeather : public Component {
public:
    struct ParticlesWeather {
        Ref<ParticleSystem> particles;
        float heightOffset = 0.0f;  ///< Units above the ground point, below the emission box.
        bool moveByCameraSpeed = false;
        float maxMovementByCameraSpeed = 20.0f;  ///< Units the lead may reach along x and along z.
    };

    Ref<CarCamera> _camera;
    std::vector<ParticlesWeather> particlesWeather;

    void InitializeCamera();
    /// The lead along the camera's motion for one entry, capped on both sides along x and z.
    static glm::vec3 CameraLead(glm::vec3 scrollVector, float scrollSpeed, float maxMovement);
    /// A weather particle object by name ("Rain", "Snow") at the root of the active scene; nullptr for another
    /// name.
    static GameObject* Create(std::string_view name);

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace sv
