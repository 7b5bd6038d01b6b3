#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sv {

/// Asks the player for a store rating: the store's in-app review flow where the device has it, else the store's
/// page of the game. The one instance is made by class name on first use.
class ReviewManager {
public:
    static constexpr const char* kImplementation = "ReviewManagerAndroid";

    virtual ~ReviewManager() = default;
    static ReviewManager& instance();

    void StartReview();
    virtual void StartInAppReview() = 0;
    virtual void StartURLReview() = 0;
    virtual bool CanReviewInApp() = 0;
};

/// The platform's review: the in-app flow of the store, or its page of the game ("market://details?id=" and the
/// application's identifier, the setting "store.applicationId").
class ReviewManagerAndroid : public ReviewManager {
public:
    void StartInAppReview() override;
    void StartURLReview() override;
    bool CanReviewInApp() override;
};

/// Does nothing; the game never makes it.
class ReviewManagerDesktop : public ReviewManager {
public:
    void StartInAppReview() override {}
    void StartURLReview() override {}
    bool CanReviewInApp() override { return false; }
};

/// Local notifications on the game's channel. The one instance is made by class name on first use.
class NotificationManager {
public:
    static constexpr const char* kImplementation = "NotificationManagerAndroid";

    virtual ~NotificationManager() = default;
    static NotificationManager& instance();

    /// Schedules only where the platform allows it; `seconds` from now.
    void ScheduleNotification(const std::string& title, const std::string& message, int seconds);

    virtual void Initialize() = 0;
    virtual void RequestPermissions() = 0;
    virtual bool CanScheduleNotifications() = 0;
    virtual void _ScheduleNotification(const std::string& title, const std::string& message, int seconds) = 0;
    virtual void CancelAllNotifications() = 0;
};

class NotificationManagerAndroid : public NotificationManager {
public:
    static constexpr const char* ANDROID_CHANNEL_ID = "Sorvanta";
    /// The platform's default importance.
    static constexpr int kDefaultImportance = 3;

    void Initialize() override;
    void RequestPermissions() override {}
    bool CanScheduleNotifications() override { return true; }
    void _ScheduleNotification(const std::string& title, const std::string& message, int seconds) override;
    void CancelAllNotifications() override;
};

/// Does nothing; the game never makes it.
class NotificationManagerDesktop : public NotificationManager {
public:
    void Initialize() override {}
    void RequestPermissions() override {}
    bool CanScheduleNotifications() override { return false; }
    void _ScheduleNotification(const std::string&, const std::string&, int) override {}
    void CancelAllNotifications() override {}
};

/// A dotted version text as three numbers, for the save pipeline's comparisons.
struct BuildVersion {
    int majorVersion = 0;
    int midVersion = 0;
    int minorVersion = 0;

    BuildVersion() = default;
    explicit BuildVersion(const std::string& version);
    static BuildVersion GetAppVersion();
    static BuildVersion GetIOSVersion() { return BuildVersion("0.0.0"); }
    /// Positive when this version is newer than `other`.
    int CompareTo(const BuildVersion& other) const;
    std::string ToString() const;
};

}  // namespace sv
