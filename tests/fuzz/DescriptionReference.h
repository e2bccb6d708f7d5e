#pragma once
// Pultrix's ';'-separated files as the harnesses read them, written from their frame: the lines,
// the fields with " " for an empty one, and the numbers by the program's rules, for the harnesses
// to compare the program's readers with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz::description {

// A number that its rule refuses (the program raises its conversion error for it).
struct Refused {};

// A file's lines: LF ends a line, a CR at its end belongs to the line end, and a line longer than
// `limit` (0: no limit) is cut to it.
std::vector<std::string> FileLines(std::string_view text, std::size_t limit = 0);

// Field `k` of a ';'-separated line; " " when it is empty or missing.
std::string Field(const std::string& line, int k);

// The strict integer: optional blanks, one optional sign, decimal digits up to the end, within
// 32 bits; anything else is refused.
std::int32_t StrictInteger(std::string_view text);

// The decimal number with ',' as the separator: optional blanks, a sign, digits with at most one
// ',' (one digit at least), an optional exponent, optional blanks; anything else, or a value
// beyond a double, is refused.
double Decimal(std::string_view text);

// The program's number reader: "" and " " give 0; a text of digits, blanks, signs and ',' is a
// strict integer, or, holding a ',', a decimal truncated toward zero; a leading 'C' marks a coded
// number (the strict integer of the rest XOR the coding mask); any other text gives 0, after a
// ',' before its first other character has had the whole text checked as a decimal.
std::int32_t NumberOf(std::string_view text);

}  // namespace fuzz::description
