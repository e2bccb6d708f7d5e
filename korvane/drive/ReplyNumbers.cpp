/*
 * Reads signed decimals from replies under a range check, and 16-bit words on top of that.
 */
#include "korvane/drive/ReplyNumbers.h"

#include <cstdint>

namespace korvane {

namespace {

// Beyond any number of a reply (leading zeros count for nothing).
constexpr long long kBeyondEveryNumber = 1'000'000'000'000;

}  // namespace

std::optional<long long> ReplyNumber(std::string_view text, char end, long long low,
                                     long long high) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return std::nullopt;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    const std::size_t first = at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Stopping once past 10^12 keeps value * 10 + 9 well inside long long, however many digits
        // follow.
        if (value > kBeyondEveryNumber)
            return std::nullopt;
    }
    // A lone sign, digits that reach the end of the text, or any character other than `end`
    // refuses the text. "12\r" gives 12; "12a\r" and "12" give nothing.
    if (at == first || at == text.size() || text[at] != end)
        return std::nullopt;
    value = negative ? -value : value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<int> ReplyWord(std::string_view text) {
    const auto number = ReplyNumber(text, '\r', -32768, 65535);
    if (!number)
        return std::nullopt;
    // Keeping the low 16 bits makes both forms agree. 65535 and -1 each give -1, and 40000 gives
    // -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*number & 0xFFFF));
}

}  // namespace korvane
