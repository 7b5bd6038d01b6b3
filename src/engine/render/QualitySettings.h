#pragma once

#include <array>
#include <string>

namespace sv {

/// What one quality level switches in the engine. The game picks the level; the presets hold the costs.
struct QualityPreset {
    std::string name;
    int maxAnisotropy = 1;           ///< Cap on a texture's anisotropy level; 1 turns it off.
    int pixelLightCount = 2;         ///< Point lights that shade surfaces, 0..2.
    int antiAliasing = 1;            ///< Multisample count for cameras that allow it.
    float particleBudget = 1.0f;     ///< Scales each particle system's maximum count, 0..1.
    float cullDistanceScale = 1.0f;  ///< Scales the cameras' per-layer cull distances.
    int shadowMapScale = 1;          ///< Multiplies the texels on a side of the game's sun shadow map.
};

/// Three presets, Low (0), Medium (1) and High (2), and the current one.
class QualitySettings {
public:
    static constexpr int kPresetCount = 3;

    static int Level();
    /// Values outside 0..2 are clamped.
    static void SetLevel(int level);
    static const QualityPreset& Current();
    static QualityPreset& Preset(int level);
    static const char* Name(int level);
};

}  // namespace sv
