#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Localization.h"

namespace sv {

/// The one lookup of translated texts used across the game, and the stored language choice.
class LocalizationUtil {
public:
    static constexpr std::string_view LanguagePrefsKey = "LU_LANGUAGE";
    static constexpr std::string_view DefaultLanguage = "en";

    /// The text of `key` in the active language, or `key` itself when there is none. A key missing from loaded
    /// language data is logged as an error once, so that a test or journey that shows it fails.
    static std::string Get(std::string_view key);
    /// The stored language; on first use the device's language when it is shipped, else English, is stored.
    static std::string GetCurrentLanguage();
    /// Stores the choice; the texts shown switch only when the game applies it (at start-up, or on reload).
    static void SetCurrentLanguage(std::string_view languageCode);
    static std::vector<LanguageInfo> GetAvailableLanguages();
    /// The native name of a language, or the code when no such language is known.
    static std::string GetLanguageNameFromCode(std::string_view languageCode);
    static std::string GetCurrentLanguageName() { return GetLanguageNameFromCode(GetCurrentLanguage()); }
};

namespace StringExtensions {
/// The language data's text for the key as it stands: empty when missing, no fallback to the key.
std::string Localize(std::string_view key);
}  // namespace StringExtensions

}  // namespace sv
