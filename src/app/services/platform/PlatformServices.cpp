/*
 * Offers store reviews, local notifications and version comparison. The two managers are
 * singletons picked by class name from a small table; their base classes decide whether or which
 * way to act, and the chosen subclass passes the work to the engine's services. Versions are
 * parsed leniently into three numbers and compared from the most significant one down.
 */
#include "app/services/platform/PlatformServices.h"

#include <charconv>
#include <vector>

#include "engine/platform/Settings.h"
#include "engine/platform/WallClock.h"
#include "engine/services/NotificationRecorder.h"

namespace sv {

const char* GameVersion();

namespace {

/// The implementations a manager can be made from, by class name.
template <class Base>
std::unique_ptr<Base> MakeByName(const std::map<std::string, std::function<std::unique_ptr<Base>()>>& classes,
                                 const std::string& name) {
    auto it = classes.find(name);
    // An unknown name gives null, and both instance() functions dereference the result, so
    // kImplementation must match a key of its table exactly.
    return it == classes.end() ? nullptr : it->second();
}

constexpr const char* kStorePagePrefix = "market://details?id=";
constexpr const char* kDefaultApplicationId = "com.sorvanta.game";

}  // namespace

ReviewManager& ReviewManager::instance() {
    static std::unique_ptr<ReviewManager> instance =
        MakeByName<ReviewManager>({{"ReviewManagerAndroid", [] { return std::make_unique<ReviewManagerAndroid>(); }},
                                   {"ReviewManagerDesktop", [] { return std::make_unique<ReviewManagerDesktop>(); }}},
                                  kImplementation);
    return *instance;
}

// Availability is asked anew on each call, so the choice between the two ways is not remembered.
void ReviewManager::StartReview() {
    if (CanReviewInApp()) {
        StartInAppReview();
    } else {
        StartURLReview();
    }
}

bool ReviewManagerAndroid::CanReviewInApp() {
    return StoreService::HasInAppReview();
}

void ReviewManagerAndroid::StartInAppReview() {
    StoreService::LaunchReviewFlow();
}

void ReviewManagerAndroid::StartURLReview() {
    std::string id = Settings::Current().Get<std::string>("store.applicationId", kDefaultApplicationId);
    StoreService::OpenStorePage(kStorePagePrefix + id);
}

NotificationManager& NotificationManager::instance() {
    static std::unique_ptr<NotificationManager> instance = MakeByName<NotificationManager>(
        {{"NotificationManagerAndroid", [] { return std::make_unique<NotificationManagerAndroid>(); }},
         {"NotificationManagerDesktop", [] { return std::make_unique<NotificationManagerDesktop>(); }}},
        kImplementation);
    return *instance;
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& message, int seconds) {
    // This is the only check: calling _ScheduleNotification directly bypasses it.
    if (CanScheduleNotifications()) _ScheduleNotification(title, message, seconds);
}

void NotificationManagerAndroid::Initialize() {
    // The channel is registered under the identifier that _ScheduleNotification puts on each
    // notification, so the two must stay the same.
    NotificationRecorder::Instance().RegisterChannel(
        {ANDROID_CHANNEL_ID, "Sorvanta Channel", "Sorvanta Notifications", kDefaultImportance});
}

void NotificationManagerAndroid::_ScheduleNotification(const std::string& title, const std::string& message,
                                                       int seconds) {
    // The delay becomes an absolute time here, counted from the moment of this call.
    NotificationRecorder::Instance().Send({ANDROID_CHANNEL_ID, title, message, WallClock::Now().AddSeconds(seconds)});
}

void NotificationManagerAndroid::CancelAllNotifications() {
    NotificationRecorder::Instance().CancelAll();
}

BuildVersion::BuildVersion(const std::string& version) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = version.find('.', start);
        // The piece after the last dot is added before the loop ends, so even an empty text yields
        // one (empty) part.
        parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    auto parse = [](const std::string& text) {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole part must be a number that fits an int, else it counts as 0. So "2.7b.1"
        // becomes 2, 0, 1, not 2, 7, 1.
        return error == std::errc() && end == text.data() + text.size() ? value : 0;
    };
    if (!parts.empty()) majorVersion = parse(parts[0]);
    if (parts.size() >= 2) midVersion = parse(parts[1]);
    if (parts.size() > 2) minorVersion = parse(parts[2]);
}

BuildVersion BuildVersion::GetAppVersion() {
    return BuildVersion(GameVersion());
}

int BuildVersion::CompareTo(const BuildVersion& other) const {
    if (majorVersion != other.majorVersion) return majorVersion - other.majorVersion;
    if (midVersion != other.midVersion) return midVersion - other.midVersion;
    return minorVersion - other.minorVersion;
}

// The text is for display and does not parse back: in "Version 1.2.3" the first part is "Version
// 1", which the constructor reads as 0.
std::string BuildVersion::ToString() const {
    return "Version " + std::to_string(majorVersion) + "." + std::to_string(midVersion) + "." +
           std::to_string(minorVersion);
}

}  // namespace sv
