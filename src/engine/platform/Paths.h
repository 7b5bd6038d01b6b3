#pragma once

#include <filesystem>

namespace sv {

/// Where the game finds its files and keeps the player's.
class Paths {
public:
    /// The user's data folder (saves, preferences, logs), made when missing. From SDL, so it follows
    /// XDG_DATA_HOME on Linux; a test or tool may point it elsewhere.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(const std::filesystem::path& folder);
    /// The shipped assets (bundles, shaders, settings): `share/sorvanta` beside the executable's `bin` folder.
    static std::filesystem::path AssetFolder();
    static void SetAssetFolder(const std::filesystem::path& folder);
    /// Forgets the overrides.
    static void Reset();
};

}  // namespace sv
