#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace sv {

enum class CurrencyType : int;

/// A fluent builder of the text package's rich-text tags. Every call but ToString changes the text built so far and
/// returns the builder; wrapping calls apply to everything built so far, so their order decides the nesting:
/// `RichText::Create("5").SetSize(135, RichText::SizeFormat::Percentage).SetUnbreakable()` gives
/// "<nobr><size=135%>5</size></nobr>". Numbers are written as plain decimals with a point.
class RichText {
public:
    enum class SizeFormat { Normal = 0, Percentage = 1 };
    enum class SpacingFormat { Mono = 0, Char = 1 };

    /// A vertical offset of [-]points.decimalPoints em.
    struct VOffset {
        bool isNegative = false;
        int points = 0;
        int decimalPoints = 0;
        static const VOffset Zero;
    };

    static RichText Create(std::string_view s = {});

    RichText& SetColor(glm::vec4 color);
    RichText& SetSize(float size, SizeFormat format);
    RichText& SetVOffset(VOffset offset);
    /// Appends a line-height tag after the text (it has no closing tag).
    RichText& SetLineHeightPercentage(float percentage);
    RichText& SetCharacterSpacing(float size, SpacingFormat format);
    RichText& SetUnbreakable();
    RichText& AddString(std::string_view s);
    /// The currency's inline icon: sprite 1 for soft, 0 for hard, 2 for scrap currency.
    RichText& AddCurrencySprite(CurrencyType type, bool tint);
    RichText& AddSpriteWithIndexAndTint(int index, bool tint);

    const std::string& ToString() const { return _rendered; }
    operator std::string() const { return _rendered; }

    /// A number as the tags write it: shortest decimal form, point separator, no exponent for UI-sized values.
    static std::string Number(float value);
    /// "RRGGBBAA", upper case, each channel rounded to 0-255.
    static std::string HexRGBA(glm::vec4 color);

private:
    std::string _text;
    std::string _rendered;
};

}  // namespace sv
