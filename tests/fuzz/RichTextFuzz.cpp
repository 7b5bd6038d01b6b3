// libFuzzer entry: any bytes as a tagged text. The parser must split it into runs that give back every character
// it did not read as a tag, with finite sizes, and a text taken literally must come back whole but for its carriage
// returns.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/RichTextParser.h"
#include "engine/text/Utf8.h"

namespace {

constexpr float kBaseSize = 36.0f;        ///< Box units.
constexpr float kBaseLineHeight = 44.0f;  ///< Box units.

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u32string text = sv::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t characters = 0;
    for (const sv::RichTextItem& item : sv::RichTextParser::Parse(text, kBaseSize, kBaseLineHeight)) {
        characters += item.text.size();
        if (!std::isfinite(item.style.size)) std::abort();
    }
    if (characters > text.size()) std::abort();
    std::u32string literal;
    for (const sv::RichTextItem& item : sv::RichTextParser::Parse(text, kBaseSize, kBaseLineHeight, false)) {
        if (item.kind == sv::RichTextItem::Kind::LineBreak) literal += U'\n';
        literal += item.text;
    }
    // Carriage returns are dropped: a line ends at its line feed.
    std::u32string expected;
    for (char32_t c : text) {
        if (c != U'\r') expected += c;
    }
    if (literal != expected) std::abort();
    sv::RichTextParser::ParseColor(text);
    return 0;
}
