#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace sv {

/// Runs the routines of one engine. Each routine names its owning component; it is stopped when that
/// component's object is deactivated or destroyed.
class RoutineScheduler {
public:
    enum class Wait { Frame, EndOfFrame, ScaledSeconds, RealSeconds, Condition };

    RoutineHandle Start(Routine routine, ObjectId owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const { return _byId.size(); }

    /// The routine phase of a frame: resumes what waits for a frame, for time or for a condition.
    void RunFrame(std::uint64_t frame, double scaledTime, double realTime);
    /// The end-of-frame phase.
    void RunEndOfFrame(std::uint64_t frame);
    void Clear();

    /// Called by the awaitables.
    void Suspend(std::coroutine_handle<> leaf, std::uint64_t routineId, Wait wait, double seconds,
                 std::function<bool()> condition = {});

    static RoutineScheduler& Current();
    static void SetCurrent(RoutineScheduler* scheduler);

private:
    struct Entry {
        std::uint64_t id = 0;
        ObjectId owner;
        Routine::Handle top;
        std::coroutine_handle<> leaf;
        Wait wait = Wait::Frame;
        double until = 0.0;
        std::uint64_t readyFrame = 0;
        std::function<bool()> condition;
        bool stopped = false;
    };

    void Resume(Entry& entry);
    void Finish(std::uint64_t id);
    bool OwnerCanRun(const Entry& entry) const;

    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> _byId;
    std::vector<std::uint64_t> _order;  ///< Start order, so that routines resume in a stable order.
    std::uint64_t _nextId = 1;
    std::vector<std::uint64_t> _runningStack;  ///< Routines being resumed, innermost last.
    std::uint64_t _frame = 0;
    double _scaledTime = 0.0;
    double _realTime = 0.0;
};

}  // namespace sv
