#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "race/ghosts/RaceRecord.h"

namespace sv {

class Car;

/// Records the local player's drive into a ghost record, ten samples a second of game time from the race event
/// until shortly after the race ends, and hands the finished record to the cup.
class RaceRecorder : public Component {
public:
    enum class RecorderState { Disabled = 0, Waiting = 1, Recording = 2, Finished = 3 };

    static constexpr float kSamplePeriod = 0.1f;         ///< Seconds of game time between samples.
    static constexpr float kStoppedSpeed = 0.1f;         ///< Units per second at or below which the car has stopped.
    static constexpr float kSecondsAfterRaceEnd = 2.0f;  ///< Game seconds sampled at most after the race ends.

    bool enableRecording = false;  ///< Set by the scene: whether this race is recorded.
    bool saveToDisk = false;       ///< Authoring switches; the recorder does not read them.
    bool saveToResourcesFolder = false;

    /// Where finished records go: the cup's hand-over. Without one a finished record stays with the recorder.
    using HandOver = std::function<void(std::shared_ptr<RaceRecord>)>;
    static void SetHandOver(HandOver handOver) { _handOver = std::move(handOver); }

    RecorderState state() const { return _state; }
    const std::shared_ptr<RaceRecord>& record() const { return _race; }

    /// The race ended (victory: CrossedLine, game over: Damaged): the record takes its time and result, and
    /// sampling goes on until the car stops or `kSecondsAfterRaceEnd` have passed. Only while recording.
    void RaceEnd(RaceRecord::RaceStateResult result);
    /// Hands the record over.
    void Save();
    /// The flag for a toggle that changed since the last sample (none when it did not); remembers the value.
    static std::optional<RaceRecord::Flag> CalcToggleFlag(RaceRecord::Flag::Id flagId, bool& toggleValue,
                                                          bool currentValue);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Prepare();
    void OnCarRespawn(Car* car);
    void OnRaceStart();
    void OnGameOver() { RaceEnd(RaceRecord::RaceStateResult::Damaged); }
    void OnGameVictory() { RaceEnd(RaceRecord::RaceStateResult::CrossedLine); }
    Routine Sampling();
    void Sample();

    static inline HandOver _handOver;

    RecorderState _state = RecorderState::Disabled;
    Ref<Car> _car;
    std::shared_ptr<RaceRecord> _race;
    bool _spinFlag = false;
    bool _boostFlag = false;
    bool _brakeFlag = false;
    bool _steerLeftFlag = false;
    bool _steerRightFlag = false;
    bool _damagedFlag = false;
    bool _spawnFlag = false;
    bool _carDidSpawn = false;
    bool _stopRecordingOnCarStop = false;
    float _raceEndTime = 0.0f;  ///< Played race time of the last race end.
};

}  // namespace sv
