/*
 * Converts between colours with channels in 0..1 and two-digit hexadecimal bytes, reading
 * leniently: text that cannot be parsed gives 0 for that channel and no error.
 */
#include "core/ColorConverter.h"

#include <algorithm>

#include <fmt/format.h>

namespace sv {
namespace {

constexpr float kByteMax = 255.0f;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The byte at `offset`; 0 when the text is too short or not hexadecimal there.
int ReadByte(const std::string& hex, std::size_t offset) {
    if (offset + 2 > hex.size()) return 0;
    int high = HexDigit(hex[offset]);
    int low = HexDigit(hex[offset + 1]);
    if (high < 0 || low < 0) return 0;
    return high * 16 + low;
}

}  // namespace

glm::vec4 ColorConverter::HexToColor(std::string_view text) {
    std::string hex(text);
    // Searching from the start after each removal also catches a "0x" that a removal has just
    // formed: "00xx12" becomes "0x12", then "12".
    for (std::size_t at; (at = hex.find("0x")) != std::string::npos;) hex.erase(at, 2);
    std::erase(hex, '#');
    // The length is tested after the prefixes are gone, so "#FF800080" has eight digits and alpha
    // 128.
    int alpha = hex.size() == 8 ? ReadByte(hex, 6) : 255;
    return {ReadByte(hex, 0) / kByteMax, ReadByte(hex, 2) / kByteMax, ReadByte(hex, 4) / kByteMax,
            static_cast<float>(alpha) / kByteMax};
}

int ColorConverter::ToByte(float channel) {
    // Truncation gives 127 for 0.5 (127.5), written as "7F".
    return static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * kByteMax);
}

std::string ColorConverter::ColorToHex(glm::vec4 color) {
    return fmt::format("#{:02X}{:02X}{:02X}", ToByte(color.x), ToByte(color.y), ToByte(color.z));
}

std::string ColorConverter::TagStringWithColor(std::string_view text, glm::vec4 color) {
    return "<color=" + ColorToHex(color) + ">" + std::string(text) + "</color>";
}

}  // namespace sv
