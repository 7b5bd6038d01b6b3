#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace sv {

class Transform;

/// The garage's pictures of parts, by the name the design data gives them (a core part's `uiPrefab`, a tuning
/// part's ident), and the texts' base colour. The screen's layout fills them; a name without a picture places
/// nothing.
struct GarageParts {
    using PictureBuilder = std::function<void(std::string_view name, Transform& parent)>;
    static inline PictureBuilder pictureBuilder;

    /// Destroys the children of `parent`, then places the picture named `name` under it.
    static void PlacePicture(std::string_view name, Transform& parent);
    /// The colour of the catalogue's base interface material (the accent), white when it is unset.
    static glm::vec4 BaseColor();
    /// "Level   N" then " / M" in the base colour; with `wholeInBase` the first part is coloured too.
    static std::string LevelText(int level, int levelCount, bool wholeInBase);
    /// The same with the fixed, unlocalised caption of the footer's tuning slots.
    static std::string SlotLevelText(int level, int levelCount);
};

/// The rewarded videos that pay for upgrades, as the garage asks for them. The video service answers here.
struct GarageVideos {
    static constexpr const char* UPGRADE_CORE_PART = "UpgradeCorePart";
    static constexpr const char* UPGRADE_TUNING_PART = "UpgradeTuningPart";
    /// Whether a video of the placement can be watched now.
    static bool IsVideoRequestAvailable(const std::string& placement);
    /// Plays a video; the answer is true once it was watched to the end.
    static void RequestAndPlayVideo(bool showErrorPrompt, const std::string& placement,
                                    std::function<void(bool)> answer);
};

}  // namespace sv

namespace sv {

/// The interface sounds of the garage and the profile.
enum class GarageSound { Upgrade, Install, Uninstall, InstallSkin, InstallWheels, FullscreenEnter, FullscreenExit };
/// Plays one on the audio manager's interface source; nothing without an audio manager.
void PlayGarageSound(GarageSound sound);

}  // namespace sv
