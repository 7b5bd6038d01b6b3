#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace sv::test {

bool& AllowLoggedErrors();

/// A path in the temporary folder that no other test process shares (CTest runs tests in parallel).
inline std::filesystem::path TempPath(std::string_view name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
}

/// Collects the error lines logged while it lives; such errors do not fail the test.
class ExpectLoggedErrors {
public:
    ExpectLoggedErrors() {
        AllowLoggedErrors() = true;
        _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) lines.emplace_back(line);
        });
    }
    ~ExpectLoggedErrors() {
        Log::RemoveSink(_sink);
        AllowLoggedErrors() = false;
    }
    ExpectLoggedErrors(const ExpectLoggedErrors&) = delete;
    ExpectLoggedErrors& operator=(const ExpectLoggedErrors&) = delete;

    std::vector<std::string> lines;

private:
    int _sink = 0;
};

}  // namespace sv::test
