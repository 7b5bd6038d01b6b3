#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class BoxCollider;
class Camera;
class Car;
class CarGhostQuad;
class MeshRenderer;
class RenderTexture;

/// Whether two box colliders overlap at their objects' current poses (scale included).
bool BoxCollidersOverlap(const BoxCollider& a, const BoxCollider& b);

/// Applies a car's ghost opacity to its model and wheels every frame, and lowers that opacity while the car, in
/// view and in a state that allows it, overlaps another car. The local player's car is left alone.
class CarGhostOpacityUpdater : public Component {
public:
    static constexpr float kOverlapOpacity = 0.3f;
    static constexpr float kFadePerSecond = 3.0f;
    static constexpr int kStartFramesPerPlayer = 3;  ///< Counted frames before the tests begin, per player number.

    Ref<Car> car;

    /// The tests begin once the count exceeds three frames per player number, so cars start one by one.
    static bool IsTestingAfter(int countedFrames, int playerNumber) {
        return countedFrames > kStartFramesPerPlayer * playerNumber;
    }
    static float NextOpacity(float current, bool overlapping, float dt);
    int countedFrames() const { return _elapsedUpdatesToGhost; }

    void Update() override;

private:
    int _elapsedUpdatesToGhost = 0;
};

/// Draws a ghost car through its own camera into a texture shown on a quad that fills the view at the car's
/// depth, so that the whole car fades as one picture, the more the nearer it comes to other cars.
class CarGhostQuadRenderer : public Component {
public:
    static constexpr int kTextureSize = 512;
    static constexpr float kNearDistance = 5.0f;  ///< Units between cars where the fade is strongest.
    static constexpr float kFarDistance = 10.0f;
    static constexpr float kMaxOpacity = 0.8f;
    static constexpr float kNearPlayerOpacity = 0.2f;
    static constexpr float kNearOpponentOpacity = 0.5f;

    Ref<CarGhostQuad> quad;

    struct Neighbour {
        float distance = 0.0f;
        bool isLocalPlayer = false;
    };
    /// The quad's opacity for the distances to the other cars of the race; 1 when there are none.
    static float QuadOpacity(std::span<const Neighbour> others);

    void UpdateResources();
    const std::shared_ptr<RenderTexture>& Texture() const { return _texture; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Ref<Camera> _targetCamera;
    Ref<Camera> _cam;
    Ref<Car> _car;
    std::shared_ptr<RenderTexture> _texture;
};

/// The quad of a ghost car: switches its renderer on while the quad is seen by some camera.
class CarGhostQuad : public Component {
public:
    Ref<CarGhostQuadRenderer> ghost;
    MeshRenderer* meshRenderer() const { return _meshRenderer.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<MeshRenderer> _meshRenderer;
    bool _wasVisible = false;
};

}  // namespace sv
