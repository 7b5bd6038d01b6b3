#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sv {

/// A settings file that cannot be read; the message names the file and the line and column of the fault.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The game's settings (service hosts, keys, ad unit ids, tuning switches): the shipped `settings.json`, with a
/// `settings.json` in the user's data folder laid over it key by key.
class Settings {
public:
    Settings() = default;
    explicit Settings(nlohmann::json root) : _root(std::move(root)) {}

    /// Reads the defaults (required) and the override (optional: a missing file is no override).
    static Settings Load(const std::filesystem::path& defaults, const std::filesystem::path& override);
    /// Parses one settings file; throws SettingsError naming `path` and the position of a syntax error.
    static nlohmann::json ReadFile(const std::filesystem::path& path);

    /// A value by dotted path ("backend.host"); `fallback` when absent or of another type.
    template <class T>
    T Get(std::string_view dottedPath, T fallback) const {
        const nlohmann::json* node = Find(dottedPath);
        if (!node) return fallback;
        try {
            return node->get<T>();
        } catch (const nlohmann::json::exception&) {
            return fallback;
        }
    }
    bool Has(std::string_view dottedPath) const { return Find(dottedPath) != nullptr; }
    const nlohmann::json& Root() const { return _root; }

    /// The settings of the running game.
    static const Settings& Current();
    static void SetCurrent(Settings settings);

private:
    const nlohmann::json* Find(std::string_view dottedPath) const;
    nlohmann::json _root = nlohmann::json::object();
};

}  // namespace sv
