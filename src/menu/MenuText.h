#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ui/LocalizationUtil.h"

namespace sv {

/// The localised text of `key` with {0}, {1}... replaced by the arguments. A translation whose placeholders do not
/// parse shows as it stands rather than failing the screen.
template <class... Args>
std::string FormatLocalized(std::string_view key, const Args&... args) {
    std::string pattern = LocalizationUtil::Get(key);
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

}  // namespace sv
