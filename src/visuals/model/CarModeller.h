#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "visuals/model/CarParts.h"

namespace sv {

struct Bitmap;
class Material;
class Mesh;
class Texture2D;
struct CarShape;
struct Livery;
struct WheelStyle;

/// Everything one skin of a car model draws with, shared by all instances of its template.
struct CarVisualAssets {
    std::shared_ptr<Mesh> body;
    std::shared_ptr<Mesh> parts;
    std::shared_ptr<Mesh> wing;  ///< A deploying wing, drawn with the parts' materials; null when none.
    /// Lighter builds of the body, the parts and the wing for views from afar, wearing the same texture and
    /// materials; null where there is none (a model file brings none).
    std::shared_ptr<Mesh> farBody;
    std::shared_ptr<Mesh> farParts;
    std::shared_ptr<Mesh> farWing;
    /// A build of the body for views a few units off, as the race's chase view has, within
    /// CarBody::kMiddleTolerance of the full one and wearing its texture; null where there is none.
    std::shared_ptr<Mesh> middleBody;
    /// A build of the body for cars far down the road, within CarBody::kDistantTolerance of the full one and
    /// wearing its texture; null where there is none.
    std::shared_ptr<Mesh> distantBody;
    /// A build of the body for cars further down the road still, within CarBody::kRemoteTolerance of the full one
    /// and wearing its texture; null where there is none.
    std::shared_ptr<Mesh> remoteBody;
    std::shared_ptr<Texture2D> bodyTexture;
    std::shared_ptr<Material> bodyMaterial;
    std::shared_ptr<Material> partsMaterial;
    std::shared_ptr<Material> ghostBodyMaterial;
    std::shared_ptr<Material> ghostPartsMaterial;
    std::shared_ptr<Mesh> shadow;
    std::shared_ptr<Material> shadowMaterial;
    std::vector<ExhaustPoint> exhausts;
    Bounds bounds;  ///< Of the body and parts, model space.
};

/// One set of wheels at one size.
struct WheelVisualAssets {
    std::shared_ptr<Mesh> spinning;
    std::shared_ptr<Mesh> fixed;
    std::shared_ptr<Mesh> farSpinning;  ///< Lighter builds for views from afar; null where there is none.
    std::shared_ptr<Mesh> farFixed;
    /// The spinning part for cars far down the road, within CarBody::kDistantTolerance of the full one; null where
    /// there is none. The calliper's far build serves there too.
    std::shared_ptr<Mesh> distantSpinning;
    /// The spinning part for cars further still, within CarBody::kRemoteTolerance of the full one; null where there
    /// is none.
    std::shared_ptr<Mesh> remoteSpinning;
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> ghostMaterial;
};

/// Turns model sources into meshes, textures and materials.
class CarModeller {
public:
    static constexpr int kTextureSize = 1024;      ///< Texels on a side of a body texture.
    static constexpr float kShadowHeight = 0.01f;  ///< The blob shadow's height above the ground.

    /// Builds the body, paints it with the livery and builds the parts. Needs the car shaders
    /// (Shader::Find("CarBody"), "CarShadow").
    static CarVisualAssets Build(const CarShape& shape, const Livery& livery, int textureSize = kTextureSize);
    static WheelVisualAssets BuildWheel(const WheelStyle& style, float radius, float width, glm::vec3 caliper);

    /// The drawing assets of a skin from meshes and a body picture made elsewhere (a model file): materials,
    /// ghosts, bounds and the blob shadow as Build makes them. `parts` may be null. The body's texture takes the
    /// picture's pixels over, so that a decoded picture (4 MB at 1024 texels) is not held twice as it uploads.
    static CarVisualAssets Assemble(const CarShape& shape, const Livery& livery, std::shared_ptr<Mesh> body,
                                    std::shared_ptr<Mesh> parts, Bitmap picture, std::vector<ExhaustPoint> exhausts);
    static WheelVisualAssets AssembleWheel(const WheelStyle& style, std::shared_ptr<Mesh> spinning,
                                           std::shared_ptr<Mesh> fixed);

    /// A see-through copy of a car material, faded through "_Opacity".
    static std::shared_ptr<Material> MakeGhost(const Material& opaque);
    /// The soft shadow under a car of this footprint (units), lying at kShadowHeight.
    static std::shared_ptr<Mesh> ShadowMesh(glm::vec2 size);
    /// Soft under the body of `shape`, darkest under its tyres, over a quad of `footprint` units.
    static std::shared_ptr<Texture2D> ShadowTexture(const CarShape& shape, glm::vec2 footprint);
};

}  // namespace sv
