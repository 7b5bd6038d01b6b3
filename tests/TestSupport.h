#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace sv::test {

bool& AllowLoggedErrors();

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
