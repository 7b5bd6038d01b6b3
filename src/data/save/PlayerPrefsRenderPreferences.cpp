/*
 * Connects the renderer's settings interface to the preference store. Reads give an empty optional
 * for a missing key or a value of another type, so a caller can tell "not set" from a stored 0;
 * writes and deletions pass straight through. Install makes an object of this class the current
 * one.
 */
#include "data/save/PlayerPrefsRenderPreferences.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/platform/Preferences.h"

namespace sv {
namespace {

// Returned by the store for a key that holds a value of another type; such a value counts as absent.
constexpr int kNoInt = INT_MIN;

}  // namespace

std::optional<int> PlayerPrefsRenderPreferences::GetInt(std::string_view key) const {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // A stored INT_MIN cannot be told from the fallback and reads as absent too.
    int value = PlayerPrefs::GetInt(key, kNoInt);
    return value == kNoInt ? std::nullopt : std::optional<int>(value);
}

void PlayerPrefsRenderPreferences::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}

std::optional<float> PlayerPrefsRenderPreferences::GetFloat(std::string_view key) const {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    float value = PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    // NaN does not equal itself, so a comparison with == would miss the fallback.
    return std::isnan(value) ? std::nullopt : std::optional<float>(value);
}

void PlayerPrefsRenderPreferences::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

void PlayerPrefsRenderPreferences::DeleteKey(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
}

void PlayerPrefsRenderPreferences::Install() {
    if (dynamic_cast<PlayerPrefsRenderPreferences*>(&Current())) return;
    SetCurrent(std::make_shared<PlayerPrefsRenderPreferences>());
}

}  // namespace sv
