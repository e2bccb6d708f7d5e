/*
 * Decides whether a set value counts as equal to its default text. An empty reference, or a value
 * that is empty or only a few blanks, always matches. Texts made only of digits and commas are
 * read as decimal numbers, with the comma as separator, and compared by value. Any other pair, or
 * a pair that fails to read as numbers, is compared character for character.
 */
#include "pultrix/parameters/ValuesEqual.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace pultrix {

namespace {

constexpr std::size_t kMostBlanksCountingAsEmpty = 13;

bool DigitsAndCommas(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ','; });
}

// A digits-and-commas text as a number: at most one comma, at least one digit.
std::optional<double> DecimalNumber(std::string_view text) {
    // Two commas, or commas with no digit, give nothing here, so the caller falls back to text
    // comparison.
    if (std::count(text.begin(), text.end(), ',') > 1 ||
        text.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    std::string point(text);
    std::replace(point.begin(), point.end(), ',', '.');
    // A leading comma such as ",5" is read as "0.5".
    if (point.front() == '.')
        point.insert(point.begin(), '0');
    double number = 0;
    const auto [end, error] = std::from_chars(point.data(), point.data() + point.size(), number);
    if (error != std::errc() || end != point.data() + point.size())
        return std::nullopt;
    return number;
}

}  // namespace

bool ValuesEqual(std::string_view reference, std::string_view value) {
    if (reference.empty())
        return true;
    // Up to 13 blanks count as empty; a value of 14 blanks falls through and is compared as text.
    if (value.size() <= kMostBlanksCountingAsEmpty &&
        value.find_first_not_of(' ') == std::string_view::npos)
        return true;
    if (DigitsAndCommas(reference) && DigitsAndCommas(value)) {
        const auto a = DecimalNumber(reference);
        const auto b = DecimalNumber(value);
        // For example, "2,50" and "2,5" both read as 2.5 and are equal.
        if (a && b)
            return *a == *b;
    }
    return reference == value;
}

}  // namespace pultrix
