#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "race/RaceLocation.h"

namespace sv {

class Car;

/// The recording of one car's race: its pose, speed and gear sampled ten times a second with the race location of
/// each sample, and the driving toggles that changed at each sample. Ghost opponents replay it. The byte form
/// (`RaceRecordLoader`) stores every field below, the playback cursor included.
class RaceRecord {
public:
    enum class RaceStateResult : std::int32_t { CrossedLine = 0, Damaged = 1 };

    /// A driving toggle that changed at a sample.
    struct Flag {
        enum class Id : std::int32_t {
            Spin = 0,
            CrossLine = 10,
            Boost = 20,
            Brake = 30,
            SteerLeft = 40,
            SteerRight = 50,
            Damaged = 60,
            Spawn = 70,
        };
        Id id = Id::Spin;
        bool enabled = true;

        Flag() = default;
        explicit Flag(Id id_, bool enabled_ = true) : id(id_), enabled(enabled_) {}
        bool operator==(const Flag&) const = default;
    };

    /// One sample of the recorded car.
    struct Tick {
        float timestamp = 0.0f;  ///< Played race time, seconds.
        float px = 0.0f, py = 0.0f, pz = 0.0f;
        float qx = 0.0f, qy = 0.0f, qz = 0.0f, qw = 0.0f;  ///< World rotation of the car's yaw transform.
        float speedUnits = 0.0f;                           ///< Engine speed, units per second.
        std::int32_t gear = 0;                             ///< From 1.
        RaceLocation raceLocation;
        /// The toggles that changed at this sample; none (not an empty list) when nothing changed.
        std::optional<std::vector<Flag>> flags;

        /// Fills the sample from the car's pose, engine and race location at a played race time.
        void Populate(const Car& car, float elapsedPlayedTime);
        /// Appends a flag, making the list on the first one; nothing for no flag.
        void AddFlag(const std::optional<Flag>& flag);
        /// The `enabled` of the first flag with that id; false without one.
        bool IsFlagEnabled(Flag::Id flagId) const;
        bool operator==(const Tick& other) const;
    };

    RaceStateResult raceStateResult = RaceStateResult::CrossedLine;
    float raceTime = 0.0f;    ///< The recorded car's race time at the end, seconds.
    std::vector<Tick> ticks;  ///< In recording order, timestamps ascending.

    /// The sample for a played race time: the first or last sample itself outside the recording, else a blend of
    /// the two samples around the time. Moves the playback cursor; an empty sample without any.
    Tick GetLerpedTickWithTimestamp(float timestamp);
    /// The index of the sample whose gear and flags the last `GetLerpedTickWithTimestamp` took.
    int lastFlagSourceIndex() const { return _lastFlagSourceIndex; }

    // The playback cursor, stored with the record.
    float lastTimeStamp() const { return _lastTimeStamp; }
    std::int32_t ghostIndex() const { return _ghostIndex; }
    void SetCursor(float lastTimeStamp, std::int32_t ghostIndex) {
        _lastTimeStamp = lastTimeStamp;
        _ghostIndex = ghostIndex;
    }

    /// Every stored field equal, the cursor included.
    bool operator==(const RaceRecord& other) const;

private:
    float _lastTimeStamp = -1.0f;  ///< The last time asked for; -1 before any.
    std::int32_t _ghostIndex = 0;  ///< The first sample at or after that time.
    int _lastFlagSourceIndex = 0;
};

}  // namespace sv
