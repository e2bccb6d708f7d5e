/*
 * Finds the decimal number at the start of a text with a hand-written scan that uses no locale,
 * and reads it as an exact decimal, an int or a float. LeadingNumberText marks where the number
 * lies in the text, and the other readers build on that span. LeadingDecimalReading and
 * LeadingDecimal pass the span to txt::ReadDecimal, and LeadingFloat converts it with
 * std::from_chars. FileInt and FileFloat also require that only blanks follow the span. When the
 * scan finds no decimal number, IsOtherNumberForm separates infinity, NaN and hexadecimal (Beyond)
 * from text with no number at all (None), while LeadingInt reads through std::strtoll instead of
 * the scan.
 */
#include "korvane/drive/LeadingNumbers.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace korvane {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    // The cast keeps bytes above 127 from reaching std::isspace as negative values, which it does
    // not accept.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Whether `text` starts with a number the reader "%f" takes in another form than decimal
// digits: infinity, NaN or hexadecimal digits after "0x".
bool IsOtherNumberForm(std::string_view text) {
    // Skips the same blanks and sign as LeadingNumberText, so both functions look at the same
    // first character.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const auto startsWith = [&](std::string_view form) {
        if (text.size() - i < form.size())
            return false;
        for (std::size_t k = 0; k < form.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(text[i + k])) != form[k])
                return false;
        return true;
    };
    if (startsWith("inf") || startsWith("nan"))
        return true;
    // "0x" counts only when a hexadecimal digit follows it, so "0x" alone or "0xg" is not this
    // form.
    return startsWith("0x") && i + 2 < text.size() &&
           std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0;
}

// Whether nothing but blanks follows `number`, the leading number of `text`.
bool OnlyTheNumber(std::string_view text, std::string_view number) {
    // The number's offset is taken from the two pointers, so `number` must be a view into `text`,
    // as LeadingNumberText returns it.
    for (std::size_t i = static_cast<std::size_t>(number.data() - text.data()) + number.size();
         i < text.size(); ++i)
        if (!IsBlank(text[i]))
            return false;
    return true;
}

}  // namespace

// The span starts at the sign, after the leading blanks: "  -1.5e3x" gives "-1.5e3".
std::optional<std::string_view> LeadingNumberText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The reader's hexadecimal form would give another number than its digits say.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return std::nullopt;
    // Digits before and after the single '.' count together, so ".5" and "5." are numbers, while a
    // lone "." or "-" leaves digits at 0 and is refused.
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    // An exponent joins the span only when a digit follows its optional sign: in "2e+" or "2ex"
    // the span ends at "2".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return text.substr(start, i - start);
}

std::optional<txt::DecimalReading> LeadingDecimalReading(std::string_view text) {
    const std::optional<std::string_view> number = LeadingNumberText(text);
    if (!number)
        return std::nullopt;
    // The '.' is passed to ReadDecimal as the separator, independent of any locale.
    return txt::ReadDecimal(*number, '.');
}

std::optional<txt::ExactDecimal> LeadingDecimal(std::string_view text) {
    const std::optional<txt::DecimalReading> reading = LeadingDecimalReading(text);
    // A reading marked beyond holds more digits than can be kept exact, so nothing is returned
    // instead of a bound.
    if (!reading || reading->beyond)
        return std::nullopt;
    return reading->value;
}

txt::Refusable<int> LeadingInt(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // errno is cleared first because strtoll sets ERANGE only on overflow and leaves errno
    // unchanged otherwise.
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    // end == start means no digits were taken. On overflow strtoll returns its limit along with
    // ERANGE. "99999999999" fits long long but fails number > INT_MAX.
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return txt::Unworded();
    return static_cast<int>(number);
}

Reading LeadingFloat(const std::string& text, float& value) {
    const std::optional<std::string_view> number = LeadingNumberText(text);
    if (!number) {
        // The reader's other forms (infinity, NaN, hexadecimal digits) are numbers no drive
        // value holds: never taken as 0.
        return IsOtherNumberForm(text) ? Reading::Beyond : Reading::None;
    }
    // The standard reader takes no leading '+'.
    std::string_view digits = *number;
    // front() always has a character here, because a returned span holds at least one digit.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    float read = 0.0f;
    const std::from_chars_result result =
        std::from_chars(digits.data(), digits.data() + digits.size(), read);
    // Out of range covers both overflow and underflow. The digits are reread exactly so that a
    // magnitude of at least 1 ("1e50") is Beyond, while a smaller one ("1e-50") becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the float's range, or so near 0 that it is 0.
        const std::optional<txt::DecimalReading> reading = txt::ReadDecimal(digits, '.');
        if (!reading || std::fabs(txt::NearestDouble(reading->value)) >= 1.0)
            return Reading::Beyond;
        read = 0.0f;
    }
    // `value` is written only on Taken; after None or Beyond the caller's variable keeps what it
    // held.
    value = read;
    return Reading::Taken;
}

Reading FileInt(const std::string& text, int& value) {
    const std::optional<std::string_view> number = LeadingNumberText(text);
    if (!number)
        return IsOtherNumberForm(text) ? Reading::Beyond : Reading::None;
    // An integer is written in digits: an exponent ("1e3") is no way of writing one.
    if (!OnlyTheNumber(text, *number) || number->find_first_of("eE") != std::string_view::npos)
        return Reading::None;
    // The number is read exactly so that "12.0" can be taken as 12.
    const std::optional<txt::DecimalReading> reading = txt::ReadDecimal(*number, '.');
    if (!reading || reading->beyond)
        return Reading::Beyond;
    const std::optional<std::int64_t> whole = txt::WholePart(reading->value);
    // Comparing the whole part with the exact value refuses any fraction: for "12.7" the whole
    // part is 12, and 12 differs from 12.7, so the result is Beyond.
    if (!whole || txt::Compare(txt::ExactDecimalOf(*whole), reading->value) != 0 ||
        *whole < INT_MIN || *whole > INT_MAX)
        return Reading::Beyond;
    value = static_cast<int>(*whole);
    return Reading::Taken;
}

Reading FileFloat(const std::string& text, float& value) {
    const std::optional<std::string_view> number = LeadingNumberText(text);
    // Trailing non-blanks give None only when a decimal number was found. Otherwise LeadingFloat
    // still separates infinity, NaN and hexadecimal (Beyond) from no number (None).
    if (number && !OnlyTheNumber(text, *number))
        return Reading::None;
    return LeadingFloat(text, value);
}

}  // namespace korvane
