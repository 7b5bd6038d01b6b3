#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

namespace sv {

template <class State, class Type>
class StateMachine;

/// Base of the states of one machine: `class CarState : public StateBase<CarStateType>`. A machine's own base adds
/// the per-frame operations its owner calls (update, physics step, late update).
template <class Type>
class StateBase {
public:
    static_assert(std::is_enum_v<Type>, "states are named by an enumeration");
    virtual ~StateBase() = default;

    /// Called when the state becomes the current one; it may change the state again from here.
    virtual void Enter() {}
    /// Called when another state replaces it. It must not change the state from here.
    virtual void Exit() {}
    /// A final state refuses every further change.
    virtual bool IsFinal() const { return false; }

    /// The type it was created for.
    Type StateType() const { return _type; }

private:
    template <class, class>
    friend class StateMachine;
    Type _type{};
};

/// Holds the current state of an owner, creates states from their type through a factory, and keeps every
/// replaced state alive until the frame ends: states replace themselves from inside their own update, and go on
/// running to the end of that call. A change requested while the current state is final is refused.
///
///     StateMachine<CarState, CarStateType> machine([this](CarStateType t) { return CreateState(t); });
///     machine.ChangeState(CarStateType::Move);
///     if (CarState* s = machine.Current()) s->FixedUpdate();
template <class State, class Type>
class StateMachine {
public:
    using Factory = std::function<std::unique_ptr<State>(Type)>;

    explicit StateMachine(Factory factory) : _factory(std::move(factory)) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine() = default;

    State* Current() const { return _current.get(); }
    bool HasState() const { return _current != nullptr; }
    /// The current state's type; the enumeration's zero value when there is none.
    Type CurrentType() const { return _current ? _current->StateType() : Type{}; }
    bool IsIn(Type type) const { return _current && _current->StateType() == type; }

    /// Replaces the current state by a fresh one of `type`: the old one exits, the new one enters. Answers
    /// false, changing nothing, when the current state is final, the factory makes nothing, or the old state is
    /// exiting.
    bool ChangeState(Type type) {
        ReleaseRetired(false);
        if (_exiting) {
            Log::Warning("[StateMachine] A state may not change the state while it exits");
            return false;
        }
        if (_current && _current->IsFinal()) return false;
        std::unique_ptr<State> next = _factory ? _factory(type) : nullptr;
        if (!next) return false;
        next->_type = type;
        if (_current) {
            State& old = *_current;
            Retire(std::move(_current));
            _exiting = true;
            old.Exit();
            _exiting = false;
        }
        _current = std::move(next);
        // Enter may change the state once more; nothing here touches the new state afterwards.
        _current->Enter();
        return true;
    }

    /// Leaves the current state without a successor (kept alive until the frame ends, like any replaced one).
    void Clear() {
        if (!_current) return;
        State& old = *_current;
        Retire(std::move(_current));
        _exiting = true;
        old.Exit();
        _exiting = false;
    }

    /// Frees replaced states. With `all` false only those replaced in earlier frames; with true every one, for
    /// an owner that knows no state is running.
    void ReleaseRetired(bool all = true) {
        std::uint64_t frame = CurrentFrame();
        std::erase_if(_retired, [&](const Retired& r) { return all || r.frame < frame; });
    }
    std::size_t RetiredCount() const { return _retired.size(); }

private:
    struct Retired {
        std::unique_ptr<State> state;
        std::uint64_t frame = 0;
    };

    static std::uint64_t CurrentFrame() { return Engine::HasCurrent() ? Time::FrameCount() : 0; }
    void Retire(std::unique_ptr<State> state) { _retired.push_back({std::move(state), CurrentFrame()}); }

    Factory _factory;
    std::unique_ptr<State> _current;
    std::vector<Retired> _retired;
    bool _exiting = false;
};

}  // namespace sv
