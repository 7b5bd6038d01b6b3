#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "visuals/VSMLight.h"

namespace sv {

class Camera;
class RenderTexture;
class Shader;

/// The light-space depth experiment, on a camera object: the camera looks at a target's bounds from the light's
/// direction, orthographic, and draws every surface's depth into a texture; after each render the light's matrix,
/// the texture and a bias are set as global shader values ("GIShadowMatrix", "GIShadowTex", "GIShadowBias").
class TestGILight : public Component {
public:
    static constexpr int kMinTextureSide = 16;
    static constexpr float kSizeMargin = 0.1f;  ///< Units added to the orthographic size.
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarFactor = 1.5f;  ///< Of the light distance.
    static constexpr float kDepth = -1000.0f;  ///< Renders before every other camera.

    float lightDistance = 100.0f;  ///< Units the camera stands back from the target's centre.
    TextureSize rtDepthSize = TextureSize::SIZE_1024;
    float shadowBias = 0.0f;
    Ref<Transform> targetTransform;

    bool IsValid() const { return _valid; }
    const std::shared_ptr<RenderTexture>& depthTexture() const { return _texture; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void AfterRender(Camera& camera);

    Ref<Camera> _camera;
    std::shared_ptr<Shader> _shader;
    std::shared_ptr<RenderTexture> _texture;
    bool _valid = false;
};

/// The accumulation experiment's settings. Its set-up runs only when its settings are edited, never while the game
/// runs, so in a running game it stays inactive.
class TestGICamera : public Component {
public:
    TextureSize rtSize = TextureSize::SIZE_1024;
    Ref<TestGILight> giLight;
};

/// Settings of a terrain-conversion measurement; no behaviour.
class TestMeshToTerrainPerformance : public Component {
public:
    std::vector<int> resolutions;  ///< FastMeshToTerrain::MeshResolution values.
    std::vector<int> meshCounts;   ///< FastMeshToTerrain::MeshCount values.
};

}  // namespace sv
