#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace sv {

class Material;
class Texture2D;

/// A field of faint, randomly placed triangles that fade in and out, each living a few seconds; only the
/// simulation: AnimatedMeshTriangles or AnimatedShaderTriangles draws it. Runs on scaled time.
class AnimatedTriangles : public Component {
public:
    struct Triangle {
        glm::vec2 a{0.0f};  ///< Corners in the rectangle's local space, origin at its centre.
        glm::vec2 b{0.0f};
        glm::vec2 c{0.0f};
        glm::vec4 color{1.0f, 1.0f, 1.0f, 0.0f};
        float totalTime = 0.0f;  ///< Seconds.
        float elapsedTime = 0.0f;
    };

    int _numTriangles = 50;
    float _triangleWhiteVariance = 1.0f;
    float _triangleAlpha = 0.035f;
    float _triangleDuration = 3.0f;          ///< Seconds.
    float _triangleDurationVariance = 2.5f;  ///< Seconds.

    const std::vector<Triangle>& triangles() const { return _triangles; }
    glm::vec2 GetSize() const;
    void GenerateTriangles();
    void ReuseTriangle(Triangle& triangle);
    glm::vec4 GenerateTriangleColor();
    /// One step of the simulation (every frame runs one with the scaled frame time).
    void Animate(float seconds);

    void Awake() override { GenerateTriangles(); }
    void Update() override;

private:
    std::vector<Triangle> _triangles;
};

/// Draws an AnimatedTriangles field as a UI mesh, rebuilt every frame.
class AnimatedMeshTriangles : public Graphic {
public:
    Ref<AnimatedTriangles> _animatedTriangles;

    static void PopulateTriangle(UIMesh& vh, const AnimatedTriangles::Triangle& triangle);
    void Update() override { SetVerticesDirty(); }

protected:
    void PopulateMesh(UIMesh& mesh) override;
};

/// Hands an AnimatedTriangles field to an image's shader as three arrays of 50 vectors (x of the corners, y of the
/// corners, colour), packed in a 50 × 3 texture ("_TriangleData") that the "UITriangles" shader reads. Entries past
/// the last triangle are zero.
class AnimatedShaderTriangles : public Component {
public:
    static constexpr int kMaxTriangles = 50;
    Ref<AnimatedTriangles> _animatedTriangles;
    Ref<Image> _image;

    using Array = std::array<glm::vec4, kMaxTriangles>;
    const Array& trianglePositionX() const { return _x; }
    const Array& trianglePositionY() const { return _y; }
    const Array& triangleColor() const { return _color; }

    /// Fills the three arrays from the field and sends them to the image's material.
    void Refresh();
    void Update() override { Refresh(); }

private:
    Array _x{};
    Array _y{};
    Array _color{};
    std::shared_ptr<Texture2D> _data;
    std::shared_ptr<Material> _material;
};

/// An image with its own tint at each corner, multiplied into a simple image's four vertices (bottom-left,
/// top-left, top-right, bottom-right).
class UIIndependentVertexColorImage : public Image {
public:
    glm::vec4 topLeftColor{1.0f};
    glm::vec4 topRightColor{1.0f};
    glm::vec4 bottomLeftColor{1.0f};
    glm::vec4 bottomRightColor{1.0f};

protected:
    void PopulateMesh(UIMesh& mesh) override;
};

/// An image whose shader values can be set at run time, on its own copy of its material.
class CustomShaderMaskableImage : public Image {
public:
    std::shared_ptr<Material> MaterialForRendering() override;
    /// The image gets its own copy of its material.
    void UseMaterialCopy();
    void SetVector(std::string_view name, glm::vec4 v);
    void SetFloat(std::string_view name, float f);
    void EnableKeyword(std::string_view name, bool enable);
    const std::shared_ptr<Material>& ModifiedMaterial() const { return _modifiedMaterial; }

private:
    std::shared_ptr<Material> _modifiedMaterial;
};

}  // namespace sv
