#pragma once

#include <string>

namespace sv {

/// The ad unit of a format from the settings: "ads.<format>.testUnit" in development builds, "ads.<format>.unit"
/// otherwise.
std::string AdUnitIdFor(const char* format);

}  // namespace sv
