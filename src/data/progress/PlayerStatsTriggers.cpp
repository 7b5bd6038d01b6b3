/*
 * Keeps the player's named points in time, each one a key with a tick count in `_dateTriggers`.
 * The setters end in SetDateTrigger, which replaces whatever the key held, while the checks for a
 * reached moment and for the time left go through GetDateTrigger. Nothing here fires by itself:
 * callers ask whether a moment has passed.
 */
#include <fmt/format.h>

#include "data/progress/PlayerStats.h"
#include "engine/platform/Log.h"

namespace sv {

// The index is found by comparing addresses, so `slot` must point into `chestsSlots` itself; a
// copy gives -1. Index 3 ends the key in "03", and -1 needs width three because the sign takes a
// place, giving "-01".
std::string PlayerStats::GetChestSlotDateTriggerKey(const ChestSlotStats* slot) const {
    int index = -1;
    for (std::size_t i = 0; i < chestsSlots.size(); ++i) {
        if (&chestsSlots[i] == slot) index = static_cast<int>(i);
    }
    return "CHEST_SLOT_DATE_TRIGGER_" + (index < 0 ? fmt::format("{:03}", index) : fmt::format("{:02}", index));
}

bool PlayerStats::ExistsDateTrigger(const std::string& key) const {
    return _dateTriggers.count(key) > 0;
}

bool PlayerStats::GetDateTrigger(const std::string& key, DateTime& result) const {
    auto it = _dateTriggers.find(key);
    if (it == _dateTriggers.end()) {
        result = DateTime{0};
        return false;
    }
    result = DateTime{it->second.ticks};
    return true;
}

void PlayerStats::SetDateTrigger(const std::string& key, DateTime time) {
    _dateTriggers[key] = {key, time.ticks};
}

void PlayerStats::RemoveDateTrigger(const std::string& key) {
    _dateTriggers.erase(key);
}

bool PlayerStats::IsDateTriggerReached(const std::string& key) const {
    DateTime trigger;
    return GetDateTrigger(key, trigger) && WallClock::Now() > trigger;
}

// Negative once the moment has passed. A missing key gives an empty span, so ask ExistsDateTrigger
// where the difference matters.
TimeSpan PlayerStats::GetRemainingTimeForTrigger(const std::string& key) const {
    DateTime trigger;
    if (!GetDateTrigger(key, trigger)) return {};
    return trigger - WallClock::Now();
}

// At 14:30, hour 18 means today at 18:00, but hour 14 means tomorrow at 14:00, since the hour must
// still lie ahead.
void PlayerStats::SetTriggerForNextHourDayDate(const std::string& key, int hour) {
    DateTime now = WallClock::Now();
    DateTime candidate = now.Date().AddSeconds(hour * 3600.0);
    SetDateTrigger(key, now.Hour() < hour ? candidate : candidate.AddDays(1));
}

void PlayerStats::SetTriggerNow(const std::string& key) {
    SetDateTrigger(key, WallClock::Now());
}

void PlayerStats::SetTriggerAddingSeconds(const std::string& key, int numSeconds) {
    SetDateTrigger(key, WallClock::Now().AddSeconds(numSeconds));
}

void PlayerStats::SetTriggerAddingMinutes(const std::string& key, int numMinutes) {
    SetTriggerAddingSeconds(key, numMinutes * 60);
}

void PlayerStats::SetTriggerAddingHours(const std::string& key, int numHours) {
    SetTriggerAddingSeconds(key, numHours * 3600);
}

// The first call on a day stores that day's midnight, the second moves it to the next midnight,
// and further calls that day change nothing.
void PlayerStats::NewChestCupsDate() {
    DateTime today = WallClock::Now().Date();
    DateTime stored;
    bool exists = GetDateTrigger(GetChestCupsDateTriggerKey(), stored);
    if (!exists || stored < today) {
        SetDateTrigger(GetChestCupsDateTriggerKey(), today);
    } else if (stored == today) {
        SetDateTrigger(GetChestCupsDateTriggerKey(), today.AddDays(1));
    }
}

std::string PlayerStats::GetLogDateTriggers() const {
    DateTime now = WallClock::Now();
    std::string out = "Now: " + now.ToString() + "\nDate triggers:";
    for (const auto& [key, trigger] : _dateTriggers) {
        DateTime at{trigger.ticks};
        int comparison = now < at ? -1 : (now == at ? 0 : 1);
        out += "\n" + key + ": " + at.ToLogString() + "- Remaining: " + GetRemainingTimeForTrigger(key).ToString() +
               " - Result: " + std::to_string(comparison);
    }
    return out;
}

void PlayerStats::LogDateTriggers() const {
    Log::Info("{}", GetLogDateTriggers());
}

}  // namespace sv
