#pragma once

#include <string>
#include <string_view>

namespace sv {

/// Measures real time between two named points and logs it.
class DebugStopWatch {
public:
    static void Start(std::string_view ident);
    /// Logs "StopWatch (ident): seconds" and forgets the ident; nothing for an ident never started.
    static void Stop(std::string_view ident);
};

}  // namespace sv
