#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace sv {

class GameObject;
class Material;
class RoadBridge;
class RoadTerrainRiver;
class RoadTrackData;

/// One variant of a roadside prop in a weighted group.
struct RandomTrackElement {
    enum class SpecialOption : int {
        None = 0,
        AlwaysIncludeAtStartLine = 1,
        AlwaysIncludeAtFinishLine = 2,
        NeverIncludeAtStartOrFinishLine = 3,
    };

    std::string name;
    int randomWeight = 1;
    SpecialOption specialOption = SpecialOption::None;
};

/// A named group of prop variants that the world building scatters along the road.
struct RandomTrackGroup {
    std::string name;
    std::optional<std::string> secondName;  ///< The right-hand group's name when the sides differ.
    bool fillWholeSection = false;
    float fillPercentage = 1.0f;  ///< Share of the section's pieces that get a prop.
    std::vector<RandomTrackElement> elements;

    RandomTrackGroup() = default;
    RandomTrackGroup(std::string groupName, bool fillWhole, std::optional<std::string> second = std::nullopt)
        : name(std::move(groupName)), secondName(std::move(second)), fillWholeSection(fillWhole) {}

    /// The first element of that exact name, or nullptr.
    const RandomTrackElement* GetElementByName(std::string_view elementName) const;
};

/// The world-building settings of one environment: the terrain's grain, its trees and its prop groups.
struct TerrainBuilderData {
    struct TreeConfig {
        Ref<GameObject> prefab;
        float minScale = 1.0f;
        float maxScale = 1.0f;
        int massCount = 10000;
        bool allowRotation = true;
        bool onlyOnZeroHeight = false;
    };

    std::shared_ptr<Material> material;
    int granularityFrequency = 10;
    int granularityNoiseFrequency = 50;
    float granularityNoisePower = 0.05f;
    int height = 100;   ///< Units.
    int maxAngle = 75;  ///< Degrees of the steepest slope.
    std::vector<TreeConfig> trees;
    RandomTrackGroup guardRails{"GuardRailLeft", true, "GuardRailRight"};
    RandomTrackGroup environments{"Environment", false};
    RandomTrackGroup warnings{"Warnings", true};
    RandomTrackGroup lamps{"Lamps", true};
    RandomTrackGroup destructibles{"Destructibles", false};
    RandomTrackGroup barriers{"Barriers", false};
    RandomTrackGroup pillars{"Pillars", true};
    Ref<RoadTerrainRiver> river;
    Ref<RoadBridge> bridge;
    std::vector<std::shared_ptr<RoadTrackData>> tracks;
};

}  // namespace sv
