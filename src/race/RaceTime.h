#pragma once

#include <string>

namespace sv {

/// A race time split into minutes, seconds and milliseconds, written "01:14.250"; a negative time is "--:--.---".
class RaceTime {
public:
    explicit RaceTime(float seconds);

    int minutes() const { return _minutes; }
    int seconds() const { return _seconds; }
    int milliseconds() const { return _milliseconds; }
    std::string ToString() const;

private:
    int _minutes = -1;
    int _seconds = -1;
    int _milliseconds = -1;
};

}  // namespace sv
