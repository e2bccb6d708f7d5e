/*
 * Builds the bit display of a register value from a mask text, in one of two orders chosen by a
 * leading '-', and feeds it the whole number read from a row's first register.
 */
#include "pultrix/description/BitsText.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/NumberText.h"
#include "pultrix/description/RowCodec.h"

namespace pultrix {
namespace {

// Length of the display; mask bits above 19 are never shown.
constexpr int kWidth = 20;
constexpr std::int64_t kLargestOrderedMask = 16383;

char BitChar(std::int32_t value, int bit) {
    return ((value >> bit) & 1) != 0 ? 'H' : 'L';
}

}  // namespace

std::string BitsText(std::int16_t value, const std::string& mask) {
    std::string text(kWidth, '-');
    // Widening keeps the sign, so display positions 17 to 20 copy bit 15.
    const std::int32_t widened = value;
    const std::int32_t maskNumber = txt::StrToInt(mask);

    // No leading '-': bit i lands at text[i], lowest bit first.
    if (mask.empty() || mask.front() != '-') {
        for (int bit = 0; bit < kWidth; ++bit) {
            if (((maskNumber >> bit) & 1) != 0) {
                text[bit] = BitChar(widened, bit);
            }
        }
        return text;
    }

    // Taken in 64 bits so that negating the parsed mask cannot overflow.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(maskNumber));
    if (magnitude > kLargestOrderedMask) {
        return text;
    }
    // length is the bit length of the magnitude: for "-5" (binary 101) it is 3, so bit 0 goes to
    // text[2] and bit 2 to text[0].
    int length = 0;
    while ((magnitude >> length) != 0) {
        ++length;
    }
    for (int bit = 0; bit < length; ++bit) {
        if (((magnitude >> bit) & 1) != 0) {
            text[length - bit - 1] = BitChar(widened, bit);
        }
    }
    return text;
}

std::optional<std::string> RegisterBitsText(const RowForm& form, std::uint16_t word,
                                            const std::string& mask) {
    const std::string number = FirstRegisterNumber(form, word);
    if (number.empty())
        return std::nullopt;
    // Truncated toward zero before the low 16 bits are kept: -1.7 becomes -1, then 0xFFFF, shown
    // as the int16 -1.
    const double whole = std::trunc(txt::StrToFloat(number));
    return BitsText(static_cast<std::int16_t>(
                        static_cast<std::uint16_t>(static_cast<std::int64_t>(whole) & 0xFFFF)),
                    mask);
}

}  // namespace pultrix
