/*
 * Chooses a graphics level and pushes it to the engine preset and the global shader keywords. At
 * startup Initialize() takes the stored level if there is one, and otherwise derives one from the
 * Android API level in the operating-system description. Everything that asks for the level later
 * reads it back from the engine, so the preset has to be set before the keywords are updated.
 * Saving and applying are separate steps: a caller who wants both makes both calls.
 */
#include "visuals/GameQualitySettings.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "visuals/RenderPreferences.h"

namespace sv {

namespace {

constexpr std::string_view kApiMarker = "API-";
constexpr int kLowestMediumApi = 21;  ///< Android API levels below this get Low.
constexpr int kLowestHighApi = 28;    ///< ... and from this one on, High.

// Held in a function-local static, so it exists from the first call on, whatever the order of
// static initialization. Empty means that no override is set.
std::string& DescriptionOverride() {
    static std::string description;
    return description;
}

// Brings any integer into the range of the presets: -1 (Unknown) becomes Low, and 7 becomes High.
GameQualitySettings::QualityLevel Clamped(int value) {
    return static_cast<GameQualitySettings::QualityLevel>(std::clamp(value, 0, QualitySettings::kPresetCount - 1));
}

/// The two characters after the marker as a number, white space around it allowed; nullopt when they are not one.
std::optional<int> ParseApiLevel(std::string_view digits) {
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is not a digit, so the end check rejects "2x",
    // while "9 " was trimmed above and gives 9.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

int GameQualitySettings::Level() {
    return QualitySettings::Level();
}

GameQualitySettings::QualityLevel GameQualitySettings::CurrentLevel() {
    return Clamped(Level());
}

const char* GameQualitySettings::Name(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low: return "Low";
        case QualityLevel::Medium: return "Medium";
        case QualityLevel::High: return "High";
        case QualityLevel::Unknown: break;
    }
    // Reached by Unknown and by any value cast from outside the enum.
    return "Unknown";
}

GameQualitySettings::QualityLevel GameQualitySettings::GetPlayerPrefsQualityLevel() {
    std::optional<int> stored = RenderPreferences::Current().GetInt(RenderPreferences::kGraphicsKey);
    if (!stored) return QualityLevel::Unknown;
    // A value written by another build or by hand must still select one of the three presets.
    return Clamped(*stored);
}

void GameQualitySettings::SavePlayerPrefsQualityLevel(QualityLevel level) {
    // Stored as given, without clamping; GetPlayerPrefsQualityLevel() clamps on reading.
    RenderPreferences::Current().SetInt(RenderPreferences::kGraphicsKey, static_cast<int>(level));
}

std::string GameQualitySettings::OperatingSystemDescription() {
    if (!DescriptionOverride().empty()) return DescriptionOverride();
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

void GameQualitySettings::SetOperatingSystemDescription(std::string description) {
    DescriptionOverride() = std::move(description);
}

GameQualitySettings::QualityLevel GameQualitySettings::QualityLevelForOperatingSystem(std::string_view description) {
    QualityLevel level = QualityLevel::Medium;
    std::size_t marker = description.find(kApiMarker);
    // A found marker lies wholly inside the description, so the subtraction cannot wrap around.
    // Fewer than two characters after it count as no API level, and the result stays Medium.
    if (marker != std::string_view::npos && description.size() - (marker + kApiMarker.size()) >= 2) {
        std::string_view digits = description.substr(marker + kApiMarker.size(), 2);
        if (std::optional<int> api = ParseApiLevel(digits)) {
            // "API-19" gives Low, "API-21" Medium and "API-28" High; both limits belong to the
            // higher level.
            level = *api < kLowestMediumApi ? QualityLevel::Low
                                            : (*api < kLowestHighApi ? QualityLevel::Medium : QualityLevel::High);
        } else {
            Log::Warning("Quality: \"{}\" after \"{}\" is not an API level", digits, kApiMarker);
        }
    }
    Log::Info("OS: {} - Quality: {}", description, Name(level));
    return level;
}

GameQualitySettings::QualityLevel GameQualitySettings::GetDefaultQualityLevelForDevice() {
    return QualityLevelForOperatingSystem(OperatingSystemDescription());
}

void GameQualitySettings::Initialize() {
    QualityLevel level = GetPlayerPrefsQualityLevel();
    if (level == QualityLevel::Unknown) level = GetDefaultQualityLevelForDevice();
    QualitySettings::SetLevel(static_cast<int>(level));
    // Must follow SetLevel(), because the keywords are worked out from the engine's current level.
    UpdateShaderKeywords();
    // The tween package grows as needed, so there is no capacity to reserve here.
}

void GameQualitySettings::SetQualityLevel(QualityLevel qualityLevel) {
    QualitySettings::SetLevel(static_cast<int>(Clamped(static_cast<int>(qualityLevel))));
    UpdateShaderKeywords();
}

void GameQualitySettings::UpdateShaderKeywords() {
    // The keywords name what is switched off, so the low level enables them. The limit is the same
    // as in the header's switches for reflection, dirt and rock, and has to change together with
    // them; ripple is off at every level in both places.
    bool low = Level() <= 0;
    EnableShaderKeyword(kSurfaceReflectionDisabled, low);
    EnableShaderKeyword(kSurfaceRippleEffectDisabled, true);
    EnableShaderKeyword(kTerrainDirtDisabled, low);
    EnableShaderKeyword(kTerrainRockDisabled, low);
}

void GameQualitySettings::EnableShaderKeyword(std::string_view keyword, bool enable) {
    if (enable) {
        Shader::EnableKeyword(keyword);
    } else {
        Shader::DisableKeyword(keyword);
    }
}

}  // namespace sv
