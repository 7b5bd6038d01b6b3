#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/GltfModel.h"
#include "engine/render/Bitmap.h"
#include "visuals/model/CarParts.h"

namespace sv {

class Mesh;
struct CarShape;
struct Livery;
struct WheelStyle;

/// The glTF files of the car models and wheels, as the baker writes them and the game reads them. An artist's
/// file that follows the same names replaces a generated one:
/// - `cars/<model>.gltf` (or .glb): node "Body" (texture coordinates into the body picture), one material per skin
///   named after the skin with its body picture, nodes "Parts.<skin>" (or one "Parts") in vertex colours, and empty
///   nodes "Exhaust.<n>" whose extras give the gas's "direction".
/// - Any of those meshes may have a lighter twin for views from afar, named with "Far." before the name
///   ("Far.Body", "Far.Parts.<skin>", "Far.Wheel.<radius>x<width>"), in the same colours and texture coordinates;
///   the body may also have one for views a few units off, "Middle.Body", one for cars far down the road,
///   "Distant.Body", and one for cars further still, "Remote.Body". A wheel may have one for cars far down the road
///   too, "Distant.Wheel.<radius>x<width>", and one for cars further still, "Remote.Wheel.<radius>x<width>".
/// - `wheels/<style>.gltf` (or .glb): nodes "Wheel.<radius>x<width>" and "Calliper.<radius>x<width>" for each wheel
///   size the models use, or one "Wheel" and "Calliper" that are fitted to any size. A wheel's outer face lies at
///   x = 0 facing +x, its width runs to -x and it spins about x; the calliper is white and takes the skin's colour.
/// Colours keep the car shaders' surface code in alpha (see CarSurface), in the vertex colours and the pictures.
class CarModelFile {
public:
    static constexpr const char* kBodyNode = "Body";
    static constexpr const char* kPartsNode = "Parts";
    static constexpr const char* kExhaustNode = "Exhaust";
    static constexpr const char* kWheelNode = "Wheel";
    static constexpr const char* kCalliperNode = "Calliper";
    static constexpr const char* kFarPrefix = "Far.";
    static constexpr const char* kMiddlePrefix = "Middle.";
    static constexpr const char* kDistantPrefix = "Distant.";
    static constexpr const char* kRemotePrefix = "Remote.";
    static constexpr const char* kCarsFolder = "cars/";
    static constexpr const char* kWheelsFolder = "wheels/";

    /// The meshes and picture of one skin, read from a model file.
    struct CarMeshes {
        std::shared_ptr<Mesh> body;
        std::shared_ptr<Mesh> parts;    ///< Null when the file has none.
        std::shared_ptr<Mesh> farBody;  ///< The lighter twins; null when the file has none.
        std::shared_ptr<Mesh> farParts;
        std::shared_ptr<Mesh> middleBody;   ///< Null when the file has none.
        std::shared_ptr<Mesh> distantBody;  ///< Null when the file has none.
        std::shared_ptr<Mesh> remoteBody;   ///< Null when the file has none.
        Bitmap picture;
        /// Decodes `picture` again from the file's bytes; empty when the picture is a plain colour.
        std::function<Bitmap()> reloadPicture;
        std::vector<ExhaustPoint> exhausts;
    };

    /// "0.500x0.560": how a wheel size is named in a file.
    static std::string SizeName(float radius, float width);

    /// Builds and paints every skin of a model (body pictures `textureSize` texels square).
    static GltfModel GenerateCar(const CarShape& shape, int textureSize);
    /// One wheel and calliper per size (radius, width), in units.
    static GltfModel GenerateWheels(const WheelStyle& style, std::span<const glm::vec2> sizes);

    /// The meshes of a skin. Throws GltfError naming `source` when the file has no body.
    static CarMeshes ReadCar(const GltfModel& file, const Livery& livery, const std::string& source);
    struct FileWheel {
        std::shared_ptr<Mesh> spinning;
        std::shared_ptr<Mesh> fixed;
        std::shared_ptr<Mesh> farSpinning;  ///< The lighter twins; null when the file has none.
        std::shared_ptr<Mesh> farFixed;
        std::shared_ptr<Mesh> distantSpinning;  ///< Null when the file has none.
        std::shared_ptr<Mesh> remoteSpinning;   ///< Null when the file has none.
    };
    /// The spinning wheel and the calliper at a size, the calliper in `caliper`'s colour. Throws GltfError naming
    /// `source` when the file has no wheel.
    static FileWheel ReadWheel(const GltfModel& file, float radius, float width, glm::vec3 caliper,
                               const std::string& source);
};

}  // namespace sv
