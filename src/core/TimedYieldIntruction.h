#pragma once

#include <functional>
#include <memory>

#include "core/Generator.h"
#include "engine/scene/Routine.h"

namespace sv {

/// Waits for a sequence, but no longer than a time limit in seconds of scaled time. Await it from a routine
/// (`co_await wait;`); afterwards `Timeout()` tells which of the two ended the wait.
class TimedYieldIntruction {
public:
    /// `moveNext` advances the wrapped sequence one step and answers whether it has a further value.
    TimedYieldIntruction(std::function<bool()> moveNext, float seconds);
    template <class T>
    TimedYieldIntruction(Generator<T> sequence, float seconds)
        : TimedYieldIntruction([s = std::make_shared<Generator<T>>(std::move(sequence))] { return s->MoveNext(); },
                               seconds) {}

    /// Counts the frame's time down, advances the sequence one step (also in the poll that times out), and
    /// answers true while the sequence goes on and time is left.
    bool keepWaiting();
    bool Timeout() const { return _state->timedOut; }
    float time() const { return _state->time; }

    bool await_ready() { return !keepWaiting(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    struct State {
        std::function<bool()> instruction;
        float time = 0.0f;
        bool timedOut = false;
    };
    static bool Poll(State& s);
    std::shared_ptr<State> _state;
};

}  // namespace sv
