#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace sv {

/// A sequence of values made by a coroutine (`co_yield value;`) and pulled one step at a time by its user, who
/// decides when to take the next step, e.g. once a frame.
template <class T>
class [[nodiscard]] Generator {
public:
    struct promise_type {
        std::optional<T> current;
        std::exception_ptr error;

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class U>
        std::suspend_always yield_value(U&& value) {
            current.emplace(std::forward<U>(value));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Generator() = default;
    Generator(Generator&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Generator& operator=(Generator&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Generator() { Reset(); }

    /// Runs the sequence up to its next value. False when it has ended (or was empty); an error it raised is
    /// thrown here.
    bool MoveNext() {
        if (!_handle || _handle.done()) return false;
        _handle.promise().current.reset();
        _handle.resume();
        if (_handle.promise().error) std::rethrow_exception(std::exchange(_handle.promise().error, {}));
        return !_handle.done();
    }
    /// The value of the last step.
    const T& Current() const { return *_handle.promise().current; }
    bool IsValid() const { return bool(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

private:
    explicit Generator(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

}  // namespace sv
