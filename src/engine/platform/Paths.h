#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sv {

/// Where the game keeps its files: the user's data folder (progress, preferences, logs) and the asset folder that
/// ships beside the executable.
class Paths {
public:
    /// The user's data folder, created (readable by its owner only) when missing: `$XDG_DATA_HOME/Sorvanta/`, else
    /// `~/.local/share/Sorvanta/`, unless a test set another one.
    static std::filesystem::path DataFolder();
    /// Replaces the data folder (tests); an empty path returns to the user's folder.
    static void SetDataFolder(const std::filesystem::path& folder);

    /// The user's cache folder, for what the game can make again (the graphics driver's compiled shaders):
    /// `$XDG_CACHE_HOME/Sorvanta/`, else `~/.cache/Sorvanta/`. Created when missing.
    static std::filesystem::path CacheFolder();

    /// `share/sorvanta` next to the executable's `bin/` folder, unless set.
    static std::filesystem::path AssetFolder();
    static void SetAssetFolder(const std::filesystem::path& folder);
    /// Forgets the overrides (tests).
    static void Reset();

    /// Replaces `path` with `data` so that a crash at any moment leaves either the old file or the new one: the
    /// data goes to a temporary file beside it, is flushed to the disk, and is renamed over the old file. The old
    /// file is never deleted first. `ownerOnly` makes the file readable by its owner alone (0600). Returns false
    /// (and the reason in `error`) when any step fails; the old file is then untouched.
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, bool ownerOnly,
                                    std::string* error = nullptr);
};

}  // namespace sv
