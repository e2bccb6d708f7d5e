#include "korvane/drive/WordNotation.h"

#include <cstdio>

#include "platform/text/NumberText.h"

namespace korvane {

namespace {

// The values of a signed 16-bit word, as decimal digits write them.
constexpr std::int64_t kWordMin = -32768;
constexpr std::int64_t kWordMax = 32767;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Whether the number may end at `at`: only blanks may follow it, then the end of the text or ';'
// (the start of a comment). Anything else behind it ("5 n", "12 abc") is no part of the value,
// and is not passed over either.
bool EndsTheNumber(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at == text.size() || text[at] == ';';
}

}  // namespace

std::string NotationText(std::int64_t value) {
    // The magnitude of any int64 but the lowest, which no word comes near.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude) + (value < 0 ? "n" : "");
}

std::string NotationHexText(std::int64_t word) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(word & 0xFFFF));
    return digits;
}

txt::Refusable<int> ReadNotation(std::string_view text) {
    const txt::Refusal notTheNotation{};
    const txt::Refusal beyondAWord{{}, txt::RefusalKind::BeyondTheField};
    const bool hex = !text.empty() && text[0] == '[';
    std::size_t at = hex ? 1 : 0;
    const std::size_t first = at;
    // Digits beyond what a word holds are counted on, not added up.
    std::int64_t number = 0;
    bool beyond = false;
    for (; at < text.size(); ++at) {
        const int digit = hex                 ? txt::HexDigitValue(text[at])
                          : IsDigit(text[at]) ? text[at] - '0'
                                              : -1;
        if (digit < 0)
            break;
        number = number * (hex ? 16 : 10) + digit;
        if (number > 0xFFFF) {
            beyond = true;
            number = 0x10000;
        }
    }
    if (at == first)
        return notTheNotation;
    bool negative = false;
    if (!hex && at < text.size() && (text[at] == 'n' || text[at] == 'N')) {
        negative = true;
        ++at;
    }
    if (!EndsTheNumber(text, at))
        return notTheNotation;
    if (hex) {
        if (beyond)
            return beyondAWord;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
    }
    const std::int64_t value = negative ? -number : number;
    if (beyond || value < kWordMin || value > kWordMax)
        return beyondAWord;
    return static_cast<int>(value);
}

}  // namespace korvane
