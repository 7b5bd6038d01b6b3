#pragma once

#include "visuals/RenderPreferences.h"

namespace sv {

/// Keeps the rendering settings (the Graphics quality level and the dynamic render scale) in the player's
/// preference store under their typed keys, so that they outlive the run like every other setting.
class PlayerPrefsRenderPreferences : public RenderPreferences {
public:
    std::optional<int> GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    std::optional<float> GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override;
    void DeleteKey(std::string_view key) override;

    /// Makes the preference store the one the renderer reads, unless it is already.
    static void Install();
};

}  // namespace sv
