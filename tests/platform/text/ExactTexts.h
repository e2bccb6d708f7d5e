#pragma once
// Exact decimal texts of products and quotients for the tests' oracles: the C library's reader
// rounds a text of any length correctly to the nearest float or double, so the nearest value of a
// product or quotient is that of its text.
#include <cstdint>
#include <string>

namespace exact_texts {

// digits x factor x 10^exponent written out in full ("-37035e-6"), beyond 64 bits where needed.
inline std::string ProductText(std::int64_t digits, std::int64_t factor, int exponent) {
    __extension__ typedef __int128 Wide;
    __extension__ typedef unsigned __int128 WideMagnitude;
    const Wide product = static_cast<Wide>(digits) * factor;
    WideMagnitude magnitude = static_cast<WideMagnitude>(product < 0 ? -product : product);
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    return (product < 0 ? "-" : "") + text + "e" + std::to_string(exponent);
}

// numerator / denominator x 10^exponent (a denominator below 2^59) by long division to 80 places,
// with a last digit 1 where the quotient goes on beyond them (no nearest value changes between the
// two).
inline std::string QuotientText(std::uint64_t numerator, std::uint64_t denominator, int exponent) {
    std::string text = std::to_string(numerator / denominator) + ".";
    std::uint64_t rest = numerator % denominator;
    for (int place = 0; place < 80 && rest != 0; ++place) {
        rest *= 10;
        text += static_cast<char>('0' + rest / denominator);
        rest %= denominator;
    }
    if (rest != 0)
        text += '1';
    return text + "e" + std::to_string(exponent);
}

}  // namespace exact_texts
