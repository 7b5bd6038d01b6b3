/*
 * Loads car shapes and wheel styles from a folder or an asset bundle, then turns them into shared
 * meshes, textures and materials on request. Both loaders leave a file reader in the library;
 * ModelFile uses it to fetch and cache parsed glTF files, which SkinAssets and WheelAssets prefer
 * over building from the shape. This gives two caches: parsed files, needed while assets are
 * built, and finished assets, handed out as shared pointers. The release methods empty these
 * without touching the shapes, so whatever was dropped can be made again. Idents match in any
 * letter case, and cache keys are lowercased to agree with that.
 */
#include "visuals/CarVisualLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"
#include "visuals/model/CarModelFile.h"

namespace sv {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The lengths are compared first, so idents of different length are told apart without making two
// lowercase copies.
bool SameIdent(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Lower(a) == Lower(b);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CarShapeError(fmt::format("{}: cannot be read", path.string()));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Nothing means the file could not be opened; a file that opens but holds no bytes gives an empty
// vector, which callers treat as found.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A path inside the model folder, or empty when `path` would leave it (absolute, or climbing out with "..").
std::optional<std::string> InsideFolder(const std::string& path) {
    // Normalising works on the text alone and folds inner ".." steps first: "cars/../wheels/a.png"
    // becomes "wheels/a.png" and passes, while "cars/../../a.png" becomes "../a.png" and is
    // refused. The empty test has to come before begin() is dereferenced.
    std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") return std::nullopt;
    return normal.generic_string();
}

// Holds the one shipped library. It is separate from Shipped() so that the static release
// functions can see whether the library exists without causing it to load.
std::shared_ptr<CarVisualLibrary>& ShippedSlot() {
    static std::shared_ptr<CarVisualLibrary> library;
    return library;
}

}  // namespace

// Without a file reader ModelFile finds nothing, and every skin and wheel is built from its shape.
CarVisualLibrary::CarVisualLibrary(std::vector<CarShape> models, std::vector<WheelStyle> wheels, FileReader files)
    : _models(std::move(models)), _wheels(std::move(wheels)), _files(std::move(files)) {}

std::shared_ptr<CarVisualLibrary> CarVisualLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "cars")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A directory is listed in no particular order. Sorting fixes the order of the models, and
    // with it which one wins when two share an ident, as the finders return the first match.
    std::sort(files.begin(), files.end());
    std::vector<CarShape> models;
    for (const auto& file : files) models.push_back(CarShape::FromJson(ReadText(file), file.string()));
    std::filesystem::path wheels = folder / "wheels.json";
    // The reader is kept by the library and runs long after this function has returned, so it
    // captures its own copy of the folder.
    auto reader = [folder](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
        std::optional<std::string> inside = InsideFolder(path);
        if (!inside) return std::nullopt;
        return ReadBytes(folder / *inside);
    };
    return std::make_shared<CarVisualLibrary>(
        std::move(models), WheelStyle::ListFromJson(ReadText(wheels), wheels.string()), std::move(reader));
}

std::shared_ptr<CarVisualLibrary> CarVisualLibrary::LoadBundle(std::shared_ptr<const AssetBundle> bundle) {
    std::vector<CarShape> models;
    for (const std::string& name : bundle->AssetNames()) {
        if (!name.starts_with(kCarsFolder) || !name.ends_with(".json")) continue;
        models.push_back(CarShape::FromJson(bundle->ReadText(name).value_or(""), bundle->Name() + ":" + name));
    }
    std::optional<std::string> wheels = bundle->ReadText(kWheelsFile);
    // A missing wheel list fails the whole load, whereas a bundle without any car entries just
    // yields a library with no models.
    if (!wheels) throw CarShapeError(fmt::format("{}: {} is missing", bundle->Name(), kWheelsFile));
    std::vector<WheelStyle> styles = WheelStyle::ListFromJson(*wheels, bundle->Name() + ":" + kWheelsFile);
    // Capturing the shared pointer keeps the bundle alive as long as the library can still ask for
    // model files.
    auto files = [bundle](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
        std::optional<std::string> inside = InsideFolder(path);
        if (!inside) return std::nullopt;
        // Callers give paths below the model folder, so "cars/coupe.glb" is looked up in the
        // bundle as "models/cars/coupe.glb".
        return bundle->ReadBytes(std::string(kModelsFolder) + *inside);
    };
    return std::make_shared<CarVisualLibrary>(std::move(models), std::move(styles), std::move(files));
}

const GltfModel* CarVisualLibrary::ModelFile(const char* folder, const std::string& ident) {
    // The key is lowercase but the path below keeps the ident's own spelling, since file names may
    // be case-sensitive. ReleaseModelFilesExcept builds its keys the same way; change both
    // together, or it would drop files that are still wanted.
    std::string key = folder + Lower(ident);
    auto found = _modelFiles.find(key);
    if (found != _modelFiles.end()) return found->second.get();
    std::unique_ptr<const GltfModel> model;
    if (_files) {
        // The binary form is tried first. The loop ends at the first file found even if it fails
        // to parse, so a broken .glb leads to the source build and not to a .gltf next to it.
        for (const char* extension : {".glb", ".gltf"}) {
            std::string path = folder + ident + extension;
            std::optional<std::vector<std::uint8_t>> bytes = _files(path);
            if (!bytes) continue;
            // Files a model refers to lie beside it.
            auto beside = [this, folder](const std::string& uri) { return _files(folder + uri); };
            try {
                model = std::make_unique<const GltfModel>(GltfModel::Read(*bytes, path, beside));
            } catch (const GltfError& e) {
                Log::Error("Car models: {}; the model is built from its source instead", e.what());
            }
            break;
        }
    }
    // A null result is stored too, so a missing or broken file is looked for, and its error
    // logged, once until the entry is released. The returned pointer belongs to the map: later
    // insertions leave it valid, but releasing the model files ends it.
    return _modelFiles.emplace(key, std::move(model)).first->second.get();
}

CarVisualLibrary& CarVisualLibrary::Shipped() {
    std::shared_ptr<CarVisualLibrary>& slot = ShippedSlot();
    if (!slot) {
        std::filesystem::path file = Paths::AssetFolder() / "bundles" / fmt::format("{}.bundle", kBundleName);
        try {
            std::shared_ptr<AssetBundle> bundle = AssetBundle::Open(file);
            if (bundle) slot = LoadBundle(std::move(bundle));
        } catch (const CarShapeError& e) {
            Log::Error("Car models: {}", e.what());
        }
        // After a failed load an empty library fills the slot. Callers still get a usable
        // reference, lookups in it find nothing, and the load is not tried again on each call.
        if (!slot) slot = std::make_shared<CarVisualLibrary>(std::vector<CarShape>{}, std::vector<WheelStyle>{});
    }
    return *slot;
}

// The result points into the library's own vector, which is not changed after construction, so it
// lasts as long as the library does.
const CarShape* CarVisualLibrary::FindModel(std::string_view ident) const {
    for (const CarShape& m : _models) {
        if (SameIdent(m.ident, ident)) return &m;
    }
    return nullptr;
}

// Takes no model name: the liveries of all models are searched in order, so a skin ident should be
// unique across models. With a duplicate, the first model's livery is returned.
std::pair<const CarShape*, const Livery*> CarVisualLibrary::FindSkin(std::string_view skinIdent) const {
    for (const CarShape& m : _models) {
        for (const Livery& l : m.skins) {
            if (SameIdent(l.ident, skinIdent)) return {&m, &l};
        }
    }
    return {nullptr, nullptr};
}

const WheelStyle* CarVisualLibrary::FindWheel(std::string_view ident) const {
    for (const WheelStyle& w : _wheels) {
        if (SameIdent(w.ident, ident)) return &w;
    }
    return nullptr;
}

std::shared_ptr<const CarVisualAssets> CarVisualLibrary::SkinAssets(std::string_view skinIdent, int textureSize) {
    auto [model, livery] = FindSkin(skinIdent);
    if (!model) return nullptr;
    // The size is part of the key because the source build depends on it: the same skin asked for
    // at 512 and at 1024 gets two entries.
    std::string key = fmt::format("{}@{}", Lower(skinIdent), textureSize);
    auto it = _skinAssets.find(key);
    if (it != _skinAssets.end()) return it->second;
    std::shared_ptr<const CarVisualAssets> built;
    if (const GltfModel* file = ModelFile(CarModelFile::kCarsFolder, model->ident)) {
        try {
            CarModelFile::CarMeshes meshes = CarModelFile::ReadCar(*file, *livery, model->ident);
            // The assets stay mutable here so that the meshes for greater distances can be added
            // after assembly; they are shared as const from the assignment to `built` onwards.
            auto assets = std::make_shared<CarVisualAssets>(
                CarModeller::Assemble(*model, *livery, std::move(meshes.body), std::move(meshes.parts),
                                      std::move(meshes.picture), meshes.exhausts));
            assets->farBody = std::move(meshes.farBody);
            assets->middleBody = std::move(meshes.middleBody);
            assets->distantBody = std::move(meshes.distantBody);
            assets->remoteBody = std::move(meshes.remoteBody);
            // Far parts go in only where the near parts exist, so a skin without parts up close
            // does not gain some at a distance.
            if (assets->parts) assets->farParts = std::move(meshes.farParts);
            // The body's picture is only drawn: its pixels (4 MB at 1024 texels) go once they are on the GPU.
            if (meshes.reloadPicture) assets->bodyTexture->KeepOnlyOnGpu(std::move(meshes.reloadPicture));
            // Assigned last on purpose: if a GltfError is thrown at any step above, `built` is
            // still null and the source build below takes over.
            built = std::move(assets);
        } catch (const GltfError& e) {
            Log::Error("Car models: {}; the skin is built from its source instead", e.what());
        }
    }
    if (!built) built = std::make_shared<const CarVisualAssets>(CarModeller::Build(*model, *livery, textureSize));
    _skinAssets.emplace(key, built);
    return built;
}

std::shared_ptr<const WheelVisualAssets> CarVisualLibrary::WheelAssets(std::string_view wheelIdent, float radius,
                                                                       float width, glm::vec3 caliper) {
    const WheelStyle* style = FindWheel(wheelIdent);
    if (!style) return nullptr;
    // Size and calliper colour are rounded into the key. A radius of 0.34, a width of 0.22 and a
    // calliper of (1, 0.5, 0) end it in "@0.340x0.220/1.00,0.50,0.00". Radii of 0.3401 and 0.3404
    // both read 0.340, so the second request shares the wheel built for the first.
    std::string key = fmt::format("{}@{:.3f}x{:.3f}/{:.2f},{:.2f},{:.2f}", Lower(wheelIdent), radius, width, caliper.x,
                                  caliper.y, caliper.z);
    auto it = _wheelAssets.find(key);
    if (it != _wheelAssets.end()) return it->second;
    std::shared_ptr<const WheelVisualAssets> built;
    if (const GltfModel* file = ModelFile(CarModelFile::kWheelsFolder, style->ident)) {
        try {
            CarModelFile::FileWheel meshes = CarModelFile::ReadWheel(*file, radius, width, caliper, style->ident);
            auto assets = std::make_shared<WheelVisualAssets>(
                CarModeller::AssembleWheel(*style, std::move(meshes.spinning), std::move(meshes.fixed)));
            assets->farSpinning = std::move(meshes.farSpinning);
            assets->farFixed = std::move(meshes.farFixed);
            assets->distantSpinning = std::move(meshes.distantSpinning);
            assets->remoteSpinning = std::move(meshes.remoteSpinning);
            // As with skins, set only once everything has been read, so that a failure part-way
            // falls through to BuildWheel.
            built = std::move(assets);
        } catch (const GltfError& e) {
            Log::Error("Car models: {}; the wheel is built from its source instead", e.what());
        }
    }
    if (!built)
        built = std::make_shared<const WheelVisualAssets>(CarModeller::BuildWheel(*style, radius, width, caliper));
    _wheelAssets.emplace(key, built);
    return built;
}

void CarVisualLibrary::ReleaseAssets() {
    _skinAssets.clear();
    _wheelAssets.clear();
    ReleaseModelFiles();
}

namespace {

/// Whether a car's objects still hold any of these meshes or materials beside the library (the body's texture is
/// held by its material as well, so it tells nothing).
template <typename... T>
bool HeldBeyond(const std::shared_ptr<T>&... held) {
    // A count of 1 is the assets' own reference. A null pointer counts 0, so meshes that a skin or
    // wheel lacks do not keep it in the cache.
    return ((held.use_count() > 1) || ...);
}

}  // namespace

void CarVisualLibrary::ReleaseUnshownAssets() {
    // Two tests are needed: a car may have let go of the asset set itself while its renderers
    // still hold single meshes or materials from it. Dropping the entry then would make the next
    // request build duplicates of what is still being drawn.
    std::erase_if(_skinAssets, [](const auto& entry) {
        const CarVisualAssets& a = *entry.second;
        return entry.second.use_count() == 1 &&
               !HeldBeyond(a.body, a.parts, a.wing, a.farBody, a.farParts, a.farWing, a.middleBody, a.distantBody,
                           a.remoteBody, a.shadow, a.bodyMaterial, a.partsMaterial, a.ghostBodyMaterial,
                           a.ghostPartsMaterial, a.shadowMaterial);
    });
    std::erase_if(_wheelAssets, [](const auto& entry) {
        const WheelVisualAssets& a = *entry.second;
        return entry.second.use_count() == 1 &&
               !HeldBeyond(a.spinning, a.fixed, a.farSpinning, a.farFixed, a.distantSpinning, a.remoteSpinning,
                           a.material, a.ghostMaterial);
    });
}

void CarVisualLibrary::ReleaseModelFiles() {
    // The parsed model files are only read from while assets are built, and they are read again on demand.
    _modelFiles.clear();
}

void CarVisualLibrary::ReleaseModelFilesExcept(std::span<const std::string> skins,
                                               std::span<const std::string> wheelStyles) {
    // Skins are mapped to their models first, so several skins of one model keep the same file.
    // Unknown idents are skipped and keep nothing.
    std::vector<std::string> kept;
    for (const std::string& skin : skins) {
        if (const CarShape* model = FindSkin(skin).first)
            kept.push_back(CarModelFile::kCarsFolder + Lower(model->ident));
    }
    for (const std::string& style : wheelStyles) {
        if (const WheelStyle* wheel = FindWheel(style))
            kept.push_back(CarModelFile::kWheelsFolder + Lower(wheel->ident));
    }
    // Entries recording that no file was found go as well unless kept; asking for such a model
    // again repeats the search.
    std::erase_if(_modelFiles,
                  [&](const auto& entry) { return std::find(kept.begin(), kept.end(), entry.first) == kept.end(); });
}

void CarVisualLibrary::ReleaseShippedModelFiles() {
    // Goes to the slot and not through Shipped(), which would load the whole library merely to
    // empty it.
    if (const std::shared_ptr<CarVisualLibrary>& slot = ShippedSlot()) slot->ReleaseModelFiles();
}

void CarVisualLibrary::ReleaseShippedUnshownAssets() {
    if (const std::shared_ptr<CarVisualLibrary>& slot = ShippedSlot()) slot->ReleaseUnshownAssets();
}

}  // namespace sv
