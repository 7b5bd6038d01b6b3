#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace sv {

class GameObject;
class Cubemap;
class Material;
class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Lighting and atmosphere of a scene; the renderer follows the active scene's.
struct RenderSettings {
    glm::vec4 ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.7f, 0.78f, 0.9f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 100.0f;  ///< Units from the camera (linear fog).
    float fogEnd = 900.0f;
    glm::vec4 skyTopColor{0.25f, 0.48f, 0.85f, 1.0f};
    glm::vec4 skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 skyGroundColor{0.35f, 0.33f, 0.3f, 1.0f};
    std::shared_ptr<Material> skybox;  ///< Replaces the gradient sky when set.
    Ref<Light> sun;
    float reflectionIntensity = 1.0f;
    std::shared_ptr<Cubemap> customReflection;  ///< Sky reflections; nullptr reflects the gradient sky.
    /// Point lights that can shine in the scene at any moment of its life, 0..2, fixed as it is built: the lit shaders
    /// shade the fewer of these and the quality's, so that a scene in which none can shine draws without their code.
    int pointLights = 2;
};

enum class LoadSceneMode { Single, Additive };

/// A loaded (or loading) scene. Listed from the moment it is requested; `isLoaded` turns true once built.
struct Scene {
    int handle = 0;
    std::string name;
    bool isLoaded = false;
    RenderSettings renderSettings;
    std::vector<GameObject*> roots;  ///< Non-owning, in order; the engine's object store owns the objects.

    bool IsValid() const { return handle != 0; }
};

}  // namespace sv
