#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace sv {

class Light;
class MeshRenderer;

/// Publishes the matrix that flattens the world onto the ground along the light on its object, and the colour of
/// the flattened copies that `MatrixShadowCaster`s draw as their shadows.
class MatrixShadowLight : public Component {
public:
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Rebuild();
    /// The projection of world points onto the plane, along a directional light or away from a point light.
    void CalculateShadowMatrix(const Light& light, glm::vec3 planePoint, glm::vec3 planeNormal);
    const glm::mat4& ShadowMatrix() const { return _shadowMatrix; }

protected:
    void Start() override { Rebuild(); }

private:
    glm::mat4 _shadowMatrix{0.0f};
};

/// Adds a flattened copy of its mesh drawn with the matrix shadow material: the object's shadow on the ground.
class MatrixShadowCaster : public Component {
public:
    void BuildShadow();

protected:
    void Start() override { BuildShadow(); }
};

/// A ready-made flat shadow mesh under an object, tinted per renderer; in floor mode it stays on the ground,
/// turns only with its parent's heading and fades as the parent rises.
class PlanarMeshShadow : public Component {
public:
    enum class ExtentsType : int { Normal = 0, Centroid = 1 };

    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    bool isFloorShadow = false;
    float floorFalloffHeight = 2.0f;  ///< Units.

    void UpdatePropBlock(glm::vec4 tint);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<MeshRenderer> _meshRenderer;
    glm::vec3 _localPosition{0.0f};
    MaterialPropertyBlock _propBlock;
};

/// A shadow quad that stays on the ground under its parent and fades as the parent rises. A parent that moves only
/// itself (a pick-up) stops its ticking and calls Follow after each move, so that the shadows of a long track's
/// pick-ups cost nothing while they stand still.
class FloorShadow : public Component {
public:
    float floorFalloffHeight = 2.0f;  ///< Units.
    Ref<MeshRenderer> meshRenderer;

    void UpdatePropBlock(glm::vec4 tint);
    /// Puts the shadow back on the ground under its parent, turned to its heading, and fades it by the parent's rise.
    void Follow();
    /// Whether it draws through a static batch, which keeps the quad where and as the batch was built and reads
    /// neither its pose nor its tint afterwards: following its parent then changes nothing on screen.
    bool DrawsFromBatch() const;

protected:
    void Awake() override;
    void Update() override;

private:
    MaterialPropertyBlock _propBlock;
    glm::vec3 _localPosition{0.0f};
};

/// The settings of the tool that bakes flat shadow meshes while scenes are made.
struct PlanarShadow {
    enum class Shape : int { Rectangle = 0, Circle = 1 };
    Shape shape = Shape::Rectangle;
    int circleSegments = 10;
    float circleRadius = 1.0f;
    glm::vec2 rectangleSize{1.0f};
    int rectangleCornerVertices = 1;
    float rectangleCornerRadius = 0.0f;
    float opacity = 1.0f;
    float fadeExtents = 0.5f;
    bool saveMesh = true;
    bool saveNameDefault = true;
};

}  // namespace sv
