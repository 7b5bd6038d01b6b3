/*
 * Splits a duration in seconds into whole minutes, whole seconds and rounded milliseconds, and
 * formats them, so 74.25 becomes 1, 14 and 250.
 */
#include "race/RaceTime.h"
#include "engine/scene/GameObject.h"

#include <cmath>

#include <fmt/format.h>

namespace sv {

RaceTime::RaceTime(float t) {
    // A negative time leaves the three fields at -1, which is what ToString tests for to write the
    // dashes.
    if (t < 0.0f) return;
    _minutes = static_cast<int>(std::floor(t / 60.0f));
    _seconds = static_cast<int>(std::floor(t - 60.0f * static_cast<float>(_minutes)));
    _milliseconds = static_cast<int>(
        std::nearbyint((t - static_cast<float>(_seconds) - 60.0f * static_cast<float>(_minutes)) * 1000.0f));
    // Rounding can reach a whole second (59.9996 s): carry it instead of writing 1000 milliseconds.
    if (_milliseconds >= 1000) {
        _milliseconds -= 1000;
        if (++_seconds >= 60) {
            _seconds -= 60;
            ++_minutes;
        }
    }
}

std::string RaceTime::ToString() const {
    if (_minutes < 0) return "--:--.---";
    return fmt::format("{:02}:{:02}.{:03}", _minutes, _seconds, _milliseconds);
}

}  // namespace sv
