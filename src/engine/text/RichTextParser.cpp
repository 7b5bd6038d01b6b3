/*
 * Turns marked-up text into a flat list of items, each with a copy of the style in force. Parse
 * walks the code points; at a '<' it looks for the matching '>', lets SplitTag take the inside
 * apart and hands the result to Builder::Apply. If either refuses, the '<' is appended as an
 * ordinary character and the scan goes on right behind it, so the rest of the tag comes out as
 * text too. Builder keeps one current style and a separate stack for each nesting property, so
 * tags of different names may overlap without closing in strict order.
 */
#include "engine/text/RichTextParser.h"

#include "engine/text/Utf8.h"

#include <array>
#include <charconv>
#include <utility>

namespace sv {

namespace {

/// Longest tag looked for, in code points; a '<' with no '>' within this reach is plain text.
constexpr size_t kMaxTagLength = 128;
constexpr float kPercent = 0.01f;

enum class Unit { Pixels, Em, Percent };

// A length as written, not yet resolved: what em and percent refer to depends on the tag that uses
// it.
struct Length {
    float value = 0.0f;
    Unit unit = Unit::Pixels;
    bool signedValue = false;  ///< Written with a leading '+' or '-'.
};

// The parts of one tag. In <size=20> the 20 is the value; in <sprite name="coin" tint=1> there is
// no value but two attributes. An empty quoted value still counts as a value.
struct Tag {
    bool closing = false;
    std::string name;
    std::optional<std::string> value;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// Changes ASCII letters only, whatever the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A line break is not a space here, so a tag spread over two lines is refused and stays text.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Reads a number with an optional unit right behind it: "+1.5EM" gives 1.5, Em and signedValue.
// The 'e' of "em" is not taken for an exponent, because no digits follow it.
std::optional<Length> ParseLength(std::string_view text) {
    Length length;
    if (text.empty()) return std::nullopt;
    length.signedValue = text.front() == '+' || text.front() == '-';
    // std::from_chars accepts a leading '-' but not a '+', so the plus is cut off first.
    std::string_view number = text.front() == '+' ? text.substr(1) : text;
    float value = 0.0f;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end == number.data()) return std::nullopt;
    std::string unit;
    // Whatever follows the number must be a unit as a whole, so "12 px" and "12pt" are both
    // refused.
    for (const char* c = end; c != number.data() + number.size(); ++c) unit.push_back(Lower(*c));
    if (unit.empty() || unit == "px") {
        length.unit = Unit::Pixels;
    } else if (unit == "em") {
        length.unit = Unit::Em;
    } else if (unit == "%") {
        length.unit = Unit::Percent;
    } else {
        return std::nullopt;
    }
    length.value = value;
    return length;
}

/// A length that scales with a font size: em and percent of `size`.
float Resolve(const Length& length, float size) {
    switch (length.unit) {
        case Unit::Em: return length.value * size;
        case Unit::Percent: return length.value * kPercent * size;
        case Unit::Pixels: break;
    }
    return length.value;
}

/// Reads a value that may be quoted; advances `i` past it. Empty when a quote is left open.
std::optional<std::string> ReadValue(std::u32string_view inner, size_t& i) {
    if (i < inner.size() && inner[i] == U'"') {
        const size_t close = inner.find(U'"', i + 1);
        if (close == std::u32string_view::npos) return std::nullopt;
        // The quotes are dropped, and spaces between them are kept. A '>' cannot occur here, since
        // Parse ends the tag at the first one.
        const std::u32string_view quoted = inner.substr(i + 1, close - i - 1);
        i = close + 1;
        return EncodeUtf8(quoted);
    }
    // An unquoted value runs to the next space or tab, so a slash directly behind it belongs to
    // the value.
    const size_t start = i;
    while (i < inner.size() && !IsSpace(inner[i])) ++i;
    if (i == start) return std::nullopt;
    return EncodeUtf8(inner.substr(start, i - start));
}

// The hyphen is needed for "line-height"; digits are not part of a name.
bool IsNameChar(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'-';
}

// Names come out in lower case, so the comparisons in Builder need only one spelling. The cast
// loses nothing, as IsNameChar lets only ASCII through.
std::optional<std::string> ReadName(std::u32string_view inner, size_t& i) {
    std::string name;
    while (i < inner.size() && IsNameChar(inner[i])) name.push_back(Lower(static_cast<char>(inner[i++])));
    if (name.empty()) return std::nullopt;
    return name;
}

/// Splits what is between '<' and '>'; empty when it is not of the form of a tag.
std::optional<Tag> SplitTag(std::u32string_view inner) {
    Tag tag;
    size_t i = 0;
    if (i < inner.size() && inner[i] == U'/') {
        tag.closing = true;
        ++i;
    }
    std::optional<std::string> name = ReadName(inner, i);
    if (!name) return std::nullopt;
    tag.name = *name;
    if (i < inner.size() && inner[i] == U'=') {
        ++i;
        tag.value = ReadValue(inner, i);
        if (!tag.value) return std::nullopt;
    }
    // Whatever follows the name or a value must be a space, a tab or the final slash. Something
    // like <sprite name="a"tint=1> is therefore refused.
    while (i < inner.size()) {
        if (inner[i] == U'/' && i + 1 == inner.size()) return tag;  // "<br/>"
        if (!IsSpace(inner[i])) return std::nullopt;
        while (i < inner.size() && IsSpace(inner[i])) ++i;
        // Blanks before the '>' are allowed.
        if (i == inner.size()) break;
        if (inner[i] == U'/' && i + 1 == inner.size()) return tag;
        std::optional<std::string> key = ReadName(inner, i);
        // An attribute needs its '=' directly behind the key; a bare key makes the whole tag plain
        // text.
        if (!key || i >= inner.size() || inner[i] != U'=') return std::nullopt;
        ++i;
        std::optional<std::string> value = ReadValue(inner, i);
        if (!value) return std::nullopt;
        tag.attributes.emplace_back(*key, *value);
    }
    return tag;
}

// The whole text must be the number: "3x", an empty text and a value too large for int all give an
// empty result.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Unlike tag names, flag values are case-sensitive: "True" is refused.
std::optional<bool> ParseFlag(std::string_view text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

struct NamedColor {
    std::string_view name;
    glm::vec4 color;
};

// Names must be in lower case here, because ParseColor lowers its input before comparing.
constexpr std::array<NamedColor, 12> kNamedColors{{
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},
    {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
}};

// Gives -1 for a character that is not a hex digit, which ParseColor tests for.
int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

/// Builds the item list while tags open and close.
class Builder {
public:
    Builder(float baseSize, float baseLineHeight) : _baseSize(baseSize), _baseLineHeight(baseLineHeight) {
        _style.size = baseSize;
    }

    void Append(char32_t c) {
        // Dropping the carriage return makes "\r\n" a single line break.
        if (c == U'\r') return;
        if (c == U'\n') {
            Break();
            return;
        }
        // Characters join the last item while the style is equal, so a tag pair with nothing
        // between does not split a run. Longer runs matter because each text item is shaped on its
        // own.
        if (_items.empty() || _items.back().kind != RichTextItem::Kind::Text || !(_items.back().style == _style)) {
            RichTextItem item;
            item.style = _style;
            _items.push_back(std::move(item));
        }
        _items.back().text.push_back(c);
    }

    void Break() {
        RichTextItem item;
        item.kind = RichTextItem::Kind::LineBreak;
        // The style goes along because its size gives an empty line its height.
        item.style = _style;
        _items.push_back(std::move(item));
    }

    /// Applies a tag; false when it is not one this parser knows in that form.
    bool Apply(const Tag& tag) {
        // Returning false must leave the builder untouched, since Parse then writes the same tag
        // out as text. The checks therefore come before the first change to the style or the
        // items.
        if (tag.closing) return Close(tag);
        const std::string& name = tag.name;
        if (name == "br" || name == "nobr") {
            if (tag.value || !tag.attributes.empty()) return false;
            if (name == "br") {
                Break();
            } else {
                // Nested nobr tags save true on the stack, so closing the inner one keeps the
                // outer in force.
                Push(_nobrStack, _style.nobr, true);
            }
            return true;
        }
        if (name == "sprite") return Sprite(tag);
        // The remaining tags take exactly one value and no attributes.
        if (!tag.value || !tag.attributes.empty()) return false;
        const std::string& value = *tag.value;
        if (name == "color") {
            std::optional<glm::vec4> color = RichTextParser::ParseColor(DecodeUtf8(value));
            if (!color) return false;
            Push(_colorStack, _style.color, color);
            return true;
        }
        std::optional<Length> length = ParseLength(value);
        if (!length) return false;
        if (name == "size") {
            float size = 0.0f;
            // A signed pixel size is relative to the current size, while em counts from the base
            // size and percent from the current one. With base 40 and current 60, "20" gives 20,
            // "+20" gives 80, "2em" gives 80 and "50%" gives 30.
            if (length->unit == Unit::Pixels) {
                size = length->signedValue ? _style.size + length->value : length->value;
            } else {
                size = Resolve(*length, length->unit == Unit::Em ? _baseSize : _style.size);
            }
            // Written this way round, the test also refuses NaN, which compares false with
            // everything.
            if (!(size > 0.0f)) return false;
            Push(_sizeStack, _style.size, size);
            return true;
        }
        if (name == "voffset") {
            // Resolved against the size in force now; a size tag opened later inside does not
            // change it.
            Push(_voffsetStack, _style.voffset, Resolve(*length, _style.size));
            return true;
        }
        if (name == "cspace") {
            Push(_cspaceStack, _style.cspace, Resolve(*length, _style.size));
            return true;
        }
        if (name == "mspace") {
            const float advance = Resolve(*length, _style.size);
            // Zero is accepted and turns fixed advances off for the inner text, as the style uses
            // mspace only above 0.
            if (advance < 0.0f) return false;
            Push(_mspaceStack, _style.mspace, advance);
            return true;
        }
        if (name == "line-height") {
            // Percent refers to the natural line distance of the base size: with 48, "50%" gives
            // 24. Em and pixels do not look at it.
            const float height = length->unit == Unit::Percent ? length->value * kPercent * _baseLineHeight
                                                               : Resolve(*length, _style.size);
            if (height < 0.0f) return false;
            RichTextItem item;
            item.kind = RichTextItem::Kind::LineHeight;
            item.style = _style;
            item.lineHeight = height;
            _items.push_back(std::move(item));
            return true;
        }
        return false;
    }

    // Moves the items out, so this is the last call on a builder.
    std::vector<RichTextItem> Take() { return std::move(_items); }

private:
    template <class T>
    static void Push(std::vector<T>& stack, T& current, T value) {
        // The stack holds the value being replaced, not the new one, so Pop can put it straight
        // back.
        stack.push_back(current);
        current = std::move(value);
    }

    template <class T>
    static void Pop(std::vector<T>& stack, T& current) {
        // An unmatched closing tag leaves the style alone and still counts as applied, so it
        // vanishes from the text.
        if (stack.empty()) return;
        current = std::move(stack.back());
        stack.pop_back();
    }

    bool Close(const Tag& tag) {
        if (tag.value || !tag.attributes.empty()) return false;
        const std::string& name = tag.name;
        if (name == "color") {
            Pop(_colorStack, _style.color);
        } else if (name == "size") {
            Pop(_sizeStack, _style.size);
        } else if (name == "voffset") {
            Pop(_voffsetStack, _style.voffset);
        } else if (name == "cspace") {
            Pop(_cspaceStack, _style.cspace);
        } else if (name == "mspace") {
            Pop(_mspaceStack, _style.mspace);
        } else if (name == "nobr") {
            Pop(_nobrStack, _style.nobr);
        } else if (name == "line-height") {
            // Line height has no stack: an item without a height returns to the natural distance,
            // even inside an outer line-height tag.
            RichTextItem item;
            item.kind = RichTextItem::Kind::LineHeight;
            item.style = _style;
            _items.push_back(std::move(item));
        } else {
            return false;
        }
        return true;
    }

    // Collects the sprite in a local first and adds the item at the very end, so a refused
    // attribute leaves nothing behind.
    bool Sprite(const Tag& tag) {
        RichTextSprite sprite;
        if (tag.value) {
            std::optional<int> index = ParseInt(*tag.value);
            if (!index || *index < 0) return false;
            sprite.index = *index;
        }
        // Attributes are taken in order, so a repeated key overrides the earlier one, and an index
        // attribute overrides the tag's own value.
        for (const auto& [key, value] : tag.attributes) {
            if (key == "index") {
                std::optional<int> index = ParseInt(value);
                if (!index || *index < 0) return false;
                sprite.index = *index;
            } else if (key == "name") {
                sprite.name = value;
            } else if (key == "tint") {
                std::optional<bool> tint = ParseFlag(value);
                if (!tint) return false;
                sprite.tint = *tint;
            } else {
                return false;
            }
        }
        // Exactly one of index and name must be given; with both or neither the tag stays text.
        if (sprite.index < 0 && sprite.name.empty()) return false;
        if (sprite.index >= 0 && !sprite.name.empty()) return false;
        RichTextItem item;
        item.kind = RichTextItem::Kind::Sprite;
        item.style = _style;
        item.sprite = std::move(sprite);
        _items.push_back(std::move(item));
        return true;
    }

    float _baseSize;
    float _baseLineHeight;
    RichTextStyle _style;
    std::vector<RichTextItem> _items;
    // Values that open tags have replaced, innermost last. One stack per property lets </color>
    // leave an open size alone.
    std::vector<std::optional<glm::vec4>> _colorStack;
    std::vector<float> _sizeStack;
    std::vector<float> _voffsetStack;
    std::vector<float> _cspaceStack;
    std::vector<float> _mspaceStack;
    std::vector<bool> _nobrStack;
};

}  // namespace

std::optional<glm::vec4> RichTextParser::ParseColor(std::u32string_view value) {
    if (!value.empty() && value.front() == U'#') {
        const std::u32string_view digits = value.substr(1);
        std::array<int, 8> nibbles{};
        // Stops at eight digits to stay inside the array; longer inputs are turned away by the
        // length checks below.
        for (size_t i = 0; i < digits.size() && i < nibbles.size(); ++i) {
            nibbles[i] = HexDigit(digits[i]);
            if (nibbles[i] < 0) return std::nullopt;
        }
        constexpr float kByte = 255.0f;
        constexpr float kNibble = 15.0f;
        if (digits.size() == 6 || digits.size() == 8) {
            // Starting from 1 leaves alpha opaque when no digits are given for it. "#FF8000" gives
            // 1, 128/255 (about 0.5) and 0.
            glm::vec4 color{1.0f};
            for (size_t c = 0; c < digits.size() / 2; ++c) {
                color[static_cast<int>(c)] = static_cast<float>(nibbles[c * 2] * 16 + nibbles[c * 2 + 1]) / kByte;
            }
            return color;
        }
        if (digits.size() == 3 || digits.size() == 4) {
            glm::vec4 color{1.0f};
            // One digit over 15 equals that digit doubled over 255: 8/15 is the same as 0x88/255,
            // so "#F80" matches "#FF8800".
            for (size_t c = 0; c < digits.size(); ++c)
                color[static_cast<int>(c)] = static_cast<float>(nibbles[c]) / kNibble;
            return color;
        }
        return std::nullopt;
    }
    std::string name;
    for (char32_t c : value) {
        // Must come before the cast to char, which could turn a wider code point into an ASCII
        // letter.
        if (c > 0x7F) return std::nullopt;
        name.push_back(Lower(static_cast<char>(c)));
    }
    for (const NamedColor& named : kNamedColors) {
        if (named.name == name) return named.color;
    }
    return std::nullopt;
}

std::vector<RichTextItem> RichTextParser::Parse(std::u32string_view text, float baseSize, float baseLineHeight,
                                                bool tags) {
    Builder builder(baseSize, baseLineHeight);
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (tags && c == U'<') {
            const size_t reach = std::min(text.size(), i + kMaxTagLength);
            size_t close = std::u32string_view::npos;
            for (size_t k = i + 1; k < reach; ++k) {
                // Another '<' ends the search, so in "a < b<br>" the first one stays text and the
                // real tag is still found.
                if (text[k] == U'<') break;
                if (text[k] == U'>') {
                    close = k;
                    break;
                }
            }
            if (close != std::u32string_view::npos) {
                std::optional<Tag> tag = SplitTag(text.substr(i + 1, close - i - 1));
                if (tag && builder.Apply(*tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is consumed after a failed tag, so the characters behind it are
        // scanned in the normal way.
        builder.Append(c);
        ++i;
    }
    return builder.Take();
}

}  // namespace sv
