/*
 * Builds rich text by editing one growing string. Wrapping calls put an opening tag before and a
 * closing tag after everything built so far, while the adding calls and the line height append at
 * the end. Text is inserted without escaping, so tags inside it stay tags.
 */
#include "ui/RichText.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Assertion.h"

namespace sv {

const RichText::VOffset RichText::VOffset::Zero{false, 0, 0};

namespace {
// The header declares CurrencyType without its enumerators, so kinds are matched by integer value,
// and these constants must stay equal to the enum's values.
constexpr int kSoftCurrency = 0;
constexpr int kHardCurrency = 1;
constexpr int kScrapCurrency = 2;
}  // namespace

RichText RichText::Create(std::string_view s) {
    RichText r;
    // Keeps the bare starting text; later calls change only _rendered.
    r._text = std::string(s);
    r._rendered = r._text;
    return r;
}

std::string RichText::Number(float value) {
    // Whole values go through an integer, so 135.0f gives "135". The bound keeps the cast in range
    // and sends infinity to the general format below; NaN goes there too, as it never equals
    // itself.
    if (value == std::floor(value) && std::abs(value) < 1e9f) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{}", value);
}

std::string RichText::HexRGBA(glm::vec4 c) {
    // Clamping comes first so that a channel cannot need more than two digits or a minus sign. For
    // example, 0.5 gives 127.5, which rounds to 128 and prints as "80".
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(c.x), byte(c.y), byte(c.z), byte(c.w));
}

RichText& RichText::SetColor(glm::vec4 color) {
    _rendered = "<color=#" + HexRGBA(color) + ">" + _rendered + "</color>";
    return *this;
}

RichText& RichText::SetSize(float size, SizeFormat format) {
    switch (format) {
        case SizeFormat::Normal: _rendered = "<size=" + Number(size) + ">" + _rendered + "</size>"; break;
        case SizeFormat::Percentage: _rendered = "<size=" + Number(size) + "%>" + _rendered + "</size>"; break;
        default: Assertion::EnumFail(format); break;
    }
    return *this;
}

RichText& RichText::SetVOffset(VOffset v) {
    // The sign is kept apart from the digits, so {true, 0, 5} can give "-0.5em", which a negative
    // integer part of 0 could not express.
    _rendered = "<voffset=" + std::string(v.isNegative ? "-" : "") + std::to_string(v.points) + "." +
                std::to_string(v.decimalPoints) + "em>" + _rendered + "</voffset>";
    return *this;
}

RichText& RichText::SetLineHeightPercentage(float percentage) {
    _rendered += "<line-height=" + Number(percentage) + "%>";
    return *this;
}

RichText& RichText::SetCharacterSpacing(float size, SpacingFormat format) {
    switch (format) {
        case SpacingFormat::Mono: _rendered = "<mspace=" + Number(size) + "em>" + _rendered + "</mspace>"; break;
        case SpacingFormat::Char: _rendered = "<cspace=" + Number(size) + "em>" + _rendered + "</cspace>"; break;
        default: Assertion::EnumFail(format); break;
    }
    return *this;
}

RichText& RichText::SetUnbreakable() {
    _rendered = "<nobr>" + _rendered + "</nobr>";
    return *this;
}

RichText& RichText::AddString(std::string_view s) {
    _rendered += s;
    return *this;
}

RichText& RichText::AddSpriteWithIndexAndTint(int index, bool tint) {
    _rendered += "<sprite index=" + std::to_string(index) + (tint ? " tint=1" : "") + ">";
    return *this;
}

RichText& RichText::AddCurrencySprite(CurrencyType type, bool tint) {
    switch (static_cast<int>(type)) {
        // The value cannot serve as the sprite index, because values 0 and 1 map to sprites 1 and
        // 0.
        case kSoftCurrency: return AddSpriteWithIndexAndTint(1, tint);
        case kHardCurrency: return AddSpriteWithIndexAndTint(0, tint);
        case kScrapCurrency: return AddSpriteWithIndexAndTint(2, tint);
        default: Assertion::EnumFail(type); return *this;  // An unknown kind appends nothing.
    }
}

}  // namespace sv
