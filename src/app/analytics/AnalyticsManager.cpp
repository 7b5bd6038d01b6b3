/*
 * Records game events and user properties as JSON lines in the events file, and keeps the last
 * value of each property in a state file so that it survives a restart. The first use of the
 * manager loads that state and fills in what is missing. A property setter stores its value and
 * then appends a property line; a getter makes sure the manager has started and then reads the
 * stored value. First-time events leave a mark in the same state, which stops them from being
 * recorded twice. The name of the latest event also goes to the crash keys.
 */
#include "app/analytics/AnalyticsManager.h"

#include <array>
#include <cctype>
#include <memory>

#include "app/analytics/AndroidEmulator.h"
#include "app/analytics/DiagnosticsFiles.h"
#include "app/analytics/FirebaseManager.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

// These keys are written to the state file, so renaming one makes the value stored under the old
// name unreachable and Start fills in a default again.
constexpr const char* SessionsPrefsKey = "AM_SESSIONS";
constexpr const char* DownloadStatusPrefsKey = "AM_DOWNLOAD_STATUS";
constexpr const char* GraphicsSettingPrefsKey = "AM_GRAPHICS_SETTING";
constexpr const char* ABTestPrefsKey = "AM_AB_TEST";
constexpr const char* InstallerOriginPrefsKey = "AM_INSTALLER_ORIGIN";
constexpr const char* EmulatorPrefsKey = "AM_EMULATOR";
constexpr const char* MenuFirstInteractionPrefsKey = "AM_MENU_FIRST_INTERACTION";

constexpr const char* kApiKeySetting = "analytics.apiKey";
constexpr const char* kDefaultApiKey = "5e0e5fd2bf77dc3b07c5b946c4e34a70";
constexpr std::size_t kApiKeyLength = 32;
constexpr const char* kFirstTimePrefix = "ftue_";
/// A desktop build was not installed through a store.
constexpr const char* kDesktopInstallerName = "desktop";
constexpr float kABTestSplit = 0.5f;

// Indexed by the number of the Event, so the order here must match the enum. A list that is too
// long does not compile, but a short one does and leaves empty names at the end.
constexpr std::array<std::string_view, AnalyticsManager::kEventCount> kEventNames = {
    "start_app",
    "ftue_splash_loading_start",
    "ftue_splash_loading_complete",
    "ftue_tutorial_race_intro_start",
    "ftue_tutorial_race_intro_complete",
    "ftue_tutorial_race_countdown",
    "ftue_tutorial_race_start",
    "ftue_tutorial_race_steer_start",
    "ftue_tutorial_race_steer_complete",
    "ftue_tutorial_race_nitro_start",
    "ftue_tutorial_race_nitro_complete",
    "ftue_tutorial_race_end",
    "ftue_new_car_obtained",
    "ftue_pack",
    "ftue_end_prizes",
    "ftue_main_menu_play",
    "ftue_car_selected",
    "ftue_garage_play",
    "garage_opened",
    "start_cup",
    "end_cup",
    "start_race",
    "end_race",
    "car_bought",
    "car_visualized",
    "car_upgraded",
    "car_tuned",
    "car_customized",
    "pack_unlocked",
    "pack_opened",
    "interstitial",
    "rewarded",
    "iap_store_access",
    "mission_completed",
    "mission_claimed",
    "daily_rewards_opened",
    "daily_rewards_claimed",
    "start_download",
    "end_download",
};

/// The stored values of the analytics: the "AM_" mirrors and the marks of the first-time events, kept across runs
/// in the data folder.
class StoredValues {
public:
    // One shared copy for the whole process. It outlives ResetInstance, which is why Start reloads
    // it.
    static StoredValues& Get() {
        static StoredValues values;
        return values;
    }
    // Replaces everything in memory with the file's contents. A missing file gives an empty
    // object, and Start then sees every key as absent.
    void Reload() { _values = DiagnosticsFiles::ReadObject(DiagnosticsFiles::StateFile()); }
    bool Has(const std::string& key) const { return _values.contains(key); }
    // A value of another JSON type, such as a string or 1.0, counts as absent and gives the
    // fallback.
    int GetInt(const std::string& key, int fallback) const {
        auto it = _values.find(key);
        return it != _values.end() && it->is_number_integer() ? it->get<int>() : fallback;
    }
    void SetInt(const std::string& key, int value) { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) { Set(key, value); }

private:
    // Each change rewrites the whole state file, so the file follows memory without a separate
    // save step.
    void Set(const std::string& key, nlohmann::json value) {
        _values[key] = std::move(value);
        DiagnosticsFiles::WriteAtomically(DiagnosticsFiles::StateFile(),
                                          _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    nlohmann::json _values = nlohmann::json::object();
};

// Owns the manager. Being a local static, it is built on first use and does not depend on the
// initialization order of other source files.
std::unique_ptr<AnalyticsManager>& Holder() {
    static std::unique_ptr<AnalyticsManager> holder;
    return holder;
}

// Accepts exactly 32 characters, each a digit or a lowercase a to f; an uppercase A is refused.
bool IsApiKey(std::string_view key) {
    if (key.size() != kApiKeyLength) return false;
    for (char c : key) {
        // The cast matters because isdigit is undefined for a negative char.
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    }
    return true;
}

// Each alternative keeps its JSON type: the integer 7 becomes 7, true becomes true, and text
// becomes a string.
nlohmann::json ToJson(const AnalyticsParameters::Value& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

AnalyticsManager::AnalyticsManager() = default;

AnalyticsManager& AnalyticsManager::instance() {
    std::unique_ptr<AnalyticsManager>& holder = Holder();
    if (!holder) {
        // The holder must be filled before Start runs. Start calls setters that come back through
        // instance(), and with an empty holder each of them would create and start another manager
        // without end.
        holder.reset(new AnalyticsManager());
        holder->Start();
    }
    return *holder;
}

// Only the manager goes. The stored values remain in memory until the next instance() call starts
// a new manager and reloads them from the file.
void AnalyticsManager::ResetInstance() {
    Holder().reset();
}

// A number outside the table gives an empty name instead of reading past its end.
std::string_view AnalyticsManager::EventName(Event e) {
    auto index = static_cast<std::size_t>(e);
    return index < kEventNames.size() ? kEventNames[index] : std::string_view();
}

// These names are what the property lines carry, while the state file holds the numbers. A number
// without an enumerator gives an empty name.
std::string_view AnalyticsManager::Name(DownloadStatus v) {
    switch (v) {
        case DownloadStatus::none: return "none";
        case DownloadStatus::success: return "success";
        case DownloadStatus::success_after_fail: return "success_after_fail";
        case DownloadStatus::fail: return "fail";
    }
    return "";
}

std::string_view AnalyticsManager::Name(GraphicsSetting v) {
    switch (v) {
        case GraphicsSetting::default_high: return "default_high";
        case GraphicsSetting::default_medium: return "default_medium";
        case GraphicsSetting::default_low: return "default_low";
        case GraphicsSetting::changed_high: return "changed_high";
        case GraphicsSetting::changed_medium: return "changed_medium";
        case GraphicsSetting::changed_low: return "changed_low";
    }
    return "";
}

std::string_view AnalyticsManager::Name(ABTest v) {
    return v == ABTest::A ? "A" : v == ABTest::B ? "B" : "";
}

std::string_view AnalyticsManager::Name(MenuFirstInteraction v) {
    switch (v) {
        case MenuFirstInteraction::none: return "none";
        case MenuFirstInteraction::garage: return "garage";
        case MenuFirstInteraction::play: return "play";
        case MenuFirstInteraction::offer: return "offer";
    }
    return "";
}

// Loads the stored values before testing them, then sets only the missing ones, so choices from
// earlier runs stay. On a first run each of the seven properties is set and recorded once.
void AnalyticsManager::Start() {
    StoredValues& stored = StoredValues::Get();
    stored.Reload();
    // The key is a setting; it is checked and kept, and never written to the log.
    _apiKey = Settings::Current().Get<std::string>(kApiKeySetting, kDefaultApiKey);
    // A malformed key only causes a warning that names the setting, not its value; the start goes
    // on.
    if (!IsApiKey(_apiKey)) Log::Warning("[AnalyticsManager] The setting {} is not a valid key", kApiKeySetting);
    _logging = true;

    if (!stored.Has(SessionsPrefsKey)) SetSessions(0);
    if (!stored.Has(DownloadStatusPrefsKey)) SetDownloadStatus(DownloadStatus::none);
    if (!stored.Has(GraphicsSettingPrefsKey)) {
        // The device's level is turned into a default_ value: 2 gives default_high, 1
        // default_medium, and the rest default_low.
        int deviceLevel = static_cast<int>(GameQualitySettings::GetDefaultQualityLevelForDevice());
        SetGraphicsSetting(GraphicsSettingFromQualityLevel(deviceLevel, true));
    }
    // Drawn once and then stored, so an installation stays in its group across runs.
    if (!stored.Has(ABTestPrefsKey)) SetABTest(Random::Value() < kABTestSplit ? ABTest::A : ABTest::B);
    if (!stored.Has(EmulatorPrefsKey)) SetEmulator(AndroidEmulator::IsEmulator());
    if (!stored.Has(InstallerOriginPrefsKey)) SetInstallerOrigin(kDesktopInstallerName);
    if (!stored.Has(MenuFirstInteractionPrefsKey)) SetMenuFirstInteraction(MenuFirstInteraction::none);
}

// Appends the event with its parameters to the events file. A first-time event that already has
// its mark stops early and only updates the crash key.
void AnalyticsManager::SendEvent(Event e, const AnalyticsParameters* parameters) {
    std::string name(EventName(e));
    if (name.starts_with(kFirstTimePrefix)) {
        StoredValues& stored = StoredValues::Get();
        // The mark must be read before it is set on the next line, or the first sending would
        // already look like a repeat.
        bool sentBefore = stored.Has(name);
        stored.SetInt(name, 1);
        if (sentBefore) {
            FirebaseManager::SetCustomKey("Last event", name);
            return;
        }
    }
    nlohmann::json line = {{"event", name}};
    // Starts as an object so that an event without parameters is written with {} and not null.
    nlohmann::json values = nlohmann::json::object();
    if (parameters) {
        for (const auto& [key, value] : parameters->Items()) values[key] = ToJson(value);
    }
    line["parameters"] = std::move(values);
    DiagnosticsFiles::AppendEvent(line);
    if (_logging) Log::Debug("[Analytics] {}", name);
    FirebaseManager::SetCustomKey("Last event", name);
}

// Property lines share the events file with the events but have the fields userProperty and value.
// They do not touch the last-event crash key.
void AnalyticsManager::SendUserProperty(std::string_view name, AnalyticsParameters::Value value) {
    DiagnosticsFiles::AppendEvent({{"userProperty", name}, {"value", ToJson(value)}});
}

void AnalyticsManager::SetSessions(int sessions) {
    StoredValues::Get().SetInt(SessionsPrefsKey, sessions);
    instance().SendUserProperty("session_number", std::int64_t{sessions});
}

int AnalyticsManager::GetSessions() {
    // Called for its side effect: the first use loads the state file that the next line reads
    // from.
    instance();
    return StoredValues::Get().GetInt(SessionsPrefsKey, 0);
}

// The number is stored and the name is recorded. Stored numbers outlive a run, so existing
// enumerators must keep their values.
void AnalyticsManager::SetDownloadStatus(DownloadStatus status) {
    StoredValues::Get().SetInt(DownloadStatusPrefsKey, static_cast<int>(status));
    // The explicit string is needed because a string_view does not convert implicitly to the
    // variant's text alternative.
    instance().SendUserProperty("download_status", std::string(Name(status)));
}

AnalyticsManager::DownloadStatus AnalyticsManager::GetDownloadStatus() {
    instance();
    return static_cast<DownloadStatus>(StoredValues::Get().GetInt(DownloadStatusPrefsKey, 0));
}

void AnalyticsManager::SetGraphicsSetting(GraphicsSetting setting) {
    StoredValues::Get().SetInt(GraphicsSettingPrefsKey, static_cast<int>(setting));
    instance().SendUserProperty("graphics_setting", std::string(Name(setting)));
}

AnalyticsManager::GraphicsSetting AnalyticsManager::GetGraphicsSetting() {
    instance();
    // The fallback is spelled out because 0 would mean default_high here.
    return static_cast<GraphicsSetting>(
        StoredValues::Get().GetInt(GraphicsSettingPrefsKey, static_cast<int>(GraphicsSetting::default_low)));
}

void AnalyticsManager::SetABTest(ABTest group) {
    StoredValues::Get().SetInt(ABTestPrefsKey, static_cast<int>(group));
    instance().SendUserProperty("ab_test", std::string(Name(group)));
}

AnalyticsManager::ABTest AnalyticsManager::GetABTest() {
    instance();
    // The fallback 0 is group A.
    return static_cast<ABTest>(StoredValues::Get().GetInt(ABTestPrefsKey, 0));
}

void AnalyticsManager::SetEmulator(bool emulator) {
    StoredValues::Get().SetInt(EmulatorPrefsKey, emulator ? 1 : 0);
    instance().SendUserProperty("is_emulator", emulator);
}

bool AnalyticsManager::IsEmulator() {
    instance();
    return StoredValues::Get().GetInt(EmulatorPrefsKey, 0) > 0;
}

void AnalyticsManager::SetInstallerOrigin(const std::string& origin) {
    StoredValues::Get().SetString(InstallerOriginPrefsKey, origin);
    instance().SendUserProperty("installer_origin", origin);
}

void AnalyticsManager::SetMenuFirstInteraction(MenuFirstInteraction interaction) {
    StoredValues& stored = StoredValues::Get();
    // The none that Start stores is 0 and leaves the slot open. After garage (1) is stored, a
    // later play (2) returns here, neither stored nor recorded.
    if (stored.Has(MenuFirstInteractionPrefsKey) && stored.GetInt(MenuFirstInteractionPrefsKey, 0) != 0) return;
    stored.SetInt(MenuFirstInteractionPrefsKey, static_cast<int>(interaction));
    instance().SendUserProperty("menu_first_interaction", std::string(Name(interaction)));
}

// Keeps the device's own choice apart from the player's: level 2 gives default_high when isDefault
// is set and changed_high otherwise.
AnalyticsManager::GraphicsSetting AnalyticsManager::GraphicsSettingFromQualityLevel(int level, bool isDefault) {
    if (isDefault) {
        if (level == kQualityHigh) return GraphicsSetting::default_high;
        if (level == kQualityMedium) return GraphicsSetting::default_medium;
        return GraphicsSetting::default_low;
    }
    // Unknown (-1) counts as low. A level outside the known four, such as 3, gives default_low
    // even though isDefault is false.
    switch (level) {
        case kQualityUnknown:
        case kQualityLow: return GraphicsSetting::changed_low;
        case kQualityMedium: return GraphicsSetting::changed_medium;
        case kQualityHigh: return GraphicsSetting::changed_high;
        default: return GraphicsSetting::default_low;
    }
}

}  // namespace sv
