/*
 * Answers questions about a race recording: whether a tick has a flag on, whether two recordings
 * match exactly, and what the car's sample is at a given time. Playback keeps a cursor in the
 * record that advances with rising times and restarts from 0 when time goes back, so steady
 * playback doesn't search from the start on each call. The cursor takes part in the comparison, so
 * replaying a record can make it unequal to its own earlier copy.
 */
#include "race/ghosts/RaceRecord.h"

#include "engine/math/Maths.h"

namespace sv {

void RaceRecord::Tick::AddFlag(const std::optional<Flag>& flag) {
    if (!flag) return;
    if (!flags) flags.emplace();
    flags->push_back(*flag);
}

bool RaceRecord::Tick::IsFlagEnabled(Flag::Id flagId) const {
    if (!flags) return false;
    // The first match decides: after Boost on and then Boost off in one tick, the answer is still
    // true.
    for (const Flag& flag : *flags) {
        if (flag.id == flagId) return flag.enabled;
    }
    return false;
}

bool RaceRecord::Tick::operator==(const Tick& other) const {
    return timestamp == other.timestamp && px == other.px && py == other.py && pz == other.pz && qx == other.qx &&
           qy == other.qy && qz == other.qz && qw == other.qw && speedUnits == other.speedUnits && gear == other.gear &&
           raceLocation.section == other.raceLocation.section && raceLocation.chunk == other.raceLocation.chunk &&
           raceLocation.percentage == other.raceLocation.percentage && flags == other.flags;
}

bool RaceRecord::operator==(const RaceRecord& other) const {
    return raceStateResult == other.raceStateResult && raceTime == other.raceTime && ticks == other.ticks &&
           _lastTimeStamp == other._lastTimeStamp && _ghostIndex == other._ghostIndex;
}

RaceRecord::Tick RaceRecord::GetLerpedTickWithTimestamp(float timestamp) {
    const int n = static_cast<int>(ticks.size());
    if (n == 0) return Tick{};
    // A stored cursor outside the samples (from another writer) restarts like an earlier time does.
    if (timestamp < _lastTimeStamp || _ghostIndex < 0 || _ghostIndex > n) _ghostIndex = 0;
    _lastTimeStamp = timestamp;
    while (_ghostIndex < n && timestamp > ticks[static_cast<std::size_t>(_ghostIndex)].timestamp) ++_ghostIndex;

    if (_ghostIndex == 0) {
        _lastFlagSourceIndex = 0;
        return ticks.front();
    }
    // A cursor of n is valid and means past the last sample, which is why the range test above
    // lets it through.
    if (_ghostIndex == n) {
        _lastFlagSourceIndex = n - 1;
        return ticks.back();
    }
    const Tick& a = ticks[static_cast<std::size_t>(_ghostIndex - 1)];
    const Tick& b = ticks[static_cast<std::size_t>(_ghostIndex)];
    // A respawn is a jump to the new pose, not a glide towards it.
    float w = b.IsFlagEnabled(Flag::Id::Spawn) ? 1.0f : InverseLerp(a.timestamp, b.timestamp, timestamp);
    auto blend = [w](float from, float to) { return Lerp(from, to, w); };

    Tick s;
    s.px = blend(a.px, b.px);
    s.py = blend(a.py, b.py);
    s.pz = blend(a.pz, b.pz);
    // Component by component and not renormalised: consecutive samples are close.
    s.qx = blend(a.qx, b.qx);
    s.qy = blend(a.qy, b.qy);
    s.qz = blend(a.qz, b.qz);
    s.qw = blend(a.qw, b.qw);
    s.speedUnits = blend(a.speedUnits, b.speedUnits);
    // Gear and flags can't be blended, so one sample supplies them: with _ghostIndex 2, a weight
    // of 0.25 takes sample 1 and a weight of 0.5 takes sample 2. A spawn has weight 1 and so takes
    // b, which carries the Spawn flag.
    const bool later = w >= 0.5f;
    _lastFlagSourceIndex = later ? _ghostIndex : _ghostIndex - 1;
    const Tick& source = later ? b : a;
    s.gear = source.gear;
    s.flags = source.flags;
    // The location is that of the earlier sample whatever the weight.
    s.raceLocation = a.raceLocation;
    return s;
}

}  // namespace sv
