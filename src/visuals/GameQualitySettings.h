#pragma once

#include <string>
#include <string_view>

namespace sv {

/// The one place that decides the graphics quality: the level for this device on a first start, the stored level
/// applied to the engine's three quality presets, the global shader keywords of the terrain and road effects, and
/// the switches that rendering components ask before they turn on something expensive. It keeps no state: the
/// level lives in the engine's current preset (what every switch reads) and in the stored Graphics setting.
class GameQualitySettings {
public:
    /// The value is the index of the engine preset it selects.
    enum class QualityLevel : int { Unknown = -1, Low = 0, Medium = 1, High = 2 };

    /// The stored level, clamped to Low..High; Unknown when nothing is stored.
    static QualityLevel GetPlayerPrefsQualityLevel();
    /// Stores the level; the engine preset stays as it is.
    static void SavePlayerPrefsQualityLevel(QualityLevel level);
    /// The level that suits this device; never Unknown.
    static QualityLevel GetDefaultQualityLevelForDevice();
    /// The level for an operating-system description that may carry an Android API level after "API-".
    static QualityLevel QualityLevelForOperatingSystem(std::string_view description);
    /// Replaces the platform's description (a device probe or a test); empty goes back to the real one.
    static void SetOperatingSystemDescription(std::string description);
    static std::string OperatingSystemDescription();

    /// Applies the stored level, or the device default when none is stored (without storing it), to the engine
    /// and updates the keywords.
    static void Initialize();
    /// Switches the engine preset (Unknown and other values out of range are clamped) and updates the keywords;
    /// nothing is stored.
    static void SetQualityLevel(QualityLevel qualityLevel);
    /// The engine's current level.
    static QualityLevel CurrentLevel();
    static void UpdateShaderKeywords();
    static void EnableShaderKeyword(std::string_view keyword, bool enable);
    static const char* Name(QualityLevel level);

    // Feature switches, read afresh from the engine's current level on every call.
    static bool IsRoadSurfaceReflectionEnabled() { return Level() > 0; }
    static bool IsRoadSurfaceRippleEnabled() { return false; }
    static bool IsTerrainDirtEnabled() { return Level() > 0; }
    static bool IsTerrainRockEnabled() { return Level() > 0; }
    static bool IsVSMEnabled() { return Level() > 0; }
    static bool IsRadialBlurEnabled() { return Level() > 0; }
    static bool IsTerrainCustomLightmapEnabled() { return false; }
    static bool IsGarageParticlesEnabled() { return Level() > 0; }
    static bool IsGarageMaterialLowQuality() { return Level() <= 0; }
    static bool IsGaragePostProEnabled() { return Level() > 0; }
    static bool IsMenuParticlesEnabled() { return false; }
    static bool IsInGameDynamicResolutionEnabled() { return Level() < 2; }
    static bool IsDepthOfFieldEnabled() { return false; }
    static bool IsRaindropsEnabled() { return Level() > 1; }
    static bool IsLensFlareEnabled() { return Level() > 1; }
    static bool IsMenuShineLineRendererParticlesEnabled() { return Level() > 0; }

    static constexpr const char* kSurfaceReflectionDisabled = "SURFACE_REFLECTION_DISABLED";
    static constexpr const char* kSurfaceRippleEffectDisabled = "SURFACE_RIPPLE_EFFECT_DISABLED";
    static constexpr const char* kTerrainDirtDisabled = "TERRAIN_DIRT_DISABLED";
    static constexpr const char* kTerrainRockDisabled = "TERRAIN_ROCK_DISABLED";

private:
    static int Level();
};

}  // namespace sv
