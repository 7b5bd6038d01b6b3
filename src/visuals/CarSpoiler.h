#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class AudioSourceLoop;
class Car;
class LineRenderer;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Texture2D;
class TrailRenderer;

/// A spoiler that rises into place: on the local player's car when the race starts, in the garage every time a car
/// has been shown. Opponents show theirs already raised once the race is on.
class CarSpoiler : public Component {
public:
    Ref<Transform> opaqueTransform;  ///< The moving part, at its folded pose.
    Ref<Transform> ghostTransform;   ///< Where it goes when raised.
    Ref<Transform> _fakeOpaqueTransform;
    float delay = 0.0f;     ///< Seconds from the trigger to the start of the motion.
    float duration = 0.0f;  ///< Seconds of the motion.
    Ref<AudioSourceLoop> audioSourceLoop;

    static constexpr float kSoundLead = 0.25f;  ///< Seconds the motor sound starts before the motion.

    void Initialize();
    void OnGameStart();
    void OnGarageCarLoadFinish();
    bool IsInitialized() const { return _initialized; }

protected:
    void Start() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Deploy();
    void EnableSound(bool enable);
    Ref<Car> _car;
    bool _initialized = false;
};

/// Builds a number plate from a placeholder: an opaque plate in the opaque bodywork and a fading one in the ghost
/// bodywork, the source mesh stretched to `size`, folded by `bend` and showing the texture that fits its shape.
class CarPlate : public Component {
public:
    std::shared_ptr<Mesh> sourceMesh;
    std::shared_ptr<Material> opaqueMaterial;
    std::shared_ptr<Material> ghostMaterial;
    std::shared_ptr<Texture2D> textureShort;
    std::shared_ptr<Texture2D> textureLong;
    glm::vec3 size{0.8f, 0.4f, 0.025f};  ///< Units: width, height, depth.
    float bend = 0.0f;                   ///< Degrees each half folds toward +z.

    void CreatePlates();
    /// Fills the filter with the plate mesh and gives the renderer's material the chosen texture.
    void CreateMesh(MeshFilter& filter, MeshRenderer& renderer) const;
    /// The texture whose width-to-height ratio (in whole numbers) is nearer the plate's; the long one on a tie.
    std::shared_ptr<Texture2D> ChooseTexture() const;

protected:
    void Awake() override;
};

/// Glow quads that stay flat on the ground under the car and fade as it rises.
class CarFloorLight : public Component {
public:
    std::vector<Ref<MeshRenderer>> meshRenderers;
    static constexpr float kGroundHeight = 0.02f;
    static constexpr float kFadeHeight = 3.0f;  ///< Units above the ground at which the glow is gone.

protected:
    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 _localPosition{0.0f};
};

/// Short speed streaks around the local player's car while it moves.
class CarSpeedTrailRenderer : public Component {
public:
    Ref<TrailRenderer> streakTemplate;
    int numTrailRenderersPerSecond = 5;
    float radiusX = 2.0f;  ///< Units of half the spawn box's width.
    float radiusY = 1.0f;
    float radiusZ = 2.0f;
    static constexpr float kDetachedSeconds = 0.4f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Spawn();
    /// A hidden streak from an earlier flight, or else a new copy of the template, under `car`.
    TrailRenderer& TakeStreak(const TrailRenderer& original, Transform& car);
    Routine Release(Ref<TrailRenderer> trail, float delay);
    Ref<Car> _car;
    std::vector<Ref<TrailRenderer>> _streaks;      ///< Every copy made, flying or hidden.
    std::vector<Ref<TrailRenderer>> _idleStreaks;  ///< Hidden under this object until the next streak.
};

/// Turns the sky reflections of the local car as it drives: three global reflection rotations grow with the
/// distance travelled.
class CarCubeMapRotation : public Component {
public:
    float speedYZ = 2.0f;  ///< Degrees per unit of distance.
    float speedX = 0.5f;

    static glm::mat4 GetRotationMatrix(glm::quat rotation, glm::vec3 euler);
    static void SetCubeMapReflMatrices(const glm::mat4& yz, const glm::mat4& x, const glm::mat4& invX);
    float AccumulatedMovement() const { return _accumMovement; }

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 _previousPosition{0.0f};
    float _accumMovement = 0.0f;
};

}  // namespace sv
