#pragma once
// The numbers in the 207x drive's replies, read by the one strict rule of their form: optional
// blanks, an optional sign, decimal digits, and right behind the digits the character that ends
// the form (the CR that ends the drive's line, the ")" of a "(l:" reply). A number followed by
// anything else, or cut off by the end of what was read, is no number the drive gave: it is
// refused, never taken as its leading digits.
#include <optional>
#include <string_view>

namespace korvane {

// The number at the start of `text`, ended by `end`, within `low`..`high`; nothing otherwise.
std::optional<long long> ReplyNumber(std::string_view text, char end, long long low,
                                     long long high);

// A 16-bit word in a reply, ended by the CR of its line: -32768..65535 (read signed or unsigned),
// sign-extended.
std::optional<int> ReplyWord(std::string_view text);

}  // namespace korvane
