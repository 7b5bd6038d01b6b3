#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"

namespace sv {

/// The desktop counterpart of the platform's local notifications: nothing pops up; channels and scheduled
/// notifications are recorded (and logged) with their channel and local fire time, so that the game's use of
/// them can be seen and tested. One per process.
class NotificationRecorder {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 0;
    };
    struct Notification {
        std::string channelId;
        std::string title;
        std::string text;
        DateTime fireTime;  ///< Local wall-clock time.
    };

    static NotificationRecorder& Instance();

    void RegisterChannel(const Channel& channel);
    /// False (and nothing recorded) for a channel that was never registered, as the platform drops those.
    bool Send(const Notification& notification);
    void CancelAll();

    std::vector<Channel> Channels() const;
    /// Scheduled and not cancelled, in the order sent.
    std::vector<Notification> Scheduled() const;
    void Reset();

private:
    mutable std::mutex _mutex;
    std::vector<Channel> _channels;
    std::vector<Notification> _scheduled;
};

/// The desktop counterpart of the platform's store: a store page is a link that is logged, never opened (no
/// browser or shell is started), and the in-app review flow is there only when the setting "store.inAppReview"
/// says so; a review flow is recorded.
class StoreService {
public:
    static bool HasInAppReview();
    /// Records a request of the in-app review flow; the store decides whether anything is shown.
    static void LaunchReviewFlow();
    static void OpenStorePage(const std::string& link);
    /// Review flows launched and store pages asked for since the process began.
    static int ReviewFlows();
    static const std::string& LastStoreLink();
};

}  // namespace sv
