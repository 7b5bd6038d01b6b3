#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace sv {

/// Names a running routine so that it can be stopped; empty (0) when none was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineScheduler;

/// A routine: a coroutine that waits across frames. Made by a function returning `Routine`, it does nothing until
/// a component starts it (Component::StartRoutine) or another routine awaits it; then it runs at once up to its
/// first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::uint64_t routineId = 0;           ///< The top-level routine this frame belongs to.
        std::coroutine_handle<> continuation;  ///< The routine awaiting this one, if nested.
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool IsValid() const { return bool(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as part of the caller and resumes the caller when it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume();

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Waits until the next frame's routine phase. Works at time scale 0.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the end of this frame, after the cameras have drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for seconds of scaled game time; zero still costs a frame.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for seconds of unscaled (real) time; zero still costs a frame.
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Polls a condition once a frame; resumes in the first frame that finds it true (at once if it is already).
/// Hands `h` to the running scheduler until `condition` answers true, asked once a frame. For awaiters whose
/// condition must own what it reads (a tween, a wrapped sequence): they keep that in a member of their own and call
/// this from their `await_suspend`.
void SuspendUntil(Routine::Handle h, std::function<bool()> condition);

/// Waits until `condition` answers true: at once if it already does, else asked once a frame.
///
/// The condition captures only what needs no destructor (`this`, numbers, plain pointers). The compiler we build with
/// destroys the temporaries of a `co_await` twice when the routine is stopped while it waits there, so a captured
/// shared pointer or string would be released twice; this refuses to compile one.
template <class Condition>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "a wait's condition must own nothing; keep owned state in an awaiter and call SuspendUntil");
    Condition condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const { SuspendUntil(h, condition); }
    void await_resume() const noexcept {}
};
template <class Condition>
WaitUntil(Condition) -> WaitUntil<Condition>;

/// Waits while `condition` answers true; the same rule for what it captures as WaitUntil's.
template <class Condition>
struct WaitWhile {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "a wait's condition must own nothing; keep owned state in an awaiter and call SuspendUntil");
    Condition condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const {
        SuspendUntil(h, [c = condition] { return !c(); });
    }
    void await_resume() const noexcept {}
};
template <class Condition>
WaitWhile(Condition) -> WaitWhile<Condition>;

}  // namespace sv
