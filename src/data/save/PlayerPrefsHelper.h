#pragma once

#include <string>

namespace sv {

/// The player's typed settings in the preference store, each under "playerPrefKey_" + its number, and the
/// per-install id "UniqueUserID" that marks the owner of the local save.
class PlayerPrefsHelper {
public:
    enum class PrefType : int {
        EnableMusic = 100,
        EnableSoundEffects = 200,
        Notifications = 300,
        SaveCloudBefore = 400,
        Name = 500,
        Photo = 600,
        CountryCode = 700,
        FPS60 = 800,
        Graphics = 900,
        DynamicResolutionScale = 1000,
        UnitSystemPreset = 1100,
    };

    static constexpr const char* kUniqueUserIdKey = "UniqueUserID";

    static std::string GetKey(PrefType type) { return "playerPrefKey_" + std::to_string(static_cast<int>(type)); }
    static bool ExistsKey(PrefType type);
    static bool GetBool(PrefType pref) { return GetBool(GetKey(pref)); }
    static bool GetBool(const std::string& key);
    static void SetBool(PrefType pref, bool value) { SetBool(GetKey(pref), value); }
    static void SetBool(const std::string& key, bool value);
    static int GetInt(PrefType pref);
    static void SetInt(PrefType pref, int value);
    static float GetFloat(PrefType pref);
    static void SetFloat(PrefType pref, float value);
    static std::string GetString(PrefType pref);
    static void SetString(PrefType pref, const std::string& value);

    /// Writes the default of every setting that has one and is not stored yet; stored values stay.
    /// `defaultQualityLevel` is the device's quality level (Low 0, Medium 1, High 2).
    static void SetDefaultValuesIfNotExists(int defaultQualityLevel = kDefaultQualityLevel);
    /// Deletes every typed setting; the per-install id and other keys stay.
    static void ClearPrefs();
    /// The per-install id: a random GUID in its standard lower-case text form, made on first request.
    static std::string GetUniqueUserID();
    static bool IsDevelopmentBuild();

    /// The quality level of a device whose quality nobody has measured yet.
    static constexpr int kDefaultQualityLevel = 1;
};

}  // namespace sv
