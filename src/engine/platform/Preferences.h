#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sv {

/// The player's typed key-value preferences (settings that are not progress). Every change is written at once,
/// atomically, to `prefs.json` in the data folder, readable by its owner only; the file is read on first use.
/// A value keeps its type: reading a key of another type gives the fallback.
class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);

    /// Writes the store now (it is written after every change anyway).
    static void Save();
    /// Forgets the values in memory and reads them again from `file` (tests; the default is the data folder's).
    static void UseFile(const std::filesystem::path& file);
    static std::filesystem::path File();
};

}  // namespace sv
