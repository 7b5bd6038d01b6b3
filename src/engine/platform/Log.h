#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace sv {

/// Debug lines are a developer's detail: sinks get them, the terminal only when SORVANTA_LOG=debug.
enum class LogLevel { Debug, Info, Warning, Error };

/// The one log of the process. Lines go to stderr and to any sinks; tests install a sink that fails on errors.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view line);
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    /// Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Info lines are not printed unless enabled (tests keep the output short).
    static void SetEcho(bool echoInfo);
    /// Debug lines are printed only when enabled; the default comes from the environment (SORVANTA_LOG=debug).
    static void SetEchoDebug(bool echoDebug);
};

}  // namespace sv
