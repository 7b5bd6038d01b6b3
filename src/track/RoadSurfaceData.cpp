/*
 * Looks up ground kinds by name and by value, and tests material names against a surface's list.
 */
#include "track/RoadSurfaceData.h"

#include <algorithm>
#include <array>

namespace sv {

namespace {
// Indexed by SurfaceType, so the order has to follow the enum: "Snow" at index 4 is
// SurfaceType::Snow.
constexpr std::array<std::string_view, RoadSurfaceData::kSurfaceTypeCount> kSurfaceNames{
    "Asphalt", "Gravel", "AsphaltWet", "Grass", "Snow", "DryGrass", "Sand"};
}

bool RoadSurfaceData::ContainsTerrainMaterial(std::string_view materialName) const {
    return std::find(terrainMaterialsNames.begin(), terrainMaterialsNames.end(), materialName) !=
           terrainMaterialsNames.end();
}

std::string_view RoadSurfaceData::TypeName(SurfaceType type) {
    // A negative value becomes a huge index here, so the one comparison below rejects it too and
    // gives an empty name.
    auto index = static_cast<std::size_t>(type);
    return index < kSurfaceNames.size() ? kSurfaceNames[index] : std::string_view{};
}

std::optional<RoadSurfaceData::SurfaceType> RoadSurfaceData::ParseType(std::string_view name) {
    for (std::size_t i = 0; i < kSurfaceNames.size(); ++i) {
        if (kSurfaceNames[i] == name) return static_cast<SurfaceType>(i);
    }
    return std::nullopt;
}

}  // namespace sv
