#pragma once

#include <memory>

#include "core/Generator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace sv {

/// Waits for a sequence and keeps the last value it produced. Await it from a routine (`co_await wrapper;`): the
/// routine resumes in the first frame in which `keepWaiting` answers false. Created with an owner, it also runs
/// the sequence on its own, one step a frame, for as long as the owner lives.
template <class T>
class CoroutineWrapper {
public:
    explicit CoroutineWrapper(Generator<T> sequence) : _state(std::make_shared<State>()) {
        _state->sequence = std::move(sequence);
    }
    CoroutineWrapper(Generator<T> sequence, Component& owner) : CoroutineWrapper(std::move(sequence)) {
        _state->finished = false;
        coroutine = owner.StartRoutine(Run(_state));
    }

    /// The last value produced (a default T until the first).
    const T& Result() const { return _state->result; }
    bool Finished() const { return _state->finished; }
    /// The handle of the run started with an owner; empty otherwise.
    RoutineHandle coroutine;
    Generator<T>& Iterator() { return _state->sequence; }

    /// Advances the sequence one step and answers whether it goes on.
    bool keepWaiting() { return Step(*_state); }

    // Awaiting polls keepWaiting at once, then once a frame.
    bool await_ready() { return !keepWaiting(); }
    void await_suspend(Routine::Handle h) {
        std::shared_ptr<State> state = _state;
        SuspendUntil(h, [state] { return !Step(*state); });
    }
    void await_resume() const noexcept {}

private:
    struct State {
        Generator<T> sequence;
        T result{};
        bool finished = false;
    };

    static bool Step(State& s) {
        if (s.sequence.MoveNext()) {
            s.result = s.sequence.Current();
        } else {
            s.finished = true;
        }
        return !s.finished;
    }

    static Routine Run(std::shared_ptr<State> state) {
        while (Step(*state)) co_await NextFrame{};
    }

    std::shared_ptr<State> _state;
};

}  // namespace sv
