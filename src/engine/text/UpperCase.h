#pragma once

#include <string>
#include <string_view>

namespace sv {

/// Simple (one to one) Unicode upper case for the Latin, Greek, Cyrillic and Armenian scripts our locales use.
/// Letters without a single upper-case form keep their own, so "ß" stays as it is; other scripts pass unchanged.
char32_t ToUpper(char32_t c);
std::u32string ToUpper(std::u32string_view text);

}  // namespace sv
