#include "visuals/CarVisualLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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

std::shared_ptr<CarVisualLibrary>& ShippedSlot() {
    static std::shared_ptr<CarVisualLibrary> library;
    return library;
}

}  // namespace

CarVisualLibrary::CarVisualLibrary(std::vector<CarShape> models, std::vector<WheelStyle> wheels)
    : _models(std::move(models)), _wheels(std::move(wheels)) {}

std::shared_ptr<CarVisualLibrary> CarVisualLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "cars")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<CarShape> models;
    for (const auto& file : files) models.push_back(CarShape::FromJson(ReadText(file), file.string()));
    std::filesystem::path wheels = folder / "wheels.json";
    return std::make_shared<CarVisualLibrary>(std::move(models),
                                              WheelStyle::ListFromJson(ReadText(wheels), wheels.string()));
}

std::shared_ptr<CarVisualLibrary> CarVisualLibrary::LoadBundle(const AssetBundle& bundle) {
    std::vector<CarShape> models;
    for (const std::string& name : bundle.AssetNames()) {
        if (!name.starts_with(kCarsFolder) || !name.ends_with(".json")) continue;
        models.push_back(CarShape::FromJson(bundle.ReadText(name).value_or(""), bundle.Name() + ":" + name));
    }
    std::optional<std::string> wheels = bundle.ReadText(kWheelsFile);
    if (!wheels) throw CarShapeError(fmt::format("{}: {} is missing", bundle.Name(), kWheelsFile));
    return std::make_shared<CarVisualLibrary>(std::move(models),
                                              WheelStyle::ListFromJson(*wheels, bundle.Name() + ":" + kWheelsFile));
}

CarVisualLibrary& CarVisualLibrary::Shipped() {
    std::shared_ptr<CarVisualLibrary>& slot = ShippedSlot();
    if (!slot) {
        std::filesystem::path file = Paths::AssetFolder() / "bundles" / fmt::format("{}.bundle", kBundleName);
        try {
            std::shared_ptr<AssetBundle> bundle = AssetBundle::Open(file);
            if (bundle) slot = LoadBundle(*bundle);
        } catch (const CarShapeError& e) {
            Log::Error("Car models: {}", e.what());
        }
        if (!slot) slot = std::make_shared<CarVisualLibrary>(std::vector<CarShape>{}, std::vector<WheelStyle>{});
    }
    return *slot;
}

void CarVisualLibrary::SetShipped(std::shared_ptr<CarVisualLibrary> library) {
    ShippedSlot() = std::move(library);
}

const CarShape* CarVisualLibrary::FindModel(std::string_view ident) const {
    for (const CarShape& m : _models) {
        if (SameIdent(m.ident, ident)) return &m;
    }
    return nullptr;
}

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
    std::string key = fmt::format("{}@{}", Lower(skinIdent), textureSize);
    auto it = _skinAssets.find(key);
    if (it != _skinAssets.end()) return it->second;
    auto built = std::make_shared<const CarVisualAssets>(CarModeller::Build(*model, *livery, textureSize));
    _skinAssets.emplace(key, built);
    return built;
}

std::shared_ptr<const WheelVisualAssets> CarVisualLibrary::WheelAssets(std::string_view wheelIdent, float radius,
                                                                       float width, glm::vec3 caliper) {
    const WheelStyle* style = FindWheel(wheelIdent);
    if (!style) return nullptr;
    std::string key = fmt::format("{}@{:.3f}x{:.3f}/{:.2f},{:.2f},{:.2f}", Lower(wheelIdent), radius, width, caliper.x,
                                  caliper.y, caliper.z);
    auto it = _wheelAssets.find(key);
    if (it != _wheelAssets.end()) return it->second;
    auto built = std::make_shared<const WheelVisualAssets>(CarModeller::BuildWheel(*style, radius, width, caliper));
    _wheelAssets.emplace(key, built);
    return built;
}

void CarVisualLibrary::ReleaseAssets() {
    _skinAssets.clear();
    _wheelAssets.clear();
}

}  // namespace sv
