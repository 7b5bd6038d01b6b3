/*
 * Keeps start times by ident in one shared map, so that several measurements can run at once under
 * different names.
 */
#include "core/DebugStopWatch.h"

#include <map>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

namespace sv {
namespace {
std::map<std::string, double, std::less<>>& Started() {
    // The transparent comparator lets Stop search by string_view without building a string.
    static std::map<std::string, double, std::less<>> started;
    return started;
}
}  // namespace

void DebugStopWatch::Start(std::string_view ident) {
    Started()[std::string(ident)] = Time::RealTime();
}

void DebugStopWatch::Stop(std::string_view ident) {
    auto& started = Started();
    auto it = started.find(ident);
    if (it == started.end()) return;
    Log::Info("StopWatch ({}): {}", ident, Time::RealTime() - it->second);
    started.erase(it);
}

}  // namespace sv
