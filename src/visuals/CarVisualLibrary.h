#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/GltfModel.h"
#include "visuals/model/CarModeller.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/WheelShape.h"

namespace sv {

class AssetBundle;

/// The car model sources and wheel styles, read once, with the meshes, textures and materials built from them on
/// first use and shared by every car that shows the same skin or wheels. Where the model folder holds a glTF file of
/// a model or wheel design (see CarModelFile), its meshes and pictures are drawn; else they are built from the
/// source.
class CarVisualLibrary {
public:
    /// Reads a file by its path below the model folder ("cars/coupe.gltf"); empty when there is none.
    using FileReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path)>;

    static constexpr const char* kBundleName = "carmodels";
    static constexpr const char* kWheelsFile = "models/wheels.json";
    static constexpr const char* kCarsFolder = "models/cars/";
    static constexpr const char* kModelsFolder = "models/";

    /// Reads `cars/*.json` and `wheels.json` below a folder (the sources in assets/models). Throws CarShapeError.
    static std::shared_ptr<CarVisualLibrary> LoadFolder(const std::filesystem::path& folder);
    /// Reads the same files from a baked bundle, which the library keeps for the model files. Throws CarShapeError.
    static std::shared_ptr<CarVisualLibrary> LoadBundle(std::shared_ptr<const AssetBundle> bundle);
    /// The shipped library, from the car model bundle beside the game; empty (and an error in the log) when it
    /// cannot be read.
    static CarVisualLibrary& Shipped();

    CarVisualLibrary(std::vector<CarShape> models, std::vector<WheelStyle> wheels, FileReader files = {});

    const std::vector<CarShape>& Models() const { return _models; }
    const std::vector<WheelStyle>& Wheels() const { return _wheels; }
    const CarShape* FindModel(std::string_view ident) const;
    /// The model and livery of a skin, by ident in any case; both null when unknown.
    std::pair<const CarShape*, const Livery*> FindSkin(std::string_view skinIdent) const;
    const WheelStyle* FindWheel(std::string_view ident) const;

    /// The drawing assets of a skin, built on first use; nullptr for an unknown skin.
    std::shared_ptr<const CarVisualAssets> SkinAssets(std::string_view skinIdent,
                                                      int textureSize = CarModeller::kTextureSize);
    /// The drawing assets of a wheel style at a size, built on first use; nullptr for an unknown style.
    std::shared_ptr<const WheelVisualAssets> WheelAssets(std::string_view wheelIdent, float radius, float width,
                                                         glm::vec3 caliper);
    /// Drops the built assets and the parsed model files (cars still showing them keep their assets).
    void ReleaseAssets();
    /// Drops the built assets that no car draws with any more, keeping those of the cars on show (so that showing
    /// one again, or racing it, builds nothing) and the parsed model files (so that the next skin of a model
    /// built does not read its file again).
    void ReleaseUnshownAssets();
    /// Drops the parsed model files alone: the built assets stay shared, and a skin or wheel built later reads its
    /// file again.
    void ReleaseModelFiles();
    /// Drops the parsed model files that none of these skins and wheel styles is built from. Called after each of
    /// a race's cars is built with the skins and wheels of the cars still to come, it lets each file go as soon as
    /// the last car that needs it has its looks, rather than holding every racer's file until the last car.
    void ReleaseModelFilesExcept(std::span<const std::string> skins, std::span<const std::string> wheelStyles);
    /// The same for the shipped library, when it has been read; nothing otherwise.
    static void ReleaseShippedModelFiles();
    /// ReleaseUnshownAssets for the shipped library, when it has been read; nothing otherwise.
    static void ReleaseShippedUnshownAssets();

private:
    /// The model file `<folder><ident>.glb` or `.gltf`, read once; null when there is none or it cannot be read
    /// (logged), so that the model is built from its source.
    const GltfModel* ModelFile(const char* folder, const std::string& ident);

    std::vector<CarShape> _models;
    std::vector<WheelStyle> _wheels;
    std::map<std::string, std::shared_ptr<const CarVisualAssets>> _skinAssets;
    std::map<std::string, std::shared_ptr<const WheelVisualAssets>> _wheelAssets;
    FileReader _files;
    std::map<std::string, std::unique_ptr<const GltfModel>> _modelFiles;  ///< By path; null for none.
};

}  // namespace sv
