#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sv {

/// Where analytics and crash breadcrumbs go on a desktop: small files in the data folder, never the network.
class DiagnosticsFiles {
public:
    /// Largest events file before it is rotated, bytes; one older file is kept.
    static constexpr std::size_t kMaxEventsFileBytes = 256 * 1024;
    /// Crash keys kept, and the longest key or value, characters.
    static constexpr std::size_t kMaxCrashKeys = 64;
    static constexpr std::size_t kMaxCrashKeyLength = 1024;

    static std::filesystem::path Folder();
    static std::filesystem::path EventsFile();
    static std::filesystem::path CrashKeysFile();
    static std::filesystem::path StateFile();

    /// Appends one JSON line to the events file, rotating it first when the line would pass the limit.
    static void AppendEvent(const nlohmann::json& line);
    /// Sets one crash key in the crash-keys file.
    static void SetCrashKey(std::string_view key, std::string_view value);
    static nlohmann::json ReadCrashKeys();

    /// Reads a JSON object file; an empty object when it is missing or unreadable.
    static nlohmann::json ReadObject(const std::filesystem::path& path);
    /// Writes a file whole through a temporary, so a crash never leaves half of it; readable by its owner only.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view contents);
};

}  // namespace sv
