#pragma once
// The number at the start of a typed value or of a parameter-set file's value, as the readers
// "%d" and "%f" take it (blanks, a sign, digits with one '.', an exponent): one reader for both
// editors and the files. The C locale is never consulted.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/ExactDecimal.h"
#include "platform/text/Refusal.h"

namespace korvane {

// The decimal number at the start of `text`: nothing when the text does not start with one (also
// for the reader's hexadecimal, infinity and NaN forms, which are no decimal number).
std::optional<std::string_view> LeadingNumberText(std::string_view text);
// That number with any number of digits: its first 18 significant digits, and where more follow,
// the bound one unit of the 18th beyond them (txt::ReadDecimal).
std::optional<txt::DecimalReading> LeadingDecimalReading(std::string_view text);
// The same number where it has no more digits than can be kept exact; else nothing.
std::optional<txt::ExactDecimal> LeadingDecimal(std::string_view text);

// The whole number at the start of `text` as "%d" reads it (blanks, a sign, digits), within int;
// refused (without a reason of its own) when the text starts with no number or with one beyond
// int, which is never taken as another one.
txt::Refusable<int> LeadingInt(const std::string& text);

// What the number at the start of a text gives its type: none (the text starts with no number),
// the number, or a number beyond the type, which is never taken as another one.
enum class Reading { None, Taken, Beyond };
// The decimal number at the start of `text` as the float nearest to all its digits; beyond when
// it exceeds the float's range or is one of the reader "%f"'s other forms (infinity, NaN,
// hexadecimal digits), which no drive value holds.
Reading LeadingFloat(const std::string& text, float& value);

// The number a parameter-set file's value holds when its text is that number alone (blanks may
// stand around it): none when the text holds no number or more than its number ("12abc", "0x10"
// as decimal digits; for FileInt also an exponent, "1e3", which no integer is written with),
// beyond when it is no number of the type: for FileInt one that is not whole ("12.7") or beyond
// int, for FileFloat as LeadingFloat (infinity, NaN, hexadecimal digits, beyond the float's
// range).
Reading FileInt(const std::string& text, int& value);
Reading FileFloat(const std::string& text, float& value);

}  // namespace korvane
