#pragma once

namespace sv {

/// Run-time state of a component that a copy starts afresh: cloning a template gives the clone a default value,
/// so components holding owners (state machines, shakes) keep their implicit copy constructor.
template <class T>
struct Fresh {
    T value{};

    Fresh() = default;
    Fresh(const Fresh&) : value{} {}
    Fresh& operator=(const Fresh&) {
        value = T{};
        return *this;
    }
};

}  // namespace sv
