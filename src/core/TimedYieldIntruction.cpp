/*
 * Each poll takes the frame's delta time off the limit, steps the wrapped sequence once and
 * records whether time ran out.
 */
#include "core/TimedYieldIntruction.h"

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

namespace sv {

TimedYieldIntruction::TimedYieldIntruction(std::function<bool()> moveNext, float seconds)
    : _state(std::make_shared<State>()) {
    _state->instruction = std::move(moveNext);
    _state->time = seconds;
}

bool TimedYieldIntruction::Poll(State& s) {
    s.time -= Time::DeltaTime();
    s.timedOut = s.time < 0.0f;
    Log::Info("[TimedYieldIntruction:keepWaiting]");
    bool more = s.instruction && s.instruction();
    return more && !s.timedOut;
}

bool TimedYieldIntruction::keepWaiting() {
    return Poll(*_state);
}

void TimedYieldIntruction::await_suspend(Routine::Handle h) {
    // The condition holds its own share of the state, so later polls count down the same clock
    // that Timeout() and time() read.
    std::shared_ptr<State> state = _state;
    SuspendUntil(h, [state] { return !Poll(*state); });
}

}  // namespace sv
