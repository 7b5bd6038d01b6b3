#include "engine/text/UpperCase.h"

namespace sv {

namespace {

/// A range in which the lower-case letter follows its capital: capitals on even (or odd) code points.
struct PairRange {
    char32_t first;
    char32_t last;
};

// Ranges where capitals sit on even code points and their small letters right after them.
constexpr PairRange kEvenCapitalPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x014A, 0x0177}, {0x0182, 0x0185}, {0x01DE, 0x01EF},
    {0x01F8, 0x021F}, {0x0222, 0x0233}, {0x0246, 0x024F}, {0x0370, 0x0373}, {0x03D8, 0x03EF},
    {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};
// Ranges where capitals sit on odd code points.
constexpr PairRange kOddCapitalPairs[] = {
    {0x0139, 0x0148},
    {0x0179, 0x017E},
    {0x01CD, 0x01DC},
    {0x04C1, 0x04CE},
};

/// A block of small letters whose capitals lie a fixed distance below.
struct ShiftRange {
    char32_t first;
    char32_t last;
    char32_t delta;
};

constexpr ShiftRange kShiftedBlocks[] = {
    {U'a', U'z', 0x20},     {0x00E0, 0x00F6, 0x20},  // à..ö
    {0x00F8, 0x00FE, 0x20},                          // ø..þ
    {0x03AD, 0x03AF, 0x25},                          // έ ή ί
    {0x03B1, 0x03C1, 0x20},                          // α..ρ
    {0x03C3, 0x03CB, 0x20},                          // σ..ϋ
    {0x0430, 0x044F, 0x20},                          // а..я
    {0x0450, 0x045F, 0x50},                          // ѐ..џ
    {0x0561, 0x0586, 0x30},                          // Armenian
    {0xFF41, 0xFF5A, 0x20},                          // full-width a..z
};

struct SinglePair {
    char32_t lower;
    char32_t upper;
};

constexpr SinglePair kSingles[] = {
    {0x00B5, 0x039C},  // micro sign -> capital mu
    {0x00FF, 0x0178},  // ÿ
    {0x0131, 0x0049},  // dotless i
    {0x017F, 0x0053},  // long s
    {0x0180, 0x0243},  // ƀ
    {0x0188, 0x0187}, {0x018C, 0x018B}, {0x0192, 0x0191}, {0x0199, 0x0198}, {0x01A1, 0x01A0},
    {0x01A3, 0x01A2}, {0x01A5, 0x01A4}, {0x01A8, 0x01A7}, {0x01AD, 0x01AC}, {0x01B0, 0x01AF},
    {0x01B4, 0x01B3}, {0x01B6, 0x01B5}, {0x01B9, 0x01B8}, {0x01BD, 0x01BC}, {0x01C6, 0x01C4},
    {0x01C9, 0x01C7}, {0x01CC, 0x01CA}, {0x01F3, 0x01F1}, {0x01F5, 0x01F4}, {0x03AC, 0x0386},  // ά
    {0x03C2, 0x03A3},                                                                          // final sigma
    {0x03CC, 0x038C},                                                                          // ό
    {0x03CD, 0x038E},                                                                          // ύ
    {0x03CE, 0x038F},                                                                          // ώ
    {0x04CF, 0x04C0},                                                                          // palochka
};

}  // namespace

char32_t ToUpper(char32_t c) {
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    for (const ShiftRange& r : kShiftedBlocks) {
        if (c >= r.first && c <= r.last) return c - r.delta;
    }
    for (const PairRange& r : kEvenCapitalPairs) {
        if (c >= r.first && c <= r.last) return (c % 2 == 1) ? c - 1 : c;
    }
    for (const PairRange& r : kOddCapitalPairs) {
        if (c >= r.first && c <= r.last) return (c % 2 == 0) ? c - 1 : c;
    }
    for (const SinglePair& p : kSingles) {
        if (c == p.lower) return p.upper;
    }
    return c;
}

std::u32string ToUpper(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out) c = ToUpper(c);
    return out;
}

}  // namespace sv
