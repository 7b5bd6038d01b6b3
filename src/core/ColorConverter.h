#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace sv {

/// Colours (red, green, blue, alpha in 0..1) as hexadecimal texts and rich-text colour tags.
class ColorConverter {
public:
    /// Six hexadecimal digits (red, green, blue), or eight with alpha; every "0x" and "#" is dropped first.
    /// Opaque unless exactly eight digits remain.
    static glm::vec4 HexToColor(std::string_view text);
    /// "#RRGGBB" in upper case; alpha is not written.
    static std::string ColorToHex(glm::vec4 color);
    /// The channel clamped to 0..1, times 255, truncated.
    static int ToByte(float channel);
    /// "<color=#RRGGBB>" + text + "</color>".
    static std::string TagStringWithColor(std::string_view text, glm::vec4 color);
};

/// Copies of a colour with one channel replaced.
class ColorExtension {
public:
    static glm::vec4 ChangeRed(glm::vec4 c, float red) { return {red, c.y, c.z, c.w}; }
    static glm::vec4 ChangeGreen(glm::vec4 c, float green) { return {c.x, green, c.z, c.w}; }
    static glm::vec4 ChangeBlue(glm::vec4 c, float blue) { return {c.x, c.y, blue, c.w}; }
    static glm::vec4 ChangeAlpha(glm::vec4 c, float alpha) { return {c.x, c.y, c.z, alpha}; }
};

}  // namespace sv
