#pragma once

#include <string>
#include <string_view>

namespace sv {

/// Decodes UTF-8; malformed sequences, surrogates and overlong forms become U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace sv
