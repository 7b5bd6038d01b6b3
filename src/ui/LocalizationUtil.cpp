/*
 * Looks up translated texts, falling back to the key, and keeps the player's language choice in
 * the preferences. Lookups read the language that is active in Localization, while getting or
 * setting the current language touches only the stored value. The two can therefore differ until
 * other code hands the stored code to SetActiveLanguage.
 */
#include "ui/LocalizationUtil.h"

#include <set>

#include "engine/platform/Log.h"

#include "engine/platform/Preferences.h"

namespace sv {
namespace {

bool HasStoredLanguage() {
    return PlayerPrefs::HasKey(LocalizationUtil::LanguagePrefsKey);
}
std::string StoredLanguage() {
    return PlayerPrefs::GetString(LocalizationUtil::LanguagePrefsKey);
}
void StoreLanguage(std::string_view code) {
    PlayerPrefs::SetString(LocalizationUtil::LanguagePrefsKey, code);
}

}  // namespace

std::string LocalizationUtil::Get(std::string_view key) {
    if (!Localization::IsLoaded()) return std::string(key);
    const std::string* text = Localization::Text(key);
    if (text && !text->empty()) return *text;
    static std::set<std::string> reported;
    static std::uint64_t reportedGeneration = 0;
    // Loading or clearing language data moves the generation and empties the set, so a key still
    // missing after a reload is logged again.
    if (reportedGeneration != Localization::Generation()) {
        reported.clear();
        reportedGeneration = Localization::Generation();
    }
    // The language is part of the id, so a key missing in both "en" and "fr" is reported once for
    // each.
    std::string id = Localization::ActiveLanguage() + ":" + std::string(key);
    if (reported.insert(id).second) {
        Log::Error("[LocalizationUtil] no text for \"{}\" in \"{}\"", key, Localization::ActiveLanguage());
    }
    return std::string(key);
}

std::string LocalizationUtil::GetCurrentLanguage() {
    if (!HasStoredLanguage()) {
        std::optional<std::string> device = Localization::DeviceLanguage();
        // The check needs language data to be loaded already: with none, even a shipped device
        // language ends as the default, and the stored value wins on later calls.
        StoreLanguage(device && Localization::FindLanguage(*device) ? *device : std::string(DefaultLanguage));
    }
    return StoredLanguage();
}

void LocalizationUtil::SetCurrentLanguage(std::string_view languageCode) {
    StoreLanguage(languageCode);
}

std::vector<LanguageInfo> LocalizationUtil::GetAvailableLanguages() {
    return Localization::Languages();
}

std::string LocalizationUtil::GetLanguageNameFromCode(std::string_view languageCode) {
    if (const LanguageInfo* l = Localization::FindLanguage(languageCode)) return l->nativeName;
    return std::string(languageCode);
}

std::string StringExtensions::Localize(std::string_view key) {
    const std::string* text = Localization::Text(key);
    return text ? *text : std::string();
}

}  // namespace sv
