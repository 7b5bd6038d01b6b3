#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Event.h"

namespace sv {

class AssetBundle;

/// A language the game ships texts for.
struct LanguageInfo {
    std::string code;        ///< "en", "fr", ...
    std::string nativeName;  ///< "English", "Français", ...
};

/// The game's language data: the texts of every key in every shipped language, read from the locale files
/// (assets/locales/<code>.json: {"language": {"code", "name"}, "texts": {key: text}}), the active language and the
/// event that tells texts to refresh when it changes. Main thread only.
class Localization {
public:
    /// Reads every locale file of a folder ("<code>.json", or "<area>.<code>.json" for a language split by area of
    /// the game); false (with an error logged) when none could be read.
    static bool LoadFolder(const std::filesystem::path& folder);
    /// Reads the locale files of a bundle (assets under "locales/").
    static bool LoadBundle(const AssetBundle& bundle);
    /// Adds one language from the text of its file, or adds its texts to a language already read; false (logged)
    /// when the text is malformed.
    static bool LoadLanguage(std::string_view json, std::string_view source);
    /// Forgets everything (tests).
    static void Clear();

    /// Whether language data is loaded: the "language manager" exists.
    static bool IsLoaded();
    static const std::vector<LanguageInfo>& Languages();
    static const LanguageInfo* FindLanguage(std::string_view code);

    /// The language whose texts Text() returns; the first loaded language until one is chosen.
    static const std::string& ActiveLanguage();
    /// Switches the texts shown and raises onLanguageChanged; false for a language that is not loaded.
    static bool SetActiveLanguage(std::string_view code);
    /// The text of a key in the active language, or nullptr when it has none.
    static const std::string* Text(std::string_view key);
    /// The text of a key in a given language, or nullptr.
    static const std::string* Text(std::string_view code, std::string_view key);
    /// Every key of a language, sorted.
    static std::vector<std::string> Keys(std::string_view code);

    /// The device's language from its locale settings (LC_ALL, LC_MESSAGES, LANG), e.g. "fr" for "fr_FR.UTF-8".
    static std::optional<std::string> DeviceLanguage();

    /// Moves whenever language data is loaded or cleared.
    static std::uint64_t Generation();

    /// Raised after the active language changed; text binders refresh on it.
    static Event<>& onLanguageChanged();
};

}  // namespace sv
