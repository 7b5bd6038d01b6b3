/*
 * Keeps a record in memory, for the life of the process, of the notifications and store requests
 * the game makes. A channel has to be registered before Send accepts a notification for it. One
 * mutex covers both lists, and readers get copies. StoreService keeps a separate record, which
 * Reset does not touch.
 */
#include "engine/services/NotificationRecorder.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace sv {

NotificationRecorder& NotificationRecorder::Instance() {
    static NotificationRecorder recorder;
    return recorder;
}

// An id that is already present is erased first, so ids stay unique and the newest details win:
// registering a, b and then a again leaves b, a.
void NotificationRecorder::RegisterChannel(const Channel& channel) {
    std::lock_guard lock(_mutex);
    std::erase_if(_channels, [&](const Channel& c) { return c.id == channel.id; });
    _channels.push_back(channel);
}

bool NotificationRecorder::Send(const Notification& notification) {
    // Held across both the lookup and the push, so that no Reset can drop the channel in between.
    std::lock_guard lock(_mutex);
    bool known = std::any_of(_channels.begin(), _channels.end(),
                             [&](const Channel& c) { return c.id == notification.channelId; });
    if (!known) return false;
    _scheduled.push_back(notification);
    Log::Info("Notification on \"{}\" at {}: {}", notification.channelId, notification.fireTime.ToString(),
              notification.title);
    return true;
}

// Channels stay registered, so Send works again at once.
void NotificationRecorder::CancelAll() {
    std::lock_guard lock(_mutex);
    _scheduled.clear();
}

std::vector<NotificationRecorder::Channel> NotificationRecorder::Channels() const {
    std::lock_guard lock(_mutex);
    return _channels;
}

std::vector<NotificationRecorder::Notification> NotificationRecorder::Scheduled() const {
    std::lock_guard lock(_mutex);
    return _scheduled;
}

void NotificationRecorder::Reset() {
    std::lock_guard lock(_mutex);
    _channels.clear();
    _scheduled.clear();
}

namespace {
struct StoreRecord {
    int reviewFlows = 0;
    std::string lastLink;
};
StoreRecord& Store() {
    static StoreRecord record;
    return record;
}
}  // namespace

bool StoreService::HasInAppReview() {
    return Settings::Current().Get<bool>("store.inAppReview", false);
}

void StoreService::LaunchReviewFlow() {
    ++Store().reviewFlows;
    Log::Info("Store: in-app review flow requested");
}

void StoreService::OpenStorePage(const std::string& link) {
    Store().lastLink = link;
    Log::Info("Store page: {}", link);
}

int StoreService::ReviewFlows() {
    return Store().reviewFlows;
}

// Refers to the live record, so the next OpenStorePage changes what the caller sees.
const std::string& StoreService::LastStoreLink() {
    return Store().lastLink;
}

}  // namespace sv
