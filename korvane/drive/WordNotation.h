#pragma once
// The notation in which a 207x word travels in the parameter-set and command files and in the
// values sent to the drive: a decimal magnitude, followed by 'n' when the word is negative ("5n"
// is -5), or '[' and hexadecimal digits, which are the word's bits ("[FFFB" is -5 too). One
// writer and one reader for every path.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/Refusal.h"

namespace korvane {

// The decimal form of a value: its magnitude, followed by "n" when it is negative.
std::string NotationText(std::int64_t value);
// The hexadecimal digits (upper case, without '[') of a word's 16 bits.
std::string NotationHexText(std::int64_t word);

// The word at the start of `text` as a signed value: '[' and hexadecimal digits, or decimal
// digits that a following 'n' or 'N' makes negative. After the number only blanks (blank, tab,
// carriage return) may follow, then the end of the text or ';' (the start of a comment). Refused
// (without a reason of its own: the caller's message names the parameter) when the text holds no
// such word: of kind BeyondTheField for a number no 16-bit word holds (a decimal outside
// -32768..32767, more than 16 bits in hexadecimal), which is not taken as another one; Plain for no
// number in the notation at all (a sign, a blank after '[', other forms of numbers, a text behind
// the number that is no comment, as in "5 n").
txt::Refusable<int> ReadNotation(std::string_view text);

}  // namespace korvane
