/*
 * Reads and writes the player's settings through the preference store, turning a setting type into
 * its key on the way. The getters fall back to false, 0, 0.0 or empty text, so an absent setting
 * looks like one stored with that value; ExistsKey tells them apart. SetDefaultValuesIfNotExists
 * relies on that check, and ClearPrefs brings the settings back to the absent state.
 */
#include "data/save/PlayerPrefsHelper.h"

#include "data/save/InstallId.h"
#include "engine/platform/Preferences.h"

namespace sv {
namespace {

// ClearPrefs walks this list, so a new PrefType must be added here too, or its value survives the
// clearing.
constexpr PlayerPrefsHelper::PrefType kAllTypes[] = {
    PlayerPrefsHelper::PrefType::EnableMusic,
    PlayerPrefsHelper::PrefType::EnableSoundEffects,
    PlayerPrefsHelper::PrefType::Notifications,
    PlayerPrefsHelper::PrefType::SaveCloudBefore,
    PlayerPrefsHelper::PrefType::Name,
    PlayerPrefsHelper::PrefType::Photo,
    PlayerPrefsHelper::PrefType::CountryCode,
    PlayerPrefsHelper::PrefType::FPS60,
    PlayerPrefsHelper::PrefType::Graphics,
    PlayerPrefsHelper::PrefType::DynamicResolutionScale,
    PlayerPrefsHelper::PrefType::UnitSystemPreset,
};
constexpr int kDefaultUnitSystemPreset = 0;  ///< EU.

}  // namespace

bool PlayerPrefsHelper::ExistsKey(PrefType type) {
    return PlayerPrefs::HasKey(GetKey(type));
}
// Booleans are kept as integers: any stored non-zero value reads as true.
bool PlayerPrefsHelper::GetBool(const std::string& key) {
    return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) != 0;
}
void PlayerPrefsHelper::SetBool(const std::string& key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}
int PlayerPrefsHelper::GetInt(PrefType pref) {
    return PlayerPrefs::GetInt(GetKey(pref), 0);
}
void PlayerPrefsHelper::SetInt(PrefType pref, int value) {
    PlayerPrefs::SetInt(GetKey(pref), value);
}
float PlayerPrefsHelper::GetFloat(PrefType pref) {
    return PlayerPrefs::GetFloat(GetKey(pref), 0.0f);
}
void PlayerPrefsHelper::SetFloat(PrefType pref, float value) {
    PlayerPrefs::SetFloat(GetKey(pref), value);
}
std::string PlayerPrefsHelper::GetString(PrefType pref) {
    return PlayerPrefs::GetString(GetKey(pref), "");
}
void PlayerPrefsHelper::SetString(PrefType pref, const std::string& value) {
    PlayerPrefs::SetString(GetKey(pref), value);
}

// Existence is checked, not the value, so music switched off (stored 0) is not turned on again.
// Name, Photo, CountryCode and DynamicResolutionScale get no default here and stay absent until
// they are set.
void PlayerPrefsHelper::SetDefaultValuesIfNotExists(int defaultQualityLevel) {
    auto setDefault = [](PrefType type, int value) {
        if (!ExistsKey(type)) SetInt(type, value);
    };
    setDefault(PrefType::EnableMusic, 1);
    setDefault(PrefType::EnableSoundEffects, 1);
    setDefault(PrefType::Notifications, 1);
    setDefault(PrefType::SaveCloudBefore, 0);
    setDefault(PrefType::FPS60, 0);
    setDefault(PrefType::Graphics, defaultQualityLevel);
    setDefault(PrefType::UnitSystemPreset, kDefaultUnitSystemPreset);
}

void PlayerPrefsHelper::ClearPrefs() {
    for (PrefType type : kAllTypes) {
        if (ExistsKey(type)) PlayerPrefs::DeleteKey(GetKey(type));
    }
}

std::string PlayerPrefsHelper::GetUniqueUserID() {
    return InstallId::GetOrCreate(kUniqueUserIdKey);
}

bool PlayerPrefsHelper::IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace sv
