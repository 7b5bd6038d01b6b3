#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

    /// Replaces `path` with `data` so that a crash at any moment leaves either the old file or the new one: the
    /// data goes to a temporary file beside it, is flushed to the disk, and is renamed over the old file. The old
    /// file is never deleted first. `ownerOnly` makes the file readable by its owner alone (0600). Returns false
    /// (and the reason in `error`) when any step fails; the old file is then untouched.
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, bool ownerOnly,
                                    std::string* error = nullptr);
};

}  // namespace sv
