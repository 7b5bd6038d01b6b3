#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace sv {

class AudioClip;
class EffectsGroup;
class Material;

/// One kind of ground: its grip and drift limits, effects, sounds and skidmarks.
class RoadSurfaceData {
public:
    enum class SurfaceType : int {
        Asphalt = 0,
        Gravel = 1,
        AsphaltWet = 2,
        Grass = 3,
        Snow = 4,
        DryGrass = 5,
        Sand = 6
    };
    static constexpr int kSurfaceTypeCount = 7;

    SurfaceType type = SurfaceType::Asphalt;
    /// Grip comes from the car's special-grip skill instead of its normal-grip skill.
    bool isSpecialGrip = false;
    float minSkidUnits = 30.0f;  ///< Speed units at which drifting starts to be possible.
    float minSkidGrip = 0.85f;
    float maxSkidYawAngle = 40.0f;  ///< Degrees, at the lowest grip.
    float maxSkidUnits = 30.0f;
    float maxSkidGrip = 0.95f;
    float minSkidYawAngle = 40.0f;  ///< Degrees, at the highest grip.
    Ref<EffectsGroup> moveEffects;  ///< Templates, instantiated per wheel or car.
    Ref<EffectsGroup> skidEffects;
    Ref<EffectsGroup> skidStartEffects;
    Ref<EffectsGroup> jumpEffects;
    Ref<EffectsGroup> landingEffects;
    Ref<EffectsGroup> spinEffects;
    std::shared_ptr<AudioClip> moveAudioClip;
    std::shared_ptr<AudioClip> skidAudioClip;
    std::string moveSound;  ///< The sound loops' names that the race gives the two clips above.
    std::string skidSound;
    std::shared_ptr<Material> skidMarksMaterial;
    /// The marks' colour and greatest opacity; the race makes `skidMarksMaterial` from it. None leaves no marks.
    std::optional<glm::vec4> skidMarksColor;
    bool isSkidMarksOnMove = false;  ///< Marks while simply driving, not only while drifting.
    bool isSkidMarksIntensityAffectsWidth = false;
    float skidMarksMinIntensityWidthMultiplier = 1.0f;
    float skidMarksMaxIntensityWidthMultiplier = 2.0f;
    std::vector<std::string> terrainMaterialsNames;

    /// Exact, case-sensitive comparison with the material's name.
    bool ContainsTerrainMaterial(std::string_view materialName) const;

    static std::string_view TypeName(SurfaceType type);
    static std::optional<SurfaceType> ParseType(std::string_view name);
};

}  // namespace sv
