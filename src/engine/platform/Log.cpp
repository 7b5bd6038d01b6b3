/*
 * Prints each line to stderr if its level is echoed and hands it to every sink whatever its level.
 * One mutex guards the sink list and the echo flags.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace sv {
namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::mutex gMutex;
std::vector<SinkEntry> gSinks;
int gNextId = 1;
bool gEchoInfo = true;

bool DebugWanted() {
    const char* wanted = std::getenv("SORVANTA_LOG");
    return wanted && std::strcmp(wanted, "debug") == 0;
}
bool gEchoDebug = DebugWanted();

bool Echoed(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return gEchoDebug;
        case LogLevel::Info: return gEchoInfo;
        case LogLevel::Warning:
        case LogLevel::Error: return true;
    }
    return true;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::vector<SinkEntry> sinks;
    {
        std::lock_guard lock(gMutex);
        sinks = gSinks;
        if (Echoed(level)) {
            const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
            // A string_view need not end in a null character, so the precision bounds what is
            // printed.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        }
    }
    // Runs on a copy after the lock is released, so a sink may itself log or add and remove sinks
    // without deadlocking. A sink removed meanwhile can still receive this line.
    for (auto& s : sinks) s.sink(level, line);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(gMutex);
    gSinks.push_back({gNextId, std::move(sink)});
    return gNextId++;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(gMutex);
    std::erase_if(gSinks, [id](const SinkEntry& s) { return s.id == id; });
}

void Log::SetEcho(bool echoInfo) {
    std::lock_guard lock(gMutex);
    gEchoInfo = echoInfo;
}

void Log::SetEchoDebug(bool echoDebug) {
    std::lock_guard lock(gMutex);
    gEchoDebug = echoDebug;
}

}  // namespace sv
